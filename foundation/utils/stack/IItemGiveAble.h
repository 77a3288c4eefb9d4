#pragma once

#include "foundation/events_and_popups/tasks/IObjectRepository.h"

#include <memory>

namespace QuorVella::Scripts::StackSystem {

// A source a stack collects from: its repository holds the scene objects it gives. It travels to
// a stack's Collect as `IItemGiveAble*`.
class IItemGiveAble {
public:
    virtual ~IItemGiveAble() = default;

    virtual std::shared_ptr<QuorVella::SceneObjectRepository> GetRepository() = 0;
    // Whether the source has something to give.
    virtual bool CheckRepo() = 0;
};

}  // namespace QuorVella::Scripts::StackSystem

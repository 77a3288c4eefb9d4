#pragma once

#include "foundation/events_and_popups/tasks/IObjectRepository.h"
#include "foundation/utils/stack/ItemType.h"

#include <memory>

namespace QuorVella::Scripts::StackSystem {

// A sink a stack drops into, implemented by a scene component: one repository per kind of item
// it takes. It travels to a stack's Drop as `IItemTakeAble*`.
class IItemTakeAble {
public:
    virtual ~IItemTakeAble() = default;

    virtual std::shared_ptr<QuorVella::SceneObjectRepository> GetRepository(General::ItemType type) = 0;
    // Whether the sink takes items of this kind.
    virtual bool CheckRepo(General::ItemType type) = 0;
};

}  // namespace QuorVella::Scripts::StackSystem

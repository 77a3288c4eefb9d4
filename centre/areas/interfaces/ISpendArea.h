#pragma once

#include "platform/engine/async/Task.h"

namespace QuorVella::Scripts::Areas::Interfaces {

// An area paid in steps of a resource until its cost is covered.
class ISpendArea {
public:
    virtual ~ISpendArea() = default;

    virtual float              Cost() const = 0;
    virtual float              RemainingCost() const = 0;
    virtual void               set_RemainingCost(float value) = 0;
    virtual Engine::Task<void> SpendResource(float amount) = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces

#pragma once

#include "centre/interaction_systems/ResourceData.h"

namespace Quorvella::Interfaces {

// Something that wears and that a pay area can repair.
class IRepairable {
public:
    virtual ~IRepairable() = default;

    virtual float        CurrentDurability() const = 0;
    virtual float        MaxDurability() const = 0;
    virtual ResourceData RepairTotalCost() const = 0;
    virtual void         ReduceDurability(float minDamage, float maxDamage) = 0;
    virtual void         RepairProgress(float paidCost) = 0;
    virtual void         Repair() = 0;
    virtual bool         CheckDurability() = 0;
};

}  // namespace Quorvella::Interfaces

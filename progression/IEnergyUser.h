#pragma once

#include "platform/engine/Signal.h"

namespace QuorVella {

// What a consumer of centre energy reports; declared beside the contract, read by nothing yet.
enum class EnergyUserState {
    Functional = 0,
    NotFunctional = 1,
};

// A consumer of the centre's energy pool (an arcade machine). The centre's EnergySystemManager
// hands each registered user its share of the pool and burns it in ticks while the day runs.
//
// A user must be a scene component: the manager holds it by a weak handle, so a user that is
// destroyed is skipped from then on.
class IEnergyUser {
public:
    virtual ~IEnergyUser() = default;

    // The user invokes it with itself whenever CanUseEnergy changes; the manager subscribes when
    // the user registers.
    virtual Engine::Signal<IEnergyUser*>& OnCanUseEnergyStateUpdate() = 0;
    // Energy burnt per second of use.
    virtual float ConsumptionForEachSec() const = 0;
    // Energy the user holds now.
    virtual float CurrentEnergyAmount() const = 0;
    // The user holds more than 0.
    virtual bool HasEnergy() const = 0;
    // The user may take and burn energy now (an arcade machine: not broken).
    virtual bool CanUseEnergy() const = 0;
    // Adds energy to the user; amounts of 0 or less are ignored.
    virtual void GrantEnergy(float energyAmount) = 0;
    // Burns ConsumptionForEachSec() x elapsedTime.
    virtual void SpendEnergy(float elapsedTime) = 0;
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "progression/IEnergyUser.h"

#include <vector>

namespace ProgressionTests {

// An energy user that holds energy as a machine does and records what it was given.
class FakeEnergyUser final : public Engine::Behaviour, public QuorVella::IEnergyUser {
    ENGINE_COMPONENT("ProgressionTests.FakeEnergyUser")

public:
    Engine::Signal<QuorVella::IEnergyUser*>& OnCanUseEnergyStateUpdate() override { return _stateUpdate; }
    float                                    ConsumptionForEachSec() const override { return perSecond; }
    float                                    CurrentEnergyAmount() const override { return energy; }
    bool                                     HasEnergy() const override { return energy > 0; }
    bool                                     CanUseEnergy() const override { return usable; }
    void                                     GrantEnergy(float amount) override {
        grants.push_back(amount);
        if (amount > 0) {
                                                energy += amount;
        }
    }
    void SpendEnergy(float elapsedTime) override {
        spends.push_back(elapsedTime);
        energy -= perSecond * elapsedTime;
        if (energy < 0) {
            energy = 0;
        }
    }

    // Changes CanUseEnergy and tells the manager, as a machine that breaks or is repaired does.
    void SetUsable(bool value) {
        usable = value;
        _stateUpdate.Invoke(this);
    }

    float              perSecond = 1.0f;
    float              energy = 0.0f;
    bool               usable = true;
    std::vector<float> grants;
    std::vector<float> spends;

private:
    Engine::Signal<QuorVella::IEnergyUser*> _stateUpdate;
};

}  // namespace ProgressionTests

#pragma once

#include "rewards/abilities/AbilityUI.h"

namespace PlayerAbilitySystem {

// The card of a DeviceDurability step: a level badge and a tinted arrow that change with the step.
class SmallAbilityUI final : public AbilityUI {
    ENGINE_COMPONENT("SmallAbilityUI")

public:
    bool HasRewardAnimation() const override { return false; }
    void SetDefaultImages() override;
    void SetDefaultTextColors() override;
    void SetActiveImages() override;
    void SetActiveTextColors() override;

protected:
    // The number alone.
    std::string AbilityLevelText(int32_t abilityLevel) const override;
};

}  // namespace PlayerAbilitySystem

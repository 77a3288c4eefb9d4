#pragma once

#include "rewards/abilities/AbilityUI.h"

namespace PlayerAbilitySystem {

// The card of every step but DeviceDurability: the ability's icon on its background, locked until
// the step is reached.
class BigAbilityUI final : public AbilityUI {
    ENGINE_COMPONENT("BigAbilityUI")

public:
    void Reflect(Engine::Fields& fields) override;

    bool HasRewardAnimation() const override { return false; }
    // Shows the lock, then the common set-up.
    Engine::Task<void> Initalize(std::shared_ptr<PlayerAbilityData> abilityData,
                                 QuorVella::PlayerAbilityLevel playerAbilityLevel, int32_t abilityLevel,
                                 int32_t level) override;
    void               SetDefaultImages() override;
    void               SetDefaultTextColors() override;
    void               SetActiveImages() override {}
    void               SetActiveTextColors() override;
    // Hides the lock, then the common activation.
    void               Activate() override;
    Engine::Task<void> ActivateAsync() override;

    Engine::Ref<Engine::GameObject> lockIcon;
    Engine::Ref<Engine::Image>      iconBg;

protected:
    // "lvl <size=140%>{0}</size>".
    std::string AbilityLevelText(int32_t abilityLevel) const override;
};

}  // namespace PlayerAbilitySystem

/*
 * Dresses a card from _abilityData in one of two looks, default or active, each split into images
 * and text colours. _abilityData must be set before these methods run, while an image or label
 * reference may be empty and is then skipped.
 */
#include "rewards/abilities/SmallAbilityUI.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "rewards/abilities/PlayerAbilityData.h"

#include <fmt/format.h>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(SmallAbilityUI);

void SmallAbilityUI::SetDefaultImages() {
    if (Engine::Image* const badge = abilityLevelBg.Get()) {
        badge->set_sprite(_abilityData->DefaultAbilityLevelBg);
    }
    if (Engine::Image* const arrow = upgradeIcon.Get()) {
        arrow->set_color(_abilityData->DefaultUpgradeIconColor);
    }
    if (Engine::Image* const icon = abilityIcon.Get()) {
        icon->set_sprite(_abilityData->AbilityIconSprite);
    }
}

void SmallAbilityUI::SetDefaultTextColors() {
    // The common colour goes first, so the level label ends with its own colour even if the common
    // call reaches it.
    SetCommonTextColor(_abilityData->DefaultTextColor);
    if (Engine::TextLabel* const level = abilityLevelText.Get()) {
        level->set_color(_abilityData->DefaultAbilityLevelColor);
    }
}

// The ability icon is not touched, so the sprite from SetDefaultImages stays.
void SmallAbilityUI::SetActiveImages() {
    if (Engine::Image* const badge = abilityLevelBg.Get()) {
        badge->set_sprite(_abilityData->ActiveAbilityLevelBg);
    }
    if (Engine::Image* const arrow = upgradeIcon.Get()) {
        arrow->set_color(_abilityData->ActiveUpgradeIconColor);
    }
}

void SmallAbilityUI::SetActiveTextColors() {
    SetCommonTextColor(_abilityData->ActiveTextColor);
    if (Engine::TextLabel* const level = abilityLevelText.Get()) {
        level->set_color(_abilityData->ActiveAbilityLevelColor);
    }
}

std::string SmallAbilityUI::AbilityLevelText(int32_t abilityLevel) const {
    return fmt::format("{0}", abilityLevel);
}

}  // namespace PlayerAbilitySystem

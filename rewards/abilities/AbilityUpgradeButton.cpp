/*
 * Switches one upgrade button between ready, loading and maximum by setting its sprite, its
 * interactability and, for the maximum, its text; each scene reference is checked, so an
 * unassigned part is skipped.
 */
#include "rewards/abilities/AbilityUpgradeButton.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(AbilityUpgradeButton);

void AbilityUpgradeButton::Reflect(Engine::Fields& fields) {
    fields.Field("buttonText", buttonText);
    fields.Field("buttonImage", buttonImage);
    fields.Field("activeImage", activeImage);
    fields.Field("passiveImage", passiveImage);
    fields.Field("spinImage", spinImage);
    fields.Field("button", button);
}

// Loading shows the spinner, blocks clicks and uses the passive sprite. Passing false always
// enables the button, even after SetMax, so a caller at the end of the path has to call SetMax
// again afterwards.
void AbilityUpgradeButton::SetLoadingImage(bool state) {
    if (Engine::GameObject* const spinner = spinImage.Get()) {
        spinner->SetActive(state);
    }
    SetInteractable(!state);
    if (Engine::Image* const image = buttonImage.Get()) {
        image->set_sprite(state ? passiveImage : activeImage);
    }
}

// Leaves the spinner as it is, so loading has to be ended separately.
void AbilityUpgradeButton::SetMax() {
    SetText(MaxText);
    SetInteractable(false);
    if (Engine::Image* const image = buttonImage.Get()) {
        image->set_sprite(passiveImage);
    }
}

void AbilityUpgradeButton::SetInteractable(bool state) {
    if (Engine::Button* const target = button.Get()) {
        target->set_interactable(state);
    }
}

void AbilityUpgradeButton::SetText(const std::string& text) {
    if (Engine::TextLabel* const label = buttonText.Get()) {
        label->SetText(text);
    }
}

}  // namespace PlayerAbilitySystem

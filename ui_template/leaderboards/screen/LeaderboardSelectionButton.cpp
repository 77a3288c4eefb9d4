/*
 * Keeps a leaderboard bar button's pressability, image opacity and text in step with its selection
 * and name. The button, image and label are each optional, and a missing one skips only its own
 * step.
 */
#include "ui_template/leaderboards/screen/LeaderboardSelectionButton.h"

#include "platform/engine/Fields.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <utility>

namespace Lirra::Leaderboards {

void LeaderboardSelectionButton::Reflect(Engine::Fields& fields) {
    fields.Field("_button", _button);
    fields.Field("_buttonImage", _buttonImage);
    fields.Field("_name", _name);
}

void LeaderboardSelectionButton::SetSelection(bool isSelected) {
    if (Engine::Button* const button = _button.Get()) {
        button->set_interactable(!isSelected);
    }
    if (Engine::Image* const image = _buttonImage.Get()) {
        // A quick second choice replaces the fade under way rather than racing it.
        Tweening::Tweens::Kill(image);
        Tweening::DOFade(image, isSelected ? SelectedOpacity : UnselectedOpacity, FadeSeconds);
    }
}

void LeaderboardSelectionButton::SetName(std::string name) {
    // Stored before the label is looked up, so Name() is right even on a button without a text.
    _nameValue = std::move(name);
    if (Engine::TextLabel* const label = _name.Get()) {
        label->set_text(_nameValue);
    }
}

void LeaderboardSelectionButton::SetButtonAction(ButtonAction action) {
    Engine::Button* const button = _button.Get();
    // Without a button the action is dropped, not kept, so _button has to be set before this call.
    if (button == nullptr) {
        return;
    }
    button->onClick().AddListener([this, action = std::move(action)] { action(this); });
}

}  // namespace Lirra::Leaderboards

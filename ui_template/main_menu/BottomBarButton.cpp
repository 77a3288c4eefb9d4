/*
 * Animates one tab between its unselected and selected looks. Init reads the unselected measures
 * from the live components and derives the selected ones, and ToggleButtonActive tweens between
 * the two sets, so Init has to come first. A click only runs the action given to Init; the tab
 * changes its look when its owner calls ToggleButtonActive.
 */
#include "ui_template/main_menu/BottomBarButton.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <utility>

#include <glm/vec2.hpp>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(BottomBarButton);

void BottomBarButton::Reflect(Engine::Fields& fields) {
    fields.Field("_icon", _icon);
    fields.Field("_buttonText", _buttonText);
}

const std::string& BottomBarButton::Label() const {
    // The method returns a reference, so the fallback for a missing label has to outlive the call.
    static const std::string       none;
    const Engine::TextLabel* const label = _buttonText.Get();
    return label != nullptr ? label->text() : none;
}

void BottomBarButton::Init(std::function<void()> buttonAction, std::string screenName,
                           const ButtonAnimationVariables& vars) {
    if (Engine::TextLabel* const label = _buttonText.Get()) {
        label->set_text(std::move(screenName));
    }
    _button.Reset(GetComponent<Engine::Button>());
    _layoutElement.Reset(GetComponent<Engine::LayoutElement>());
    _rectTransform.Reset(GetComponent<Engine::RectTransform>());
    if (Engine::Button* const button = _button.Get()) {
        // Drops the listener of an earlier Init, so initialising twice does not make one click run
        // two actions.
        button->onClick().RemoveListener(_click);
        _click = button->onClick().AddListener([this, action = std::move(buttonAction)] {
            if (!_active && action) {
                action();
            }
        });
    }
    if (Engine::Image* const icon = _icon.Get()) {
        // Taken from the icon as it stands now, so Init belongs to a moment when the tab is
        // unselected and at rest; otherwise the raised values would be recorded as the start.
        _startIconYPosition = icon->GetComponent<Engine::RectTransform>()->anchoredPosition().y;
        _startIconScale = icon->transform()->localScale().x;
    }
    // With a start height of 10 and an offset of 20 the selected icon rests at 30; the scale and
    // the width are multiplied instead, so a width of 200 times 1.5 gives 300.
    _endIconYPosition = _startIconYPosition + vars.SelectedIconHeightOffset;
    _endIconScale = _startIconScale * vars.SelectedIconScaleMultiplier;
    if (const Engine::LayoutElement* const layout = _layoutElement.Get()) {
        _startPreferredWidth = layout->preferredWidth();
    }
    _endPreferredWidth = _startPreferredWidth * vars.SelectedButtonWidthMultiplier;
}

void BottomBarButton::ShowLabel(bool shown) {
    if (Engine::TextLabel* const label = _buttonText.Get()) {
        label->gameObject()->SetActive(shown);
    }
}

void BottomBarButton::ToggleButtonActive(bool toggle, std::function<void()> onComplete) {
    // Set before the animation starts, so clicks are ignored from the moment of selection and not
    // from its end.
    _active = toggle;
    if (_sequence.IsActive() && _sequence.IsPlaying()) {
        _sequence.Kill(false);
    }
    const float width = toggle ? _endPreferredWidth : _startPreferredWidth;
    const float scale = toggle ? _endIconScale : _startIconScale;
    const float height = toggle ? _endIconYPosition : _startIconYPosition;
    // The label goes at once, before the tab narrows.
    if (!toggle) {
        ShowLabel(false);
    }
    _sequence = Tweening::Tweens::Sequence();
    if (Engine::LayoutElement* const layout = _layoutElement.Get()) {
        // Selecting widens the tab in 0.25 s while the icon takes 0.35 s; unselecting runs both
        // for 0.35 s.
        _sequence.Join(
            Tweening::DOPreferredSize(layout, glm::vec2(width, 0), toggle ? OnWidthSeconds : MoveSeconds));
    }
    if (Engine::Image* const icon = _icon.Get()) {
        _sequence.Join(Tweening::DOScale(icon->transform(), scale, MoveSeconds));
        _sequence.Join(
            Tweening::DOAnchorPosY(icon->GetComponent<Engine::RectTransform>(), height, MoveSeconds));
    }
    if (toggle) {
        // The label shows once the tab has reached its selected width.
        const Engine::Ref<BottomBarButton> self(this);
        // The callback fires later, so it goes through a Ref and does nothing if the tab is gone.
        _sequence.InsertCallback(OnWidthSeconds, [self] {
            if (BottomBarButton* const tab = self.Get()) {
                tab->ShowLabel(true);
            }
        });
    }
    if (onComplete) {
        _sequence.OnComplete(std::move(onComplete));
    }
}

}  // namespace Lirra::UI::Template

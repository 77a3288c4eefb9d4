#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Sequence.h"
#include "ui_template/main_menu/ButtonAnimationVariables.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Image;
class LayoutElement;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Lirra::UI::Template {

// One tab of the main menu's bottom bar. Selected, it widens, its icon grows and rises and its
// label shows; a selected tab ignores clicks.
class BottomBarButton final : public Engine::Behaviour {
    ENGINE_COMPONENT("BottomBarButton")

public:
    static constexpr float OnWidthSeconds = 0.25f;
    static constexpr float MoveSeconds = 0.35f;

    void Reflect(Engine::Fields& fields) override;

    // Labels the tab `screenName`, makes a click run `buttonAction` while the tab is not
    // selected, and records its unselected and selected widths, icon heights and icon scales.
    void Init(std::function<void()> buttonAction, std::string screenName,
              const ButtonAnimationVariables& vars);
    // Selects or unselects the tab, animating from where it stands (a running animation is
    // killed there); `onComplete` runs when the animation completes.
    void ToggleButtonActive(bool toggle, std::function<void()> onComplete);

    bool                   Active() const { return _active; }
    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    const std::string&     Label() const;

    Engine::Ref<Engine::Image>     _icon;
    Engine::Ref<Engine::TextLabel> _buttonText;

private:
    void ShowLabel(bool shown);

    Engine::Ref<Engine::Button>        _button;
    Engine::Ref<Engine::LayoutElement> _layoutElement;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::SignalToken                _click;
    float                              _startIconYPosition = 0;
    float                              _endIconYPosition = 0;
    float                              _startPreferredWidth = 0;
    float                              _endPreferredWidth = 0;
    float                              _startIconScale = 1;
    float                              _endIconScale = 1;
    bool                               _active = false;
    Tweening::Sequence                 _sequence;
};

}  // namespace Lirra::UI::Template

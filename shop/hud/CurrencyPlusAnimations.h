#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace QuorVella {

// A currency "+" button of the HUD, which the popup queue dims under a popup that hides the
// currency buttons: it stops taking clicks at once and its background fades out; brought back, the
// background fades in and the button takes clicks again once the fade has ended.
//
// Each animation stops the one before it, so a fade-in cut short by the next popup never makes the
// button clickable under it.
class CurrencyPlusAnimations final : public Engine::Behaviour {
    ENGINE_COMPONENT("CurrencyPlusAnimations")

public:
    static constexpr float FadeDuration = 0.5f;  // seconds

    void Reflect(Engine::Fields& fields) override;

    // The background to alpha 1 (back-out), then the button interactable.
    void ShowAnimation();
    // The button not interactable at once, the background to alpha 0 (back-in).
    void CloseAnimation();

    Engine::Ref<Engine::Image>  plusBackground;
    Engine::Ref<Engine::Button> plusButton;

private:
    Tweening::Tween _fade;  // the running fade of the background, if any
};

}  // namespace QuorVella

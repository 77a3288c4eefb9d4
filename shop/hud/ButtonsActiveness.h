#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Image;
}  // namespace Engine

namespace QuorVella {

// A HUD button that the popup queue dims under a popup that hides the currency buttons: the button
// on this object stops and starts taking clicks at once, and its alert icon fades out and in.
class ButtonsActiveness final : public Engine::Behaviour {
    ENGINE_COMPONENT("ButtonsActiveness")

public:
    static constexpr float FadeDuration = 0.5f;  // seconds

    void Reflect(Engine::Fields& fields) override;

    // The button not interactable, the alert icon to alpha 0 (back-in).
    void StateShowPopup();
    // The button interactable, the alert icon to alpha 1 (back-out).
    void StateClosePopup();

    Engine::Ref<Engine::Image> alertIcon;  // may be unset: a button without an alert

private:
    void SetInteractable(bool interactable);
    void FadeAlert(float alpha, Tweening::Ease ease);

    Tweening::Tween _fade;  // the running fade of the alert icon, if any
};

}  // namespace QuorVella

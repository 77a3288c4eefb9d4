/*
 * Switches a HUD button between its dimmed and normal states around a popup. Both state methods
 * take the same two steps with opposite values: clicks stop or start at once, while the alert icon
 * fades over FadeDuration.
 */
#include "shop/hud/ButtonsActiveness.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ButtonsActiveness);

void ButtonsActiveness::Reflect(Engine::Fields& fields) {
    fields.Field("alertIcon", alertIcon);
}

void ButtonsActiveness::StateShowPopup() {
    SetInteractable(false);
    FadeAlert(0.0f, Tweening::Ease::InBack);
}

void ButtonsActiveness::StateClosePopup() {
    SetInteractable(true);
    FadeAlert(1.0f, Tweening::Ease::OutBack);
}

void ButtonsActiveness::SetInteractable(bool interactable) {
    if (Engine::Button* const button = GetComponent<Engine::Button>()) {
        button->set_interactable(interactable);
    } else {
        // Only warns, so the alert icon still fades on an object without a button.
        Engine::Debug::LogWarning("ButtonsActiveness on " + gameObject()->name() +
                                  " has no Button on its object: add one, or nothing is dimmed.");
    }
}

void ButtonsActiveness::FadeAlert(float alpha, Tweening::Ease ease) {
    // Ends the earlier fade first: a popup closed 0.2 s after opening would otherwise leave two
    // tweens driving one icon's alpha, towards 0 and 1.
    _fade.Kill();
    if (Engine::Image* const icon = alertIcon.Get()) {
        _fade = Tweening::DOFade(icon, alpha, FadeDuration).SetEase(ease);
    }
}

}  // namespace QuorVella

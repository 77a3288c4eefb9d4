/*
 * Fades a button's background image in or out and switches the button's clicks to match. Both
 * directions share one tween handle, which each of them kills before anything else, so at most one
 * fade drives the background.
 */
#include "shop/hud/CurrencyPlusAnimations.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CurrencyPlusAnimations);

void CurrencyPlusAnimations::Reflect(Engine::Fields& fields) {
    fields.Field("plusBackground", plusBackground);
    fields.Field("plusButton", plusButton);
}

void CurrencyPlusAnimations::ShowAnimation() {
    _fade.Kill();
    // The completion callback copies this handle instead of capturing `this`, and asks it again
    // when the fade ends, as the button may be gone by then.
    const Engine::Ref<Engine::Button> button = plusButton;
    Engine::Image* const              background = plusBackground.Get();
    // With no background there is no fade whose end could enable the button, so it is enabled at
    // once.
    if (background == nullptr) {
        if (Engine::Button* const live = button.Get()) {
            live->set_interactable(true);
        }
        return;
    }
    _fade = Tweening::DOFade(background, 1.0f, FadeDuration)
                .SetEase(Tweening::Ease::OutBack)
                .OnComplete([button] {
                    if (Engine::Button* const live = button.Get()) {
                        live->set_interactable(true);
                    }
                });
}

void CurrencyPlusAnimations::CloseAnimation() {
    _fade.Kill();
    if (Engine::Button* const button = plusButton.Get()) {
        button->set_interactable(false);
    }
    if (Engine::Image* const background = plusBackground.Get()) {
        _fade = Tweening::DOFade(background, 0.0f, FadeDuration).SetEase(Tweening::Ease::InBack);
    }
}

}  // namespace QuorVella

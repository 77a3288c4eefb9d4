/*
 * Lowers a canvas group's alpha on one callback of a player follower and restores it on the other.
 * Awake records the alpha to return to before it starts the follower, and OnDestroy stops the
 * follower, whose callbacks hold a bare `this`.
 */
#include "shop/hud/FadeOnMoveCanvas.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(FadeOnMoveCanvas);

void FadeOnMoveCanvas::Reflect(Engine::Fields& fields) {
    fields.Field("fadePercentage", fadePercentage);
}

void FadeOnMoveCanvas::Awake() {
    _canvasGroup.Reset(GetComponent<Engine::CanvasGroup>());
    if (Engine::CanvasGroup* const group = _canvasGroup.Get()) {
        // Read before this component starts a fade, as a value taken midway would become the
        // resting alpha. A group at 0.8 goes to 0.5 on a move and back to 0.8.
        _basePercentage = group->alpha();
    } else {
        Engine::Debug::LogWarning("FadeOnMoveCanvas on " + gameObject()->name() +
                                  " has no CanvasGroup on its object: add one, or it fades nothing.");
    }
    _playerController.Start(
        *this, [this]() { NewAlpha(); }, [this]() { DefaultAlpha(); });
}

void FadeOnMoveCanvas::OnDestroy() {
    _playerController.Stop();
}

void FadeOnMoveCanvas::NewAlpha() {
    if (Engine::CanvasGroup* const group = _canvasGroup.Get()) {
        Tweening::DOFade(group, fadePercentage, FadeDuration);
    }
}

void FadeOnMoveCanvas::DefaultAlpha() {
    if (Engine::CanvasGroup* const group = _canvasGroup.Get()) {
        Tweening::DOFade(group, _basePercentage, FadeDuration);
    }
}

}  // namespace QuorVella

/*
 * Plays an alpha fade on a canvas group that Awake looks up once and keeps by handle. Both ways to
 * start go through ResetAnimations and then BuildFade, so a restart begins from startValue and
 * leaves one tween in _anim. Animation adds a timer to this, while StartAnimation returns at once.
 */
#include "foundation/animation/CanvasGroupAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CanvasGroupAnimation);

void CanvasGroupAnimation::Reflect(Engine::Fields& fields) {
    AnimationCore::Reflect(fields);
    fields.Field("startValue", startValue);
    fields.Field("targetValue", targetValue);
}

void CanvasGroupAnimation::Awake() {
    _canvasGroup.Reset(GetComponent<Engine::CanvasGroup>());
    if (_canvasGroup == nullptr) {
        Engine::Debug::LogWarning("CanvasGroupAnimation on " + gameObject()->name() +
                                  " has no CanvasGroup on its object: add one, or it fades nothing.");
    }
}

Engine::Task<void> CanvasGroupAnimation::Animation() {
    StartAnimation();
    const int64_t ms = ToMilliseconds(time);
    // The wait is a separate delay of the same length, not the tween's own end, so the task takes
    // the full time even when there is no group to fade. Destroying the component cancels it.
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
}

void CanvasGroupAnimation::StartAnimation() {
    ResetAnimations();
    BuildFade();
}

void CanvasGroupAnimation::BuildFade() {
    Engine::CanvasGroup* const group = _canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    _anim = Tweening::DOFade(group, targetValue, time);
    ApplySettings(_anim, false);
}

void CanvasGroupAnimation::ResetAnimations() {
    // The old tween has to die first, or its next update would write over the alpha set below.
    StopTween();
    if (Engine::CanvasGroup* const group = _canvasGroup.Get()) {
        group->set_alpha(startValue);
    }
}

void CanvasGroupAnimation::StopTween() {
    _anim.Kill();
}

}  // namespace QuorVella

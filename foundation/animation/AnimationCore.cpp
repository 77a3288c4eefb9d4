/*
 * Starts a subclass's motion when the component is enabled and stops it when disabled. The
 * subclass builds the tween in Animation and passes it to ApplySettings, which adds the shared
 * delay, ease, loops and completion event.
 */
#include "foundation/animation/AnimationCore.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace QuorVella {

void AnimationCore::Reflect(Engine::Fields& fields) {
    fields.Field("ease", ease);
    fields.Field("loopType", loopType);
    fields.Field("loopCount", loopCount);
    fields.Field("time", time);
    fields.Field("delay", delay);
    fields.Field("SetUpdate", SetUpdate);
    fields.Field("startOnEnable", startOnEnable);
    fields.Field("willStartWithStartValue", willStartWithStartValue);
    fields.Field("OnComplete", OnComplete);
}

void AnimationCore::OnEnable() {
    if (!startOnEnable) {
        return;
    }
    // The reset must come first: it also stops the tween, so after Animation it would end the
    // motion just started.
    if (willStartWithStartValue) {
        ResetAnimations();
    }
    Animation().Forget();
}

void AnimationCore::OnDisable() {
    StopTween();
}

void AnimationCore::ApplySettings(const Tweening::TweenHandle& tween, bool unscaled) {
    // The callback holds a checked reference, so a tween completing after the component is
    // destroyed invokes nothing.
    const Engine::Ref<AnimationCore> self(this);
    Tweening::Tween(tween)
        .SetDelay(delay)
        .SetEase(ease)
        .SetLoops(loopCount, loopType)
        .SetUpdate(unscaled)
        .OnComplete([self] {
            if (AnimationCore* const live = self.Get()) {
                live->OnComplete.Invoke();
            }
        });
}

int64_t AnimationCore::ToMilliseconds(float seconds) {
    // The cast truncates: 1.2345 s is 1234.5 ms and gives 1234.
    return static_cast<int64_t>(seconds * 1000.0f);
}

}  // namespace QuorVella

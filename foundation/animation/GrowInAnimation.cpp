/*
 * Runs a scale tween from the moment the component is enabled to its completion event. OnEnable
 * may first reset the scale, then starts Animation, which keeps the tween in anim so that
 * OnDisable and ResetAnimations can kill it. The tween's own completion callback leads to
 * Completed, which raises OnComplete at once or through a delayed task. The task returned by
 * Animation is only a timer beside the tween and does not trigger the event.
 */
#include "foundation/animation/GrowInAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/tween/TransformShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GrowInAnimation);

namespace {

// The cast drops fractions of a millisecond, so 0.25 s gives 250 and anything under 0.001 s gives
// 0.
int64_t ToMilliseconds(float seconds) {
    return static_cast<int64_t>(seconds * 1000.0f);
}

}  // namespace

void GrowInAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("ease", ease);
    fields.Field("loopType", loopType);
    fields.Field("loopCount", loopCount);
    fields.Field("time", time);
    fields.Field("delay", delay);
    fields.Field("SetUpdate", SetUpdate);
    fields.Field("startOnEnable", startOnEnable);
    fields.Field("willStartWithStartValue", willStartWithStartValue);
    fields.Field("onCompleteDelay", onCompleteDelay);
    fields.Field("startScale", startScale);
    fields.Field("endScale", endScale);
    fields.Field("OnComplete", OnComplete);
}

void GrowInAnimation::OnEnable() {
    if (!startOnEnable) {
        return;
    }
    if (willStartWithStartValue) {
        // The reset must come before Animation: it kills whatever anim holds, so in the reverse
        // order it would stop the tween just started.
        ResetAnimations();
    }
    Animation().Forget();
}

void GrowInAnimation::OnDisable() {
    anim.Kill();
}

Engine::Task<void> GrowInAnimation::Animation() {
    Tweening::DOScale(transform(), startScale, 0.0f);
    const Engine::Ref<GrowInAnimation> self(this);
    anim = Tweening::DOScale(transform(), endScale, time)
               .SetLoops(loopCount, loopType)
               .SetEase(ease)
               .SetDelay(delay)
               .SetUpdate(SetUpdate)
               .OnComplete([self] {
                   // The callback holds a Ref instead of a bare this, so a tween finishing after
                   // the component is gone finds null and does nothing.
                   if (GrowInAnimation* const live = self.Get()) {
                       live->Completed();
                   }
               });
    const int64_t ms = ToMilliseconds(time);
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
}

void GrowInAnimation::ResetAnimations() {
    transform()->set_localScale(startScale);
    anim.Kill();
}

void GrowInAnimation::Completed() {
    // Zero or a negative delay raises the event directly inside the tween's callback.
    if (onCompleteDelay > 0.0f) {
        InvokeOnCompleteAfter(ToMilliseconds(onCompleteDelay), destroyCancellationToken()).Forget();
        return;
    }
    OnComplete.Invoke();
}

Engine::Task<void> GrowInAnimation::InvokeOnCompleteAfter(int64_t ms, Engine::CancellationToken token) {
    // Cancelled when the component is destroyed, before it is freed; a disabled one still waits.
    co_await Engine::Owned(this, Engine::Delay(ms, token));
    OnComplete.Invoke();
}

}  // namespace QuorVella

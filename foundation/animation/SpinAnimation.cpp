/*
 * Tweens the local Euler angles to TargetRotation and keeps the tween in its own handle, which
 * ResetAnimations and StopTween use to end it.
 */
#include "foundation/animation/SpinAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/tween/TransformShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SpinAnimation);

void SpinAnimation::Reflect(Engine::Fields& fields) {
    AnimationCore::Reflect(fields);
    fields.Field("StartRotation", StartRotation);
    fields.Field("TargetRotation", TargetRotation);
}

Engine::Task<void> SpinAnimation::Animation() {
    tween = Tweening::DOLocalRotate(transform(), TargetRotation, time, Tweening::RotateMode::FastBeyond360);
    ApplySettings(tween, true);
    // The delay counts towards the task's length but loops do not: a delay of 0.5 and a time of 1
    // wait 1500 ms.
    const int64_t ms = ToMilliseconds(delay + time);
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
}

void SpinAnimation::ResetAnimations() {
    // This sets world rotation while the tween works on local angles, so under a rotated parent
    // equal values give different poses.
    transform()->set_rotation(StartRotation);
    StopTween();
}

void SpinAnimation::StopTween() {
    tween.Kill();
}

}  // namespace QuorVella

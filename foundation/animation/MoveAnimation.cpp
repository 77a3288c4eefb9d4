/*
 * Tweens the local position and keeps the tween in anim, the handle through which ResetAnimations
 * and StopTween end it.
 */
#include "foundation/animation/MoveAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/tween/TransformShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(MoveAnimation);

void MoveAnimation::Reflect(Engine::Fields& fields) {
    AnimationCore::Reflect(fields);
    fields.Field("startPos", startPos);
    fields.Field("targetPos", targetPos);
}

Engine::Task<void> MoveAnimation::Animation() {
    // The move begins wherever the object stands; startPos matters only when ResetAnimations has
    // been called first.
    anim = Tweening::DOLocalMove(transform(), targetPos, time);
    ApplySettings(anim, SetUpdate);
    const int64_t ms = ToMilliseconds(time);
    co_await Engine::Owned(this, Engine::Delay(ms, destroyCancellationToken()));
}

void MoveAnimation::ResetAnimations() {
    transform()->set_localPosition(startPos);
    StopTween();
}

void MoveAnimation::StopTween() {
    // Killing leaves the object at its current position, without jumping to targetPos.
    anim.Kill();
}

}  // namespace QuorVella

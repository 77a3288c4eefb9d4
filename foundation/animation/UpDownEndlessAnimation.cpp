/*
 * Runs one endless local Y tween whose lifetime follows the component's callbacks: built on
 * waking, restarted and paused with enabling, killed at the end.
 */
#include "foundation/animation/UpDownEndlessAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(UpDownEndlessAnimation);

void UpDownEndlessAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("targetYAxis", targetYAxis);
    fields.Field("animationTime", animationTime);
    fields.Field("ease", ease);
    fields.Field("loopType", loopType);
}

void UpDownEndlessAnimation::Awake() {
    // The settings are read only here, so they must be filled in before Awake. A loop count of -1
    // means endless.
    tween =
        Tweening::DOLocalMoveY(transform(), targetYAxis, animationTime).SetEase(ease).SetLoops(-1, loopType);
}

void UpDownEndlessAnimation::OnEnable() {
    tween.Restart();
}

void UpDownEndlessAnimation::OnDisable() {
    tween.Pause();
}

void UpDownEndlessAnimation::OnDestroy() {
    // An endless tween never finishes by itself, so it has to be stopped before its transform goes
    // away.
    tween.Kill();
}

}  // namespace QuorVella

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/Tweener.h"

namespace QuorVella {

// Bobs its object's local Y to targetYAxis and back for ever (a marker over something to buy).
// The one endless tween is built when the component wakes and kept for the object's life:
// enabling restarts it from its beginning, disabling pauses it, and it is killed when the component is
// destroyed. Its start height is the local Y when the tween first ran.
class UpDownEndlessAnimation final : public Engine::Behaviour {
    ENGINE_COMPONENT("UpDownEndlessAnimation")

public:
    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float              targetYAxis = 0.0f;    // local Y
    float              animationTime = 1.0f;  // seconds per loop
    Tweening::Ease     ease = Tweening::Ease::Unset;
    Tweening::LoopType loopType = Tweening::LoopType::Yoyo;
    Tweening::Tweener  tween;
};

}  // namespace QuorVella

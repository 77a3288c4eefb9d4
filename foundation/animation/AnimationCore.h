#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEnums.h"

#include <cstdint>

namespace Tweening {
class TweenHandle;
}  // namespace Tweening

namespace QuorVella {

// Base of the editor-configured motions that play when their object is enabled (MoveAnimation,
// SpinAnimation, CanvasGroupAnimation). Each builds one tween from the settings below; the tween
// is stopped where it stands (without completing) when the component is disabled or destroyed,
// so endless loops never outlive it.
class AnimationCore : public Engine::Behaviour {
public:
    void Reflect(Engine::Fields& fields) override;

    // Builds and starts the tween; the task is a timer only (see each subclass for its length).
    virtual Engine::Task<void> Animation() = 0;
    // Puts the start value back and stops the tween.
    virtual void ResetAnimations() = 0;

    // When startOnEnable: ResetAnimations first if willStartWithStartValue, then Animation.
    void OnEnable() override;
    void OnDisable() override;

    Tweening::Ease     ease = Tweening::Ease::Unset;
    Tweening::LoopType loopType = Tweening::LoopType::Restart;
    int32_t            loopCount = 1;      // -1 endless
    float              time = 0.0f;        // seconds per loop
    float              delay = 0.0f;       // seconds before the tween starts
    bool               SetUpdate = false;  // run on unscaled time (where the subclass allows it)
    bool               startOnEnable = true;
    bool               willStartWithStartValue = true;
    Engine::UIEvent<>  OnComplete;  // invoked when the tween completes, after its last loop

protected:
    // Stops the subclass's tween without completing it.
    virtual void StopTween() = 0;
    // The shared settings, and OnComplete invoked while this component lives.
    void ApplySettings(const Tweening::TweenHandle& tween, bool unscaled);
    // Whole milliseconds of `seconds`, the fraction dropped.
    static int64_t ToMilliseconds(float seconds);
};

}  // namespace QuorVella

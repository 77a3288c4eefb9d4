#pragma once

#include "foundation/animation/AnimationCore.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tweener.h"

namespace Engine {
class CanvasGroup;
}  // namespace Engine

namespace QuorVella {

// Fades the canvas group on its own object from startValue to targetValue. It always runs on
// game time, whatever SetUpdate says, so it freezes while the time scale is 0.
class CanvasGroupAnimation final : public AnimationCore {
    ENGINE_COMPONENT("CanvasGroupAnimation")

public:
    void Reflect(Engine::Fields& fields) override;
    // Takes the canvas group of its own object.
    void Awake() override;

    // Resets, then starts the fade; the task ends after `time`.
    Engine::Task<void> Animation() override;
    // Resets, then starts the fade, without a timer.
    void StartAnimation();
    // The fade stops, and alpha := startValue.
    void ResetAnimations() override;

    float startValue = 0.0f;   // alpha
    float targetValue = 1.0f;  // alpha

protected:
    void StopTween() override;

private:
    void BuildFade();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Tweening::Tweener                _anim;
};

}  // namespace QuorVella

#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEnums.h"

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella::Extensions {

// One-call tweens for the small motions of the game's feel: things that jump into place, spin,
// bob, scale, fade and slide. Each helper builds one tween or sequence, which plays at once and
// first runs in the next tween phase, so callbacks always run in a later frame than the call.
// Durations and delays are in seconds, angles are Euler degrees, positions are world positions
// unless a name says local or anchored. Any callback may be empty; an empty one is skipped.
//
// Helpers documented as "kill first" stop every tween of the transform where it stands (without
// completing it, so its callbacks and final steps never run) before building their own; the others
// leave earlier tweens running beside theirs, and the later tween wins frame by frame.
// A jump is one arc of `jumpPower` over the way, not snapped to whole units. Rotations take the
// short way unless a helper says they turn past 360 degrees.
class Animations {
public:
    using Callback = std::function<void()>;

    // Kill first. A local jump to targetPoint with a turn to rotateAngle alongside, both over
    // duration; at the end the local position is set exactly to targetPoint.
    static void LocalJumpWithRotate(Engine::Transform* transform, const glm::vec3& targetPoint,
                                    float jumpPower, float duration, const glm::vec3& rotateAngle);
    // Kill first. A jump to where targetTransform stands now, with a turn to rotateValue
    // alongside; onComplete once both have ended.
    static void JumpWithRotateAndAction(Engine::Transform*       transform,
                                        const Engine::Transform* targetTransform, float jumpPower,
                                        float duration, const glm::vec3& rotateValue,
                                        Callback onComplete = {});
    // A jump to targetPoint. When it starts playing, a separate 0.15 s turn to (0, y, 0) begins, y
    // drawn then from [minRandomValue, maxRandomValue]. OnCompleted when the jump ends.
    static void JumpWithRandomRotateY(Engine::Transform* transform, const glm::vec3& targetPoint,
                                      float jumpPower, float duration, float minRandomValue,
                                      float maxRandomValue, Callback OnCompleted = {});
    // A jump to targetPoint; at the end the object is deactivated (left for a pool to take back,
    // not destroyed), then OnCompleted.
    static void JumpWithDestroy(Engine::Transform* transform, const glm::vec3& targetPoint, float jumpPower,
                                float duration, Callback OnCompleted = {});

    // A linear turn by angle every duration for ever, past 360 degrees, each loop going on from
    // where the last ended. Kill the returned tween to stop it.
    static Tweening::Tween InfiniteLinearFastRotate(Engine::Transform* transform, const glm::vec3& angle,
                                                    float duration);
    // The world height to endValueY and back for ever, in-out-sine.
    static Tweening::Tween InfiniteInOutSineMoveY(Engine::Transform* transform, float endValueY,
                                                  float duration);

    // Kill first. A uniform scale to endValue; onPlay when it starts, onComplete when it ends.
    static void RescaleWithEase(Engine::Transform* transform, float endValue, float duration,
                                Tweening::Ease ease, Callback onComplete = {}, Callback onPlay = {});
    // A local turn to targetRotate, default ease.
    static void LocalRotate(Engine::Transform* transform, const glm::vec3& targetRotate, float duration);
    static void MoveWithEaseAndDelay(Engine::Transform* transform, const glm::vec3& targetPos, float duration,
                                     Tweening::Ease ease, float delay, Callback onComplete = {});
    // A move to where targetTransform stands now. When the move starts playing, a scale to 1 over
    // the same duration begins; onComplete when that scale ends.
    static void MoveOnPlayScale(Engine::Transform* transform, const Engine::Transform* targetTransform,
                                float duration, Callback onComplete = {});

    static void CanvasGroupFadeAnimation(Engine::CanvasGroup* canvasGroup, float targetValue, float duration,
                                         Tweening::Ease ease, Callback onComplete = {});
    // A uniform scale of the popup's transform.
    static void CanvasGroupScaleAnimation(Engine::GameObject* popup, float targetValue, float duration,
                                          Tweening::Ease ease, Callback onComplete = {});
    // The image colour's alpha, starting after waitFadeTime.
    static void ImageFadeAnimation(Engine::Image* background, float targetValue, float duration,
                                   Tweening::Ease ease, float waitFadeTime, Callback onComplete = {});

    // The big-icon pop of large rewards: the image shows the sprite at its native size at 1.5
    // times, drops and drifts sideways by a random local offset for 0.5 s (at most a seventh of
    // the screen width either way), then flies to targetPos in 0.75 s (in-sine) while shrinking
    // to 0.75 in 0.7 s; onComplete on arrival.
    static void CreateImage(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite,
                            const glm::vec3& targetPos, Callback onComplete = {});

    // The anchored x to xPos, starting after delay; onPlay when it starts, onComplete at the end.
    static void UISlideOnXAnimation(Engine::RectTransform* rectTransform, float xPos, float duration,
                                    Tweening::Ease ease, float delay, Callback onPlay = {},
                                    Callback onComplete = {});
    // A shake of the scale by strength on every axis, vibrato swings a second, fading out.
    static void ShakeAnimation(Engine::Transform* transform, float duration, float strength, int vibrato,
                               Tweening::Ease ease, Callback onComplete = {});
    // The slider's value to targetValue, not snapped to whole numbers.
    static void SliderValueAnimation(Engine::Slider* slider, float targetValue, float duration,
                                     Tweening::Ease ease, Callback onComplete = {});
    // A uniform scale to endValue after delay, on unscaled time (it runs while the game is paused),
    // loopCount loops (-1 endless) of loopType; onComplete after the last loop.
    static void GrowInAnimation(Engine::Transform* transform, float endValue, float duration,
                                Tweening::Ease ease, float delay, int loopCount, Tweening::LoopType loopType,
                                Callback onComplete = {});

    // The in-sine curve 1 - cos(t * pi / 2), for callers that drive a value themselves.
    static float EaseInSine(float t);
};

}  // namespace QuorVella::Extensions

#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella::Extensions {

// Sequence builders for objects that burst apart, fly to a point or follow a moving one. Each
// builder draws its random offsets and angles (x, then y, then z) when it is called and returns the
// sequence it made, already playing, so a caller can append further steps. The scale and rotation
// steps start together with the move. An empty onComplete is allowed.
class AnimationExtensions {
public:
    using Callback = std::function<void()>;

    // A world move to obj's position plus an offset drawn per axis in [-radius, +radius].
    static Tweening::Sequence Scatter(Engine::Transform* obj, const glm::vec3& radius, float scatterTime,
                                      Tweening::Ease easing, Callback onComplete);
    // ... with a uniform scale to targetScale over the same time.
    static Tweening::Sequence Scatter(Engine::Transform* obj, const glm::vec3& radius, float scatterTime,
                                      Tweening::Ease easing, float targetScale, Callback onComplete);
    // ... and a turn to Euler angles drawn per axis within +-rotationRadius, past 360 degrees.
    static Tweening::Sequence Scatter(Engine::Transform* obj, const glm::vec3& radius, float scatterTime,
                                      Tweening::Ease easing, float targetScale,
                                      const glm::vec3& rotationRadius, Callback onComplete);

    // As Scatter, in local space: the move starts from the local position, the turn is local.
    static Tweening::Sequence ScatterLocally(Engine::Transform* obj, const glm::vec3& radius,
                                             float scatterTime, Tweening::Ease easing, Callback onComplete);
    static Tweening::Sequence ScatterLocally(Engine::Transform* obj, const glm::vec3& radius,
                                             float scatterTime, Tweening::Ease easing, float targetScale,
                                             Callback onComplete);
    static Tweening::Sequence ScatterLocally(Engine::Transform* obj, const glm::vec3& radius,
                                             float scatterTime, Tweening::Ease easing, float targetScale,
                                             const glm::vec3& rotationRadius, Callback onComplete);

    // A world move to target over reachTime.
    static Tweening::Sequence GoToTarget(Engine::Transform* obj, const glm::vec3& target, float reachTime,
                                         Tweening::Ease easing, Callback onComplete);
    static Tweening::Sequence GoToTarget(Engine::Transform* obj, const glm::vec3& target, float reachTime,
                                         Tweening::Ease easing, float targetScale, Callback onComplete);
    static Tweening::Sequence GoToTarget(Engine::Transform* obj, const glm::vec3& target, float reachTime,
                                         Tweening::Ease easing, float targetScale,
                                         const glm::vec3& rotationRadius, Callback onComplete);

    // Moves obj each frame along the line from where it stood to the target's current position, in
    // proportion to the game time passed, for animationTime seconds; then runs onComplete. A target
    // that keeps moving is followed; the last frame does not snap obj onto it. Runs in the
    // background on the main loop and ends early, without onComplete, when either object is
    // destroyed.
    static void ChaseTargetSmoothly(Engine::Transform* obj, Engine::Transform* target, float animationTime,
                                    Callback onComplete);
};

}  // namespace QuorVella::Extensions

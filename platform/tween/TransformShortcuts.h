#pragma once

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/Tweener.h"

#include <initializer_list>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace Tweening {

// Tweens of a transform, each with the transform as target (DOKill(transform) stops them, and they
// end untouched when the transform is destroyed). World values unless the name says local.
// `snapping` rounds the animated values to whole numbers.

Tweener DOMove(Engine::Transform* target, const glm::vec3& endValue, float duration, bool snapping = false);
Tweener DOMoveX(Engine::Transform* target, float endValue, float duration, bool snapping = false);
Tweener DOMoveY(Engine::Transform* target, float endValue, float duration, bool snapping = false);
Tweener DOMoveZ(Engine::Transform* target, float endValue, float duration, bool snapping = false);
Tweener DOLocalMove(Engine::Transform* target, const glm::vec3& endValue, float duration,
                    bool snapping = false);
Tweener DOLocalMoveX(Engine::Transform* target, float endValue, float duration, bool snapping = false);
Tweener DOLocalMoveY(Engine::Transform* target, float endValue, float duration, bool snapping = false);
Tweener DOLocalMoveZ(Engine::Transform* target, float endValue, float duration, bool snapping = false);

// A move to `endValue` that rises `jumpPower` above the straight line and falls back, `numJumps`
// times over the way. A sequence (with the default ease, out-quad, over its whole time).
Sequence DOJump(Engine::Transform* target, const glm::vec3& endValue, float jumpPower, int numJumps,
                float duration, bool snapping = false);
Sequence DOLocalJump(Engine::Transform* target, const glm::vec3& endValue, float jumpPower, int numJumps,
                     float duration, bool snapping = false);

// A turn to Euler angles in degrees (see RotateMode).
Tweener DORotate(Engine::Transform* target, const glm::vec3& endValue, float duration,
                 RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Engine::Transform* target, const glm::vec3& endValue, float duration,
                      RotateMode mode = RotateMode::Fast);
// A turn to face the world point `towards` (found when the tween starts), turning only about the
// given axis when constrained.
Tweener DOLookAt(Engine::Transform* target, const glm::vec3& towards, float duration,
                 AxisConstraint   axisConstraint = AxisConstraint::None,
                 const glm::vec3& up = glm::vec3(0, 1, 0));

// Of the local scale.
Tweener DOScale(Engine::Transform* target, const glm::vec3& endValue, float duration);
Tweener DOScale(Engine::Transform* target, float endValue, float duration);
Tweener DOScaleX(Engine::Transform* target, float endValue, float duration);
Tweener DOScaleY(Engine::Transform* target, float endValue, float duration);
Tweener DOScaleZ(Engine::Transform* target, float endValue, float duration);

// A push by `punch` that springs back to the start: `vibrato` swings a second, each smaller, going
// past the start by `elasticity` (0 to 1) of the last swing. Local position, local scale and
// local Euler angles.
Tweener DOPunchPosition(Engine::Transform* target, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f, bool snapping = false);
Tweener DOPunchScale(Engine::Transform* target, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tweener DOPunchRotation(Engine::Transform* target, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);

// A shake of the local position or scale around its start, never farther from it than `strength`
// per axis: `vibrato` direction changes a second, each turning up to `randomness` degrees (0 to
// 180) away from straight back; `fadeOut` shrinks the swings towards the end. Directions are drawn
// from the engine's Random when the shake is created. It ends where it started.
Tweener DOShakePosition(Engine::Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                        ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full);
Tweener DOShakePosition(Engine::Transform* target, float duration, const glm::vec3& strength,
                        int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                        bool fadeOut = true, ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full);
Tweener DOShakeScale(Engine::Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true,
                     ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full);
Tweener DOShakeScale(Engine::Transform* target, float duration, const glm::vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true,
                     ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full);

// A move through world points, starting from where the target stands when the tween starts, at
// constant speed along the way. Catmull-Rom paths are sampled `resolution` times per segment.
Tweener DOPath(Engine::Transform* target, std::vector<glm::vec3> path, float duration,
               PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
               int resolution = 10);
// The same for points written out at the call: they are copied into the tween's own storage, which
// a reused tween keeps, so a path of a steady game allocates nothing.
Tweener DOPath(Engine::Transform* target, std::initializer_list<glm::vec3> path, float duration,
               PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
               int resolution = 10);

}  // namespace Tweening

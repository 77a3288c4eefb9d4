/*
 * Creates tweens that drive a Transform's position, rotation or scale. The public functions choose
 * how the value is read and written and pass the rest to a few helpers, which fill a TweenerCore
 * and wrap it in a handle; nothing moves during these calls. Values travel as four-component
 * vectors, and a mask tells which axes a tween drives. Punches and shakes compute their keyframes
 * at creation, jumps come wrapped in a sequence, and the look-at tween stores what its end
 * rotation depends on. A manager scope is held while a core is created and filled.
 */
#include "platform/tween/TransformShortcuts.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/detail/HandleAccess.h"
#include "platform/tween/detail/ShortcutSupport.h"
#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace Tweening {

using detail::FromQuat;
using detail::HandleAccess;
using detail::NewTargetTweener;
using detail::Plugin;
using detail::ToQuat;
using detail::TweenerCore;
using Engine::Transform;
using Scope = detail::TweenManager::Scope;

namespace {

// Bits of a core's mask, one per axis; kXyz is the three combined (1 + 2 + 4 = 7).
constexpr unsigned kX = 0x1;
constexpr unsigned kY = 0x2;
constexpr unsigned kZ = 0x4;
constexpr unsigned kXyz = 0x7;

// One of the accessors that tell a helper which property to drive. The fourth component is
// padding, 0 when read and dropped when written. The lambdas hold a plain pointer, so they do not
// keep the Transform alive.
void Position(TweenerCore* core, Transform* target) {
    core->held = kXyz;
    core->getter = [target] { return glm::vec4(target->position(), 0.0f); };
    core->setter = [target](const glm::vec4& v) { target->set_position(glm::vec3(v)); };
}

// Works relative to the parent, so the object still follows a parent that moves during the tween.
void LocalPosition(TweenerCore* core, Transform* target) {
    core->held = kXyz;
    core->getter = [target] { return glm::vec4(target->localPosition(), 0.0f); };
    core->setter = [target](const glm::vec4& v) { target->set_localPosition(glm::vec3(v)); };
}

// Serves the whole scale family, including punch and shake.
void LocalScale(TweenerCore* core, Transform* target) {
    core->held = kXyz;
    core->getter = [target] { return glm::vec4(target->localScale(), 0.0f); };
    core->setter = [target](const glm::vec4& v) { target->set_localScale(glm::vec3(v)); };
}

void Euler(TweenerCore* core, Transform* target) {
    core->held = kXyz;
    core->getter = [target] { return glm::vec4(target->eulerAngles(), 0.0f); };
    core->setter = [target](const glm::vec4& v) { target->set_eulerAngles(glm::vec3(v)); };
}

// The parent-relative counterpart of Euler, used by DOLocalRotate and by the rotation punch.
void LocalEuler(TweenerCore* core, Transform* target) {
    core->held = kXyz;
    core->getter = [target] { return glm::vec4(target->localEulerAngles(), 0.0f); };
    core->setter = [target](const glm::vec4& v) { target->set_localEulerAngles(glm::vec3(v)); };
}

using Accessor = void (*)(TweenerCore*, Transform*);

// Shared by the move and scale functions. For a single axis the other components of endValue are
// fillers that the mask must exclude: DOMoveY to 5 passes (0, 5, 0) with kY, and with kXyz it
// would also drag x and z to 0.
Tweener Move(const char* name, Transform* target, Accessor accessor, const glm::vec3& endValue, unsigned mask,
             float duration, bool snapping) {
    const Scope  scope;
    TweenerCore* core = NewTargetTweener(target, name, duration);
    accessor(core, target);
    core->mask = mask;
    core->snapping = snapping;
    core->endValue = glm::vec4(endValue, 0.0f);
    return HandleAccess::Make(core);
}

// Returns a sequence around one jump tween, so that the arc and the easing stay separate: the
// inner tween runs evenly and the outer one bends the time it is fed.
Sequence Jump(const char* name, Transform* target, Accessor accessor, const glm::vec3& endValue,
              float jumpPower, int numJumps, float duration, bool snapping) {
    const Scope  scope;
    TweenerCore* core = NewTargetTweener(target, name, duration);
    accessor(core, target);
    core->plugin = Plugin::Jump;
    core->mask = kXyz;
    core->snapping = snapping;
    core->endValue = glm::vec4(endValue, 0.0f);
    core->jumpPower = jumpPower;
    // Zero or a negative count still makes one jump.
    core->numJumps = std::max(1, numJumps);
    // The arc follows the jump's own linear time; the sequence around it carries the ease.
    core->ease = Ease::Linear;
    detail::SequenceCore* sequence = detail::TweenManager::Instance().SpawnSequence();
    // Set explicitly because sequences run linear by default, whereas a plain tween eases
    // out-quad.
    sequence->ease = Ease::OutQuad;
    // The sequence takes on the tween's target, slot and generation, so the outer handle is tied
    // to the same Transform as the tween inside it.
    detail::TweenManager::Instance().SetTarget(sequence, core->target);
    sequence->targetIsObject = true;
    sequence->targetSlot = core->targetSlot;
    sequence->targetGeneration = core->targetGeneration;
    // Placed directly on the core, without the checks of Sequence::Insert: both objects were made
    // just above, so neither has run or has a parent. Starting at 0 makes the sequence as long as
    // the jump.
    sequence->Insert(0.0, core);
    return HandleAccess::Make(sequence);
}

// Stores the angles and the mode as given; how the mode shapes the turn is left to the Euler
// plugin. All three axes are always driven.
Tweener Rotate(const char* name, Transform* target, Accessor accessor, const glm::vec3& endValue,
               float duration, RotateMode mode) {
    const Scope  scope;
    TweenerCore* core = NewTargetTweener(target, name, duration);
    accessor(core, target);
    core->plugin = Plugin::Euler;
    core->mask = kXyz;
    core->rotateMode = mode;
    core->endValue = glm::vec4(endValue, 0.0f);
    return HandleAccess::Make(core);
}

// Keys alternate around the start: the push, then ever smaller swings back past it and forth.
void PunchKeys(std::vector<glm::vec3>& keys, const glm::vec3& punch, float duration, int vibrato,
               float elasticity) {
    // The fraction is cut off: vibrato 10 over 0.55 seconds gives 5. The minimum of 2 leaves at
    // least one key between the two zeros and keeps the division by swings - 1 below from dividing
    // by zero.
    const int   swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    // At 0 the backward keys collapse onto the start, so the value never swings past it; at 1 they
    // are as strong as the fading push allows.
    const float bounce = std::clamp(elasticity, 0.0f, 1.0f);
    keys.clear();
    // Keys are offsets from the start value, so the zeros at both ends make the motion begin and
    // finish where the object was.
    keys.emplace_back(0.0f);
    for (int i = 1; i < swings; ++i) {
        // Falls evenly from 1 towards 0: with 5 swings the sizes are 1, 0.75, 0.5 and 0.25.
        const float size = static_cast<float>(swings - i) / static_cast<float>(swings - 1);
        // Odd keys push, even ones swing back. A punch of 8 with 5 swings and elasticity 0.5 gives
        // 0, 8, -3, 4, -1, 0.
        keys.push_back(i % 2 == 1 ? punch * size : -punch * size * bounce);
    }
    keys.emplace_back(0.0f);
}

// Keys in directions that each turn back from the last by up to `randomness` degrees, scaled per
// axis by the strength, so every key (and every point between two keys) stays within it.
void ShakeKeys(std::vector<glm::vec3>& keys, const glm::vec3& strength, float duration, int vibrato,
               float randomness, bool fadeOut, ShakeRandomnessMode mode) {
    // Same count as in PunchKeys, with the same minimum protecting the fade's division.
    const int   swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    // 180 degrees either way already covers a full turn, so larger values would add nothing. At 0
    // the direction simply reverses each time and the shake stays on one line.
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    keys.clear();
    keys.emplace_back(0.0f);
    glm::vec3 direction = Engine::Random::onUnitSphere();
    // An axis at right angles to both the first direction and up. Turning about it keeps the
    // directions in the vertical plane through the first one.
    glm::vec3 planeAxis = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    // A nearly vertical direction is almost parallel to up, so the cross product has almost no
    // length and normalising it would give a meaningless axis. The x axis is then far from
    // parallel and can take up's place.
    if (glm::dot(planeAxis, planeAxis) < 1e-6f) {
        planeAxis = glm::cross(direction, glm::vec3(1.0f, 0.0f, 0.0f));
    }
    planeAxis = glm::normalize(planeAxis);
    for (int i = 1; i < swings; ++i) {
        // The first key uses the starting direction unchanged; the later ones turn back from the
        // key before.
        if (i > 1) {
            const float     angle = Engine::Random::Range(-spread, spread);
            // Full mode draws a new axis for each key and so leaves the plane; the other mode
            // keeps the one fixed axis.
            const glm::vec3 axis =
                mode == ShakeRandomnessMode::Full ? Engine::Random::onUnitSphere() : planeAxis;
            // Normalised again so that rounding does not build up over many keys; a unit direction
            // is what keeps a key within the strength.
            direction = glm::normalize(Engine::Quaternion::AngleAxis(angle, axis) * -direction);
        }
        // Without the fade the keys stay at full strength and the last step drops straight to
        // zero.
        const float fade = fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings - 1) : 1.0f;
        // Multiplied per axis, so a strength of (2, 0, 0) shakes along x alone.
        keys.push_back(strength * direction * fade);
    }
    keys.emplace_back(0.0f);
}

// Opens no scope of its own and returns with the keyframes still unfilled. The caller must hold a
// scope around this call and fill the keys before letting it go.
Tweener Keyframed(const char* name, Transform* target, Accessor accessor, float duration, bool snapping) {
    TweenerCore* core = NewTargetTweener(target, name, duration);
    accessor(core, target);
    core->plugin = Plugin::Keyframes;
    core->mask = kXyz;
    core->snapping = snapping;
    return HandleAccess::Make(core);
}

}  // namespace

Tweener DOMove(Transform* target, const glm::vec3& endValue, float duration, bool snapping) {
    return Move("DOMove", target, &Position, endValue, kXyz, duration, snapping);
}
Tweener DOMoveX(Transform* target, float endValue, float duration, bool snapping) {
    return Move("DOMoveX", target, &Position, glm::vec3(endValue, 0, 0), kX, duration, snapping);
}
Tweener DOMoveY(Transform* target, float endValue, float duration, bool snapping) {
    return Move("DOMoveY", target, &Position, glm::vec3(0, endValue, 0), kY, duration, snapping);
}
Tweener DOMoveZ(Transform* target, float endValue, float duration, bool snapping) {
    return Move("DOMoveZ", target, &Position, glm::vec3(0, 0, endValue), kZ, duration, snapping);
}
// The end value is in the parent's space, unlike in DOMove, where it is a world position.
Tweener DOLocalMove(Transform* target, const glm::vec3& endValue, float duration, bool snapping) {
    return Move("DOLocalMove", target, &LocalPosition, endValue, kXyz, duration, snapping);
}
Tweener DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping) {
    return Move("DOLocalMoveX", target, &LocalPosition, glm::vec3(endValue, 0, 0), kX, duration, snapping);
}
Tweener DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping) {
    return Move("DOLocalMoveY", target, &LocalPosition, glm::vec3(0, endValue, 0), kY, duration, snapping);
}
Tweener DOLocalMoveZ(Transform* target, float endValue, float duration, bool snapping) {
    return Move("DOLocalMoveZ", target, &LocalPosition, glm::vec3(0, 0, endValue), kZ, duration, snapping);
}

// Both jump functions differ just in the accessor: world position here, parent-relative position
// in DOLocalJump.
Sequence DOJump(Transform* target, const glm::vec3& endValue, float jumpPower, int numJumps, float duration,
                bool snapping) {
    return Jump("DOJump", target, &Position, endValue, jumpPower, numJumps, duration, snapping);
}
Sequence DOLocalJump(Transform* target, const glm::vec3& endValue, float jumpPower, int numJumps,
                     float duration, bool snapping) {
    return Jump("DOLocalJump", target, &LocalPosition, endValue, jumpPower, numJumps, duration, snapping);
}

Tweener DORotate(Transform* target, const glm::vec3& endValue, float duration, RotateMode mode) {
    return Rotate("DORotate", target, &Euler, endValue, duration, mode);
}
Tweener DOLocalRotate(Transform* target, const glm::vec3& endValue, float duration, RotateMode mode) {
    return Rotate("DOLocalRotate", target, &LocalEuler, endValue, duration, mode);
}
// Stores the point, the up vector and the axis limit instead of a finished end value, together
// with the Transform to look from, because the end rotation depends on where that Transform
// stands.
Tweener DOLookAt(Transform* target, const glm::vec3& towards, float duration, AxisConstraint axisConstraint,
                 const glm::vec3& up) {
    const Scope  scope;
    TweenerCore* core = NewTargetTweener(target, "DOLookAt", duration);
    // Reads and writes the rotation as a quaternion, which uses all four components, so neither
    // the Euler accessors nor an axis mask fits here.
    core->getter = [target] { return FromQuat(target->rotation()); };
    core->setter = [target](const glm::vec4& v) { target->set_rotation(ToQuat(v)); };
    core->plugin = Plugin::Rotation;
    core->lookAt = true;
    core->lookFrom = target;
    core->lookTowards = towards;
    core->lookUp = up;
    core->lookAxis = axisConstraint;
    return HandleAccess::Make(core);
}

Tweener DOScale(Transform* target, const glm::vec3& endValue, float duration) {
    return Move("DOScale", target, &LocalScale, endValue, kXyz, duration, false);
}
// Uniform scale: 2 becomes (2, 2, 2).
Tweener DOScale(Transform* target, float endValue, float duration) {
    return Move("DOScale", target, &LocalScale, glm::vec3(endValue), kXyz, duration, false);
}
Tweener DOScaleX(Transform* target, float endValue, float duration) {
    return Move("DOScaleX", target, &LocalScale, glm::vec3(endValue, 0, 0), kX, duration, false);
}
Tweener DOScaleY(Transform* target, float endValue, float duration) {
    return Move("DOScaleY", target, &LocalScale, glm::vec3(0, endValue, 0), kY, duration, false);
}
Tweener DOScaleZ(Transform* target, float endValue, float duration) {
    return Move("DOScaleZ", target, &LocalScale, glm::vec3(0, 0, endValue), kZ, duration, false);
}

// Punches the parent-relative position, so punch is an offset in the parent's space.
Tweener DOPunchPosition(Transform* target, const glm::vec3& punch, float duration, int vibrato,
                        float elasticity, bool snapping) {
    const Scope   scope;
    const Tweener tween = Keyframed("DOPunchPosition", target, &LocalPosition, duration, snapping);
    // The cast holds because Keyframed has just created this core as a TweenerCore. The scope
    // above covers both the creation and the filling of the keys.
    PunchKeys(static_cast<TweenerCore*>(HandleAccess::Core(tween))->keyframes, punch, duration, vibrato,
              elasticity);
    return tween;
}
Tweener DOPunchScale(Transform* target, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity) {
    const Scope   scope;
    const Tweener tween = Keyframed("DOPunchScale", target, &LocalScale, duration, false);
    PunchKeys(static_cast<TweenerCore*>(HandleAccess::Core(tween))->keyframes, punch, duration, vibrato,
              elasticity);
    return tween;
}
// Here punch is an offset in Euler angles. The keys go through the keyframe plugin and not the
// Euler one that Rotate uses, so no RotateMode applies.
Tweener DOPunchRotation(Transform* target, const glm::vec3& punch, float duration, int vibrato,
                        float elasticity) {
    const Scope   scope;
    const Tweener tween = Keyframed("DOPunchRotation", target, &LocalEuler, duration, false);
    PunchKeys(static_cast<TweenerCore*>(HandleAccess::Core(tween))->keyframes, punch, duration, vibrato,
              elasticity);
    return tween;
}

// Spreads one strength over the three axes: 0.5 allows up to 0.5 either way on each.
Tweener DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                        bool snapping, bool fadeOut, ShakeRandomnessMode randomnessMode) {
    return DOShakePosition(target, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut,
                           randomnessMode);
}
Tweener DOShakePosition(Transform* target, float duration, const glm::vec3& strength, int vibrato,
                        float randomness, bool snapping, bool fadeOut, ShakeRandomnessMode randomnessMode) {
    const Scope   scope;
    const Tweener tween = Keyframed("DOShakePosition", target, &LocalPosition, duration, snapping);
    // The random directions are drawn here, at creation, so two calls with the same arguments give
    // different shakes.
    ShakeKeys(static_cast<TweenerCore*>(HandleAccess::Core(tween))->keyframes, strength, duration, vibrato,
              randomness, fadeOut, randomnessMode);
    return tween;
}
Tweener DOShakeScale(Transform* target, float duration, float strength, int vibrato, float randomness,
                     bool fadeOut, ShakeRandomnessMode randomnessMode) {
    return DOShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut, randomnessMode);
}
// Strength is an offset from the current scale, not a factor: 0.1 on an object of scale 2 stays
// between 1.9 and 2.1.
Tweener DOShakeScale(Transform* target, float duration, const glm::vec3& strength, int vibrato,
                     float randomness, bool fadeOut, ShakeRandomnessMode randomnessMode) {
    const Scope   scope;
    const Tweener tween = Keyframed("DOShakeScale", target, &LocalScale, duration, false);
    ShakeKeys(static_cast<TweenerCore*>(HandleAccess::Core(tween))->keyframes, strength, duration, vibrato,
              randomness, fadeOut, randomnessMode);
    return tween;
}

namespace {

// Where both DOPath overloads meet. Waypoints are world positions, since the tween drives the
// Position accessor.
Tweener PathTween(Transform* target, const glm::vec3* points, size_t count, float duration, PathType pathType,
                  int resolution) {
    const Scope  scope;
    TweenerCore* core = NewTargetTweener(target, "DOPath", duration);
    Position(core, target);
    core->plugin = Plugin::Path;
    core->mask = kXyz;
    // Copied into the core, so the caller's points need to live just until this returns. A count
    // of 0 leaves the list empty.
    core->waypoints.assign(points, points + count);
    core->pathType = pathType;
    // Zero or a negative resolution is raised to 1.
    core->resolution = std::max(1, resolution);
    return HandleAccess::Make(core);
}

}  // namespace

Tweener DOPath(Transform* target, std::vector<glm::vec3> path, float duration, PathType pathType, PathMode,
               int resolution) {
    return PathTween(target, path.data(), path.size(), duration, pathType, resolution);
}

// Lets a braced list of points be passed without building a vector first; the list's storage lasts
// through the call, which is long enough for the copy in PathTween.
Tweener DOPath(Transform* target, std::initializer_list<glm::vec3> path, float duration, PathType pathType,
               PathMode, int resolution) {
    return PathTween(target, path.begin(), path.size(), duration, pathType, resolution);
}

}  // namespace Tweening

/*
 * Works out a tween's value for a loop and position and writes it through the setter. Startup
 * reads the getter once and prepares what the plugin needs: a change, an end rotation or a sampled
 * path. Evaluate then rebuilds the value from that stored start on each call, so steps do not add
 * up errors and can go either way. Both the getter and the setter must be set before this runs.
 */
#include "platform/tween/detail/TweenerCore.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Transform.h"
#include "platform/tween/detail/ShortcutSupport.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tweening::detail {
namespace {

// The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 only shape how it bends in between.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void TweenerCore::ResetForReuse() {
    TweenCore::ResetForReuse();
    plugin = Plugin::Values;
    mask = kAllComponents;
    held = kAllComponents;
    snapping = false;
    rotateMode = RotateMode::Fast;
    endValue = glm::vec4(0.0f);
    getter = nullptr;
    setter = nullptr;
    jumpPower = 0.0f;
    numJumps = 1;
    // The vectors keep their storage for the next punch, shake or path.
    keyframes.clear();
    waypoints.clear();
    pathType = PathType::Linear;
    resolution = 10;
    lookFrom = nullptr;
    lookAt = false;
    lookTowards = glm::vec3(0.0f);
    lookUp = glm::vec3(0.0f, 1.0f, 0.0f);
    lookAxis = AxisConstraint::None;
    _start = glm::vec4(0.0f);
    _change = glm::vec4(0.0f);
    _endRotation = glm::vec4(0.0f);
    _samples.clear();
    _distances.clear();
}

void TweenerCore::Startup() {
    _start = getter();
    switch (plugin) {
    case Plugin::Values:
    case Plugin::Jump: {
        // From a start of 2 with an end value of 3, a relative tween changes by 3 and ends at 5;
        // otherwise it changes by 1 and ends at 3.
        const glm::vec4 end = relative ? _start + endValue : endValue;
        _change = end - _start;
        break;
    }
    case Plugin::Euler: {
        const glm::vec4 end = relative ? _start + endValue : endValue;
        _change = end - _start;
        if (rotateMode == RotateMode::Fast) {
            for (int axis = 0; axis < 3; ++axis) {
                // Only Fast replaces the plain difference; the other modes keep it, so 0 to 720
                // stays two full turns.
                _change[axis] = Engine::Mathf::DeltaAngle(_start[axis], end[axis]);
            }
        }
        break;
    }
    case Plugin::Rotation: {
        glm::quat end = ToQuat(endValue);
        if (lookAt) {
            glm::vec3 direction = lookTowards - lookFrom->position();
            // A constrained turn keeps to the plane across its axis.
            if (lookAxis == AxisConstraint::X) {
                direction.x = 0.0f;
            } else if (lookAxis == AxisConstraint::Y) {
                direction.y = 0.0f;
            } else if (lookAxis == AxisConstraint::Z) {
                direction.z = 0.0f;
            }
            // A zero direction has no heading, as when a Y constraint flattens (0, 3, 0); the
            // tween then stays at its start rotation.
            end = glm::dot(direction, direction) > 0.0f ? Engine::Quaternion::LookRotation(direction, lookUp)
                                                        : ToQuat(_start);
        }
        _endRotation = FromQuat(end);
        _change = glm::vec4(0.0f);
        break;
    }
    case Plugin::Keyframes:
        _change = glm::vec4(0.0f);
        break;
    case Plugin::Path:
        _change = glm::vec4(0.0f);
        BuildPath();
        break;
    }
}

void TweenerCore::BuildPath() {
    // The path starts where the target stands; the samples keep their storage between uses.
    const size_t count = waypoints.size() + 1;
    const auto   point = [this](size_t i) { return i == 0 ? glm::vec3(_start) : waypoints[i - 1]; };
    _samples.clear();
    if (pathType == PathType::Linear || count < 2) {
        for (size_t i = 0; i < count; ++i) {
            _samples.push_back(point(i));
        }
    } else {
        const int    steps = std::max(1, resolution);
        const size_t last = count - 1;
        for (size_t i = 0; i < last; ++i) {
            // The ends get mirrored control points, so the curve leaves the first point and
            // reaches the last one heading along their segments.
            const glm::vec3 p0 = i == 0 ? 2.0f * point(0) - point(1) : point(i - 1);
            const glm::vec3 p3 = i + 1 == last ? 2.0f * point(last) - point(last - 1) : point(i + 2);
            // Stops short of t = 1 because the next segment begins with that point. Two waypoints
            // at resolution 10 give 2 * 10 + 1 = 21 samples.
            for (int step = 0; step < steps; ++step) {
                const float t = static_cast<float>(step) / static_cast<float>(steps);
                _samples.push_back(CatmullRom(p0, point(i), point(i + 1), p3, t));
            }
        }
        _samples.push_back(point(last));
    }
    // Holds the running length up to each sample. It never falls, which the binary search in
    // PathPoint relies on.
    _distances.assign(_samples.size(), 0.0f);
    for (size_t i = 1; i < _samples.size(); ++i) {
        _distances[i] = _distances[i - 1] + glm::length(_samples[i] - _samples[i - 1]);
    }
}

// Progress counts length, not samples, so uneven spacing does not change the speed. With distances
// 0, 2 and 10, progress 0.6 gives `at` 6, index 2 and t = (6 - 2) / 8 = 0.5.
glm::vec4 TweenerCore::PathPoint(float progress) const {
    if (_samples.empty()) {
        return _start;
    }
    const float total = _distances.back();
    if (_samples.size() == 1 || total <= 0.0f) {
        return glm::vec4(_samples.back(), 0.0f);
    }
    const float at = std::clamp(progress, 0.0f, 1.0f) * total;
    // The first sample at or past the distance; the point lies on the segment before it.
    const auto   it = std::lower_bound(_distances.begin(), _distances.end(), at);
    // At distance 0 the search returns sample 0, which has no segment before it, hence the lower
    // bound of 1.
    const size_t index =
        std::clamp<size_t>(static_cast<size_t>(it - _distances.begin()), 1, _samples.size() - 1);
    const float length = _distances[index] - _distances[index - 1];
    const float t = length > 0.0f ? (at - _distances[index - 1]) / length : 1.0f;
    return glm::vec4(glm::mix(_samples[index - 1], _samples[index], t), 0.0f);
}

void TweenerCore::Apply(int64_t, double, int64_t toLoop, double toPosition, bool) {
    Evaluate(toLoop, toPosition);
}

void TweenerCore::ApplyStart() {
    // Rewinds come from calls and sequences, not from a step that checked the target first.
    if (TargetAlive()) {
        Evaluate(0, 0.0);
    }
}

void TweenerCore::Evaluate(int64_t loop, double position) {
    double progress = duration > 0.0f ? position / duration : 1.0;
    // Flipped before easing, so the way back of a yoyo retraces the same curve: progress 0.25 in
    // loop 1 is eased as 0.75.
    if (!IsForwardLoop(loop)) {
        progress = 1.0 - progress;
    }
    const float eased = EvaluateEase(ease, static_cast<float>(progress));
    // Jump arcs and keyframes use this copy, since an eased value below 0 could not be turned into
    // a keyframe index.
    const float clamped = std::clamp(eased, 0.0f, 1.0f);
    // Each finished loop adds one whole change: from 0 with a change of 5, eased 0.5 in loop 2
    // gives 5 * 2.5 = 12.5.
    const float loopsDone = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

    glm::vec4 value{0.0f};
    switch (plugin) {
    case Plugin::Values:
    case Plugin::Euler:
        value = _start + _change * (loopsDone + eased);
        break;
    case Plugin::Rotation:
        value = FromQuat(Engine::Quaternion::SlerpUnclamped(ToQuat(_start), ToQuat(_endRotation), eased));
        break;
    case Plugin::Jump: {
        value = _start + _change * (loopsDone + eased);
        // With two jumps of power 2, a quarter of the way gives inArc 0.5 and the full height, 2 *
        // 4 * 0.25 = 2. At the end `arcs` is whole, so the height is 0 and the jump lands on its
        // end value.
        const float arcs = clamped * static_cast<float>(numJumps);
        const float inArc = arcs - std::floor(arcs);
        value.y += jumpPower * 4.0f * inArc * (1.0f - inArc);
        break;
    }
    case Plugin::Keyframes: {
        glm::vec3 offset{0.0f};
        if (keyframes.size() >= 2) {
            const size_t segments = keyframes.size() - 1;
            const float  at = clamped * static_cast<float>(segments);
            // With five keyframes, 0.625 gives `at` 2.5, halfway between keyframes 2 and 3. At 1
            // the index would be 4, so it is held at 3 with weight 1, which is the last keyframe.
            const size_t index = std::min(static_cast<size_t>(at), segments - 1);
            offset = glm::mix(keyframes[index], keyframes[index + 1], at - static_cast<float>(index));
        }
        value = _start + glm::vec4(offset, 0.0f);
        break;
    }
    case Plugin::Path:
        value = PathPoint(eased);
        break;
    }

    // Rounding comes before the merge below and skips unmasked components, so values that belong
    // to other tweens are not rounded here.
    if (snapping) {
        for (int c = 0; c < 4; ++c) {
            if ((mask & (1u << c)) != 0) {
                value[c] = Engine::Mathf::Round(value[c]);
            }
        }
    }
    if ((held & ~mask) != 0) {
        // Only some components are this tween's: the others keep whatever they hold now, so two
        // tweens of different axes of one property run side by side. Those the setter ignores are
        // not read (a position's getter, say, would work out the world matrix for nothing).
        const glm::vec4 current = getter();
        for (int c = 0; c < 4; ++c) {
            if ((mask & (1u << c)) == 0) {
                value[c] = current[c];
            }
        }
    }
    setter(value);
}

}  // namespace Tweening::detail

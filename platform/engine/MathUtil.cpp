/*
 * Scalar, vector and quaternion arithmetic on glm types, with angles taken and returned in
 * degrees. The 2D and 3D vector calls share templates, so a change to one of those reaches both
 * sizes. No state is kept between calls: SmoothDamp's velocity lives with the caller, who passes
 * the same variable in on each step. Inputs that have no direction, such as vectors of almost no
 * length, mostly get a fixed answer (zero, identity or the input itself) before a division could
 * turn them into NaN. Quaternion blends first pick the sign that gives the shorter turn.
 */
#include "platform/engine/MathUtil.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace Engine {
namespace {

// Floats convert to double exactly, so the fraction below is exact and ties are real ties.
double RoundHalfToEven(double value) {
    // Ties go to the even neighbour: 2.5 has floor 2, which is even, and gives 2; 3.5 gives 4;
    // -2.5 has floor -3, which is odd, and gives -2. NaN fails the comparisons below and comes out
    // as NaN.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5) {
        return floor;
    }
    if (fraction > 0.5) {
        return floor + 1.0;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// A plain cast of an out-of-range float is undefined in C++; the engine saturates.
int SaturatingToInt(double value) {
    // NaN has to be caught first, since it would fail both range checks and reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // The limits are compared as doubles because a double holds them exactly, while a float would
    // round the upper one up to 2147483648.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

template <int N>
using Vec = glm::vec<N, float, glm::defaultp>;

template <int N>
Vec<N> NormalizeOrZero(const Vec<N>& v) {
    // The test is written so that a NaN length also fails it and yields zero.
    const float magnitude = glm::length(v);
    return magnitude > Vector3::kEpsilon ? v / magnitude : Vec<N>(0.0f);
}

template <int N>
Vec<N> MoveTowardsImpl(const Vec<N>& current, const Vec<N>& target, float maxDistanceDelta) {
    const Vec<N> toTarget = target - current;
    const float  distanceSquared = glm::dot(toTarget, toTarget);
    // Equal points return here because the step below divides by the distance. A negative
    // maxDistanceDelta never snaps to the target, so it moves away from it. Going from (0, 0) to
    // (3, 4) by 1 covers a fifth of the distance and gives (0.6, 0.8).
    if (distanceSquared == 0.0f ||
        (maxDistanceDelta >= 0.0f && distanceSquared <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(distanceSquared) * maxDistanceDelta;
}

// The scalar SmoothDamp's spring along the vector between current and target; the speed limit
// applies to the vector's length.
template <int N>
Vec<N> SmoothDampImpl(const Vec<N>& current, Vec<N> target, Vec<N>& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float  omega = 2.0f / smoothTime;
    const float  x = omega * deltaTime;
    const float  decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec<N>       change = current - target;
    const Vec<N> originalTarget = target;
    // The speed limit works by shortening the spring's stretch: a gap longer than maxSpeed *
    // smoothTime is cut to that length, keeping its direction.
    const float  maxChange = maxSpeed * smoothTime;
    const float  changeSquared = glm::dot(change, change);
    if (changeSquared > maxChange * maxChange) {
        change = change / std::sqrt(changeSquared) * maxChange;
    }
    target = current - change;
    const Vec<N> temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vec<N> output = target + (change + temp) * decay;
    // A positive dot product means the output lies past the target, seen from current.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        // It would have overshot: stop at the target, at rest.
        output = originalTarget;
        currentVelocity = Vec<N>(0.0f);
    }
    return output;
}

template <int N>
float AngleImpl(const Vec<N>& from, const Vec<N>& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A vector of almost no length has no direction; the angle counts as 0 instead of dividing by
    // nearly zero.
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

template <int N>
Vec<N> ClampMagnitudeImpl(const Vec<N>& v, float maxLength) {
    const float magnitudeSquared = glm::dot(v, v);
    // Squared lengths are compared so the root is taken only when the vector gets shortened. A
    // zero vector never passes this test, so the division is never by zero.
    if (magnitudeSquared > maxLength * maxLength) {
        return v / std::sqrt(magnitudeSquared) * maxLength;
    }
    return v;
}

// An angle in degrees wrapped into [0, 360), never -0 and never 360 after rounding to float.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330.
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    const float result = static_cast<float>(wrapped);
    // A tiny negative angle becomes just under 360 as a double and can round to 360 as a float,
    // hence the first test. The second turns -0 into 0.
    return result >= 360.0f || result == 0.0f ? 0.0f : result;
}

// q or its negation, whichever lies closer to `reference`: both name the same rotation, and an
// interpolation between the two must take the shorter way round.
glm::quat Aligned(const glm::quat& reference, const glm::quat& q) {
    return glm::dot(reference, q) < 0.0f ? -q : q;
}

}  // namespace

// NaN fails both comparisons and is returned unchanged.
float Mathf::Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Mathf::Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Round(float f) {
    return static_cast<float>(RoundHalfToEven(f));
}
int Mathf::RoundToInt(float f) {
    return SaturatingToInt(RoundHalfToEven(f));
}
int Mathf::FloorToInt(float f) {
    return SaturatingToInt(std::floor(static_cast<double>(f)));
}
int Mathf::CeilToInt(float f) {
    return SaturatingToInt(std::ceil(static_cast<double>(f)));
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

// The ends may come in either order: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal
// ends give 0 instead of a division by zero.
float Mathf::InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Within reach it returns target itself, so repeated steps end exactly there and not on a rounded
// sum. A negative maxDelta moves away from the target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

// currentVelocity is read and rewritten, so the caller must keep it between steps. With current 0,
// target 10, velocity 0, smoothTime 1, deltaTime 0.5 and a maxSpeed that does not bind, omega is
// 2, x is 1 and decay about 0.368; the result is about 2.63 and the velocity about 7.37. A
// deltaTime of 0 leaves decay at 1 and the velocity unchanged.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A critically damped spring integrated with an approximation of exp(-omega * dt).
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // It would have overshot (or is already there): stop at the target, at rest.
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

// The tolerance grows with the larger operand, about 0.001 for values near 1000, and stops
// shrinking near zero at eight times Epsilon.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Using floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding that lands just outside the range. length must not be zero, as the result would be NaN.
float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a sawtooth of twice the length into a triangle: t = 7 with length 5 stays 7 after Repeat,
// then gives 5 - |7 - 5| = 3.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The signed shorter turn, above -180 and up to 180. From 350 to 10 the difference -340 repeats to
// 20; from 10 to 350 it is 340, which becomes -20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Aims at current + delta and not at target, so the move takes the shorter way: from 350
    // towards 10 by 5 gives 355, where the plain numbers would lead down to 345.
    return MoveTowards(current, current + delta, maxDelta);
}

float Vector3::Magnitude(const glm::vec3& v) {
    return glm::length(v);
}
float Vector3::SqrMagnitude(const glm::vec3& v) {
    return glm::dot(v, v);
}
float Vector3::Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}
float Vector3::Dot(const glm::vec3& a, const glm::vec3& b) {
    return glm::dot(a, b);
}
glm::vec3 Vector3::Cross(const glm::vec3& a, const glm::vec3& b) {
    return glm::cross(a, b);
}
glm::vec3 Vector3::Normalize(const glm::vec3& v) {
    return NormalizeOrZero<3>(v);
}
glm::vec3 Vector3::Min(const glm::vec3& a, const glm::vec3& b) {
    return glm::min(a, b);
}
glm::vec3 Vector3::Max(const glm::vec3& a, const glm::vec3& b) {
    return glm::max(a, b);
}

glm::vec3 Vector3::Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
glm::vec3 Vector3::LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

glm::vec3 Vector3::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    return MoveTowardsImpl<3>(current, target, maxDistanceDelta);
}

glm::vec3 Vector3::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampImpl<3>(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Vector3::Angle(const glm::vec3& from, const glm::vec3& to) {
    return AngleImpl<3>(from, to);
}

// The sign tells on which side of the axis the turn lies, so the axis need not have unit length.
// From +X to +Y about +Z the cross product points along +Z and the angle is +90.
float Vector3::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Vector3::ClampMagnitude(const glm::vec3& v, float maxLength) {
    return ClampMagnitudeImpl<3>(v, maxLength);
}

// Dividing by the squared length lets onNormal have any length; one too short to give a direction
// projects to zero.
glm::vec3 Vector3::Project(const glm::vec3& v, const glm::vec3& onNormal) {
    const float normalSquared = glm::dot(onNormal, onNormal);
    if (normalSquared < Mathf::Epsilon) {
        return zero;
    }
    return onNormal * (glm::dot(v, onNormal) / normalSquared);
}

glm::vec3 Vector3::ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    const float normalSquared = glm::dot(planeNormal, planeNormal);
    // Without a usable normal there is no plane to flatten onto, so v is returned as it came.
    if (normalSquared < Mathf::Epsilon) {
        return v;
    }
    return v - planeNormal * (glm::dot(v, planeNormal) / normalSquared);
}

// normal must have unit length, as nothing here normalizes it. Direction (1, -1, 0) on normal (0,
// 1, 0) has a dot product of -1 and gives (1, 1, 0).
glm::vec3 Vector3::Reflect(const glm::vec3& direction, const glm::vec3& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

// Direction and length are blended separately: the direction turns at an even rate while the
// length runs linearly. Halfway from (2, 0, 0) to (0, 4, 0) the direction is at 45 degrees and the
// length 3, about (2.12, 2.12, 0).
glm::vec3 Vector3::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Mathf::Clamp01(t);
    const float fromLength = glm::length(a);
    const float toLength = glm::length(b);
    // With no direction to turn from or to, a straight blend is the fallback.
    if (fromLength < kEpsilon || toLength < kEpsilon) {
        return LerpUnclamped(a, b, t);
    }
    const glm::vec3 from = a / fromLength;
    const glm::vec3 to = b / toLength;
    const float     cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float     length = fromLength + (toLength - fromLength) * t;
    // For nearly parallel vectors `side` would be a tiny difference full of rounding error; a
    // normalized straight blend is close enough to the arc.
    if (cosine > 0.9995f) {
        return NormalizeOrZero<3>(from + (to - from) * t) * length;
    }
    // The unit vector perpendicular to `from` in the plane of the turn; for opposite vectors any
    // perpendicular will do, so take one that is stable for the given `from`.
    glm::vec3 side = to - from * cosine;
    if (glm::dot(side, side) < 1e-12f) {
        // Crossing with X fails when `from` lies along X, so Y takes over once |from.x| reaches
        // 0.9.
        side = glm::cross(from, std::fabs(from.x) < 0.9f ? right : up);
    }
    side = glm::normalize(side);
    const float angle = std::acos(cosine) * t;
    // `from` and `side` are perpendicular unit vectors, so this sum has unit length before it is
    // scaled.
    return (from * std::cos(angle) + side * std::sin(angle)) * length;
}

float Vector2::Magnitude(const glm::vec2& v) {
    return glm::length(v);
}
float Vector2::SqrMagnitude(const glm::vec2& v) {
    return glm::dot(v, v);
}
float Vector2::Distance(const glm::vec2& a, const glm::vec2& b) {
    return glm::length(a - b);
}
float Vector2::Dot(const glm::vec2& a, const glm::vec2& b) {
    return glm::dot(a, b);
}
glm::vec2 Vector2::Normalize(const glm::vec2& v) {
    return NormalizeOrZero<2>(v);
}
glm::vec2 Vector2::Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
glm::vec2 Vector2::LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}

glm::vec2 Vector2::MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta) {
    return MoveTowardsImpl<2>(current, target, maxDistanceDelta);
}

glm::vec2 Vector2::SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampImpl<2>(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Vector2::Angle(const glm::vec2& from, const glm::vec2& to) {
    return AngleImpl<2>(from, to);
}

// The sign is that of the cross product's z component: from (1, 0) to (0, 1) it is 1, giving +90.
float Vector2::SignedAngle(const glm::vec2& from, const glm::vec2& to) {
    const float angle = Angle(from, to);
    return from.x * to.y - from.y * to.x < 0.0f ? -angle : angle;
}

glm::vec2 Vector2::ClampMagnitude(const glm::vec2& v, float maxLength) {
    return ClampMagnitudeImpl<2>(v, maxLength);
}

glm::quat Quaternion::Euler(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(x * Mathf::Deg2Rad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(y * Mathf::Deg2Rad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(z * Mathf::Deg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
    // Applied to a vector, this turns about Z first, then X, then Y. eulerAngles reads back the
    // same order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Quaternion::eulerAngles(const glm::quat& q) {
    // Read back from the rotation matrix R = Ry * Rx * Rz, in double so the poles stay accurate:
    //   R[1][2] = -sin x,  R[0][2] = sin y cos x,  R[2][2] = cos y cos x,
    //   R[1][0] = cos x sin z,  R[1][1] = cos x cos z   (R[row][col]).
    const double length = std::sqrt(static_cast<double>(glm::dot(q, q)));
    if (length == 0.0) {
        return glm::vec3(0.0f);
    }
    // The matrix conversion assumes a unit quaternion, so q is scaled first. The constructor takes
    // w before x, y and z.
    const glm::dquat unit(q.w / length, q.x / length, q.y / length, q.z / length);
    const glm::dmat3 m = glm::mat3_cast(unit);  // m[col][row]
    const double     r12 = m[2][1];
    const double     r10 = m[0][1];
    const double     r11 = m[1][1];
    // Being a root, cosX is never negative, so x is read within -90 to 90 before wrapping. Angles
    // may therefore come back in another form of the same rotation: (120, 0, 0) reads as about
    // (60, 180, 180).
    const double     cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double     x = std::atan2(-r12, cosX);
    double           y;
    double           z;
    // The four matrix entries used in this branch all carry the factor cos x, so near a pole they
    // shrink to rounding noise.
    if (cosX > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(r10, r11);
    } else {
        // At a pole only y - z (or y + z) is defined; put it all in y: with z = 0,
        // R[0][0] = cos y and R[2][0] = -sin y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
    return glm::vec3(WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg));
}

// The axis may have any length above kEpsilon, as it is normalized here; a shorter one gives no
// rotation.
glm::quat Quaternion::AngleAxis(float angle, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length < Vector3::kEpsilon) {
        return identity;
    }
    return glm::angleAxis(angle * Mathf::Deg2Rad, axis / length);
}

float Quaternion::Dot(const glm::quat& a, const glm::quat& b) {
    return glm::dot(a, b);
}

// The dot product is the cosine of half the angle between unit quaternions, hence the doubling.
// fabs treats q and -q as the same rotation, which keeps the result within 0 to 180, and the cap
// at 1 keeps acos from returning NaN. The cut-off below corresponds to about 0.16 degrees.
float Quaternion::Angle(const glm::quat& a, const glm::quat& b) {
    const float cosine = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // The engine reads rotations this close as equal.
    return cosine > 1.0f - 0.000001f ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

glm::quat Quaternion::LookRotation(const glm::vec3& forward, const glm::vec3& upwards) {
    const float forwardLength = glm::length(forward);
    if (forwardLength < Vector3::kEpsilon) {
        return identity;
    }
    const glm::vec3 f = forward / forwardLength;
    glm::vec3       r = glm::cross(upwards, f);
    const float     rightLength = glm::length(r);
    // upwards is zero or parallel to forward, so it cannot fix the roll; the shortest turn from +Z
    // is used instead.
    if (rightLength < Vector3::kEpsilon) {
        return FromToRotation(Vector3::forward, f);
    }
    r /= rightLength;
    // f and r are perpendicular unit vectors, so u needs no normalizing. It is upwards with its
    // part along f removed, at unit length.
    const glm::vec3 u = glm::cross(f, r);
    // The basis' columns are where +X, +Y and +Z go.
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Quaternion::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 f = Vector3::Normalize(from);
    const glm::vec3 t = Vector3::Normalize(to);
    if (f == Vector3::zero || t == Vector3::zero) {
        return identity;
    }
    const float cosine = glm::dot(f, t);
    if (cosine >= 1.0f - 1e-6f) {
        return identity;
    }
    // For opposite directions s below would approach zero and the cross product has no usable
    // direction, so this makes a half turn about some axis perpendicular to f.
    if (cosine <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(Vector3::right, f);
        // f lies almost along X, so its cross product with X vanishes; Y serves instead.
        if (glm::dot(axis, axis) < 1e-6f) {
            axis = glm::cross(Vector3::up, f);
        }
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    // Half-way quaternion: w = cos(a/2), v = axis sin(a/2), from |f x t| = sin a and 1 + f.t = 2cos^2(a/2).
    const float     s = std::sqrt((1.0f + cosine) * 2.0f);
    const glm::vec3 c = glm::cross(f, t) / s;
    return glm::normalize(glm::quat(s * 0.5f, c.x, c.y, c.z));
}

glm::quat Quaternion::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// A t outside 0 to 1 carries the turn on past either end. Both inputs are expected to have unit
// length, as acos is taken of their dot product.
glm::quat Quaternion::SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat target = Aligned(a, b);
    const float     cosine = std::min(glm::dot(a, target), 1.0f);
    // Near-equal rotations make sine approach zero, so they are blended straight and normalized.
    // After Aligned the cosine is not negative, so the angle stays within 90 degrees and sine has
    // no second zero to guard against.
    if (cosine > 0.9995f) {
        return glm::normalize(a + (target - a) * t);
    }
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return glm::normalize(a * (std::sin((1.0f - t) * angle) / sine) + target * (std::sin(t * angle) / sine));
}

glm::quat Quaternion::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Mathf::Clamp01(t);
    const glm::quat target = Aligned(a, b);
    // The weighted sum is shorter than a unit quaternion between the ends, so it must be
    // normalized. Unlike Slerp, the turn does not run at an even rate over t.
    return glm::normalize(a * (1.0f - t) + target * t);
}

glm::quat Quaternion::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle reports 0 for nearly equal rotations too; this lands exactly on `to` and avoids
    // dividing by zero.
    if (angle == 0.0f) {
        return to;
    }
    // The step becomes a share of the whole turn: 30 degrees of a 90 degree gap is t = 1/3. The
    // cap at 1 stops it at `to`, while a negative step turns away from it.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

// glm divides the conjugate by the squared length, so q need not have unit length, but it must not
// be zero.
glm::quat Quaternion::Inverse(const glm::quat& q) {
    return glm::inverse(q);
}
glm::quat Quaternion::Normalize(const glm::quat& q) {
    return glm::normalize(q);
}

}  // namespace Engine

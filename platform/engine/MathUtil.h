#pragma once

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The engine's scalar math, in floats, with the engine's conventions (clamped Lerp, Round half to even,
// Sign(0) == 1, angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    // The smallest positive float (a denormal), as the engine's Epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;

    static float Abs(float f) { return std::fabs(f); }
    // The most negative int has no positive counterpart and comes back as itself (no overflow trap).
    static int Abs(int value) {
        return static_cast<int>(value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value));
    }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int   Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int   Max(int a, int b) { return a > b ? a : b; }
    static float Clamp(float value, float min, float max);
    static int   Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    // Half to even: Round(0.5) == 0, Round(1.5) == 2, Round(2.5) == 2, Round(-0.5) == -0.
    static float Round(float f);
    // The conversions to int saturate at the int range and give 0 for NaN.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // t is clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Moves towards target by at most maxDelta, never past it (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // The engine's critically damped spring towards target; currentVelocity is carried between calls.
    // It never overshoots the target.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // True when a and b differ by less than a relative millionth (or a few denormals near zero).
    static bool Approximately(float a, float b);
    // Wraps t into [0, length).
    static float Repeat(float t, float length);
    // Goes back and forth between 0 and length.
    static float PingPong(float t, float length);
    // The shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Lerp along the shortest way round; t clamped.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
};

// The engine's Vector3 statics over glm::vec3: left-handed, +Y up, +Z forward, +X right.
struct Vector3 {
    static constexpr float kEpsilon = 0.00001f;

    static constexpr glm::vec3 zero{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 one{1.0f, 1.0f, 1.0f};
    static constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};
    static constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
    static constexpr glm::vec3 back{0.0f, 0.0f, -1.0f};
    static constexpr glm::vec3 right{1.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 left{-1.0f, 0.0f, 0.0f};

    static float     Magnitude(const glm::vec3& v);
    static float     SqrMagnitude(const glm::vec3& v);
    static float     Distance(const glm::vec3& a, const glm::vec3& b);
    static float     Dot(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b);
    // Zero for vectors shorter than kEpsilon.
    static glm::vec3 Normalize(const glm::vec3& v);
    static glm::vec3 Scale(const glm::vec3& a, const glm::vec3& b) { return a * b; }
    static glm::vec3 Min(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 Max(const glm::vec3& a, const glm::vec3& b);
    // t clamped to [0, 1].
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                                float smoothTime, float maxSpeed, float deltaTime);
    // The unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // Angle signed by the side of `axis` the rotation from `from` to `to` turns about.
    static float     SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
    static glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
    static glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal);
    // Turns the direction along the great circle and interpolates the length; t clamped.
    static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
};

// The same small set over glm::vec2 (+Y up, +X right).
struct Vector2 {
    static constexpr float kEpsilon = 0.00001f;

    static constexpr glm::vec2 zero{0.0f, 0.0f};
    static constexpr glm::vec2 one{1.0f, 1.0f};
    static constexpr glm::vec2 up{0.0f, 1.0f};
    static constexpr glm::vec2 down{0.0f, -1.0f};
    static constexpr glm::vec2 right{1.0f, 0.0f};
    static constexpr glm::vec2 left{-1.0f, 0.0f};

    static float     Magnitude(const glm::vec2& v);
    static float     SqrMagnitude(const glm::vec2& v);
    static float     Distance(const glm::vec2& a, const glm::vec2& b);
    static float     Dot(const glm::vec2& a, const glm::vec2& b);
    static glm::vec2 Normalize(const glm::vec2& v);
    static glm::vec2 Scale(const glm::vec2& a, const glm::vec2& b) { return a * b; }
    static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
    static glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t);
    static glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);
    static glm::vec2 SmoothDamp(const glm::vec2& current, const glm::vec2& target, glm::vec2& currentVelocity,
                                float smoothTime, float maxSpeed, float deltaTime);
    static float     Angle(const glm::vec2& from, const glm::vec2& to);
    // Counter-clockwise positive, in (-180, 180].
    static float     SignedAngle(const glm::vec2& from, const glm::vec2& to);
    static glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);
};

// The engine's Quaternion statics over glm::quat. Rotating a vector is glm's `q * v`; combining is
// `a * b` (b applied first). Angles are in degrees.
struct Quaternion {
    static constexpr glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};

    // Rotation by z about Z, then x about X, then y about Y (q = qY * qX * qZ).
    static glm::quat Euler(float x, float y, float z);
    static glm::quat Euler(const glm::vec3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles that Euler() turns back into q, each in [0, 360). At the poles (x = 90 or 270)
    // the roll is folded into y and z reads 0.
    static glm::vec3 eulerAngles(const glm::quat& q);
    // Identity for a zero axis.
    static glm::quat AngleAxis(float angle, const glm::vec3& axis);
    // The angle in degrees between two rotations, in [0, 180].
    static float Angle(const glm::quat& a, const glm::quat& b);
    static float Dot(const glm::quat& a, const glm::quat& b);
    // The rotation that turns +Z to `forward` with +Y turned as close to `upwards` as it can be.
    // Identity for a zero forward; a forward parallel to upwards turns +Z there the shortest way.
    static glm::quat LookRotation(const glm::vec3& forward,
                                  const glm::vec3& upwards = glm::vec3(0.0f, 1.0f, 0.0f));
    // The shortest rotation turning `from` to `to` (a half turn about some perpendicular when opposite).
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    // Spherical, along the shortest way; t clamped.
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
    // Normalised linear interpolation along the shortest way; t clamped.
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past it.
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
    static glm::quat Inverse(const glm::quat& q);
    static glm::quat Normalize(const glm::quat& q);
};

}  // namespace Engine

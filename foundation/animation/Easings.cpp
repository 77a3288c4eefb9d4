/*
 * Maps a progress t from 0 to 1 onto eased progress that starts at 0 and ends at 1, up to float
 * rounding. The functions keep no state and do not clamp t, so the range is up to the caller. The
 * back and elastic curves leave 0 to 1 on the way, so a result can't be taken as a bounded
 * fraction.
 */
#include "foundation/animation/Easings.h"

#include <cmath>
#include <numbers>

namespace QuorVella::Extensions {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;              // overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;   // the in-out back curve overshoots each half alike
constexpr float kElastic = 2.0f * kPi / 3.0f;  // period of the in and out elastic curves
// The in-out wave advances by 20t, so one cycle takes 4.5 / 20 = 0.225 of t.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;
// This is kBounceSpan squared, which makes the first arc, kBounce * t * t, reach exactly 1 at t =
// 1 / kBounceSpan. Change the two together.
constexpr float kBounce = 7.5625f;
constexpr float kBounceSpan = 2.75f;

}  // namespace

float Easings::EaseInSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float Easings::EaseOutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
float Easings::EaseInOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}

float Easings::EaseInCubic(float t) {
    return t * t * t;
}
float Easings::EaseOutCubic(float t) {
    return 1.0f - std::pow(1.0f - t, 3.0f);
}
float Easings::EaseInOutCubic(float t) {
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there. At t = 0.75 the second
    // gives 1 - 0.125 / 2 = 0.9375.
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}

float Easings::EaseInQuint(float t) {
    return t * t * t * t * t;
}
float Easings::EaseOutQuint(float t) {
    return 1.0f - std::pow(1.0f - t, 5.0f);
}
float Easings::EaseInOutQuint(float t) {
    return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
}

float Easings::EaseInCirc(float t) {
    // A t above 1 makes the root's argument negative and the result NaN.
    return 1.0f - std::sqrt(1.0f - t * t);
}
float Easings::EaseOutCirc(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}
float Easings::EaseInOutCirc(float t) {
    if (t < 0.5f) {
        return (1.0f - std::sqrt(1.0f - (2.0f * t) * (2.0f * t))) / 2.0f;
    }
    const float u = -2.0f * t + 2.0f;
    return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
}

float Easings::EaseInElastic(float t) {
    // The ends are returned as they are because the formula misses zero slightly: at t = 0 it
    // would give about -0.0005.
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
}
float Easings::EaseOutElastic(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
}
float Easings::EaseInOutElastic(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    if (t < 0.5f) {
        return -(std::pow(2.0f, 20.0f * t - 10.0f) * wave) / 2.0f;
    }
    return std::pow(2.0f, -20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

float Easings::EaseInQuad(float t) {
    return t * t;
}
float Easings::EaseOutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
float Easings::EaseInOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
}

float Easings::EaseInQuart(float t) {
    return t * t * t * t;
}
float Easings::EaseOutQuart(float t) {
    return 1.0f - std::pow(1.0f - t, 4.0f);
}
float Easings::EaseInOutQuart(float t) {
    return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
}

float Easings::EaseInExpo(float t) {
    return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float Easings::EaseOutExpo(float t) {
    return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float Easings::EaseInOutExpo(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                    : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}

float Easings::EaseInBack(float t) {
    // Negative until t is about 0.63, where the cubic term overtakes the square one; at t = 0.5
    // the result is about -0.088.
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float Easings::EaseOutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float Easings::EaseInOutBack(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

float Easings::EaseInBounce(float t) {
    // The out curve turned around in both time and value, so the small bounces come first.
    return 1.0f - EaseOutBounce(1.0f - t);
}
float Easings::EaseOutBounce(float t) {
    if (t < 1.0f / kBounceSpan) {
        return kBounce * t * t;
    }
    if (t < 2.0f / kBounceSpan) {
        // Moves t so that zero is the middle of this arc. The arc dips to 0.75 there and is back
        // at 1 at both edges, since kBounce * (0.5 / kBounceSpan)^2 = 0.25. The later arcs work
        // alike with smaller dips.
        t -= 1.5f / kBounceSpan;
        return kBounce * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSpan) {
        t -= 2.25f / kBounceSpan;
        return kBounce * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSpan;
    return kBounce * t * t + 0.984375f;
}
float Easings::EaseInOutBounce(float t) {
    // Each half runs a whole bounce at double speed and half height. For t = 0.25,
    // EaseOutBounce(0.5) is about 0.766, which gives about 0.117.
    return t < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * t)) / 2.0f
                    : (1.0f + EaseOutBounce(2.0f * t - 1.0f)) / 2.0f;
}

}  // namespace QuorVella::Extensions

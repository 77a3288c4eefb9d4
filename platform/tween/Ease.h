#pragma once

namespace Tweening {

// The standard easing curves by name. The values are stable, so scene data may store them as
// numbers. `Unset` stands for the library's default, out-quad for tweens (sequences run linear).
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

// An easing curve over normalised time: 0 at t = 0, 1 at t = 1 (back and elastic curves leave
// [0, 1] in between).
using EaseFunction = float (*)(float t);

// The curve of an ease; `Unset` (and any value outside the list) gives out-quad.
EaseFunction GetEaseFunction(Ease ease);
// The curve of `ease` at `t`, with `t` clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

}  // namespace Tweening

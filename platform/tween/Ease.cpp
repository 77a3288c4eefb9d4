#include "platform/tween/Ease.h"

#include <array>

#include <tweeny/easing.h>

namespace Tweening {
namespace {

// Every curve ends exactly at 0 and 1: a few of the closed forms (the exponential ones) only come
// within a thousandth of their ends, and a tween must land on its end value.
template <class Curve>
float Run(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve::template run<float>(t, 0.0f, 1.0f);
}

using E = tweeny::easing;

// Indexed by the enumeration's value.
constexpr std::array<EaseFunction, 32> kCurves = {
    &Run<E::quadraticOutEasing>,  // Unset: the default
    &Run<E::linearEasing>,           &Run<E::sinusoidalInEasing>,  &Run<E::sinusoidalOutEasing>,
    &Run<E::sinusoidalInOutEasing>,  &Run<E::quadraticInEasing>,   &Run<E::quadraticOutEasing>,
    &Run<E::quadraticInOutEasing>,   &Run<E::cubicInEasing>,       &Run<E::cubicOutEasing>,
    &Run<E::cubicInOutEasing>,       &Run<E::quarticInEasing>,     &Run<E::quarticOutEasing>,
    &Run<E::quarticInOutEasing>,     &Run<E::quinticInEasing>,     &Run<E::quinticOutEasing>,
    &Run<E::quinticInOutEasing>,     &Run<E::exponentialInEasing>, &Run<E::exponentialOutEasing>,
    &Run<E::exponentialInOutEasing>, &Run<E::circularInEasing>,    &Run<E::circularOutEasing>,
    &Run<E::circularInOutEasing>,    &Run<E::elasticInEasing>,     &Run<E::elasticOutEasing>,
    &Run<E::elasticInOutEasing>,     &Run<E::backInEasing>,        &Run<E::backOutEasing>,
    &Run<E::backInOutEasing>,        &Run<E::bounceInEasing>,      &Run<E::bounceOutEasing>,
    &Run<E::bounceInOutEasing>,
};

}  // namespace

EaseFunction GetEaseFunction(Ease ease) {
    const auto index = static_cast<unsigned>(ease);
    return index < kCurves.size() ? kCurves[index] : kCurves[0];
}

float EvaluateEase(Ease ease, float t) {
    return GetEaseFunction(ease)(t);
}

}  // namespace Tweening

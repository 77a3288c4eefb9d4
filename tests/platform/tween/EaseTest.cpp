/*
 * Checks EvaluateEase directly, with no engine world or tween around it. A table of curve, time
 * and expected value feeds one parameterised test, and two plain tests pin the end points and the
 * clamping.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Tweening::Ease;
using Tweening::EvaluateEase;

struct EaseCase {
    Ease  ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, FollowTheNamedCurve) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
}

constexpr float kPi = 3.14159265358979f;

// The expected values follow from the curve formulas: InOutQuint at 0.25 is 16 * 0.25^5 =
// 0.015625, and InExpo at 0.5 is 2^-5 = 0.03125. Unset shares OutQuad's 0.75.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::Unset, 0.5f, 0.75f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutSine, 0.25f, (1.0f - std::cos(kPi / 4.0f)) / 2.0f},
                      EaseCase{Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4.0f)},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InOutQuint, 0.25f, 0.015625f},
                      EaseCase{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f}));

TEST(Ease, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    // Walks the enum by number, so it relies on the values from 0 to InOutBounce having no gaps.
    // The comparison is exact because a finished tween must land on its end value.
    for (int value = 0; value <= static_cast<int>(Ease::InOutBounce); ++value) {
        const auto ease = static_cast<Ease>(value);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << value;
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << value;
    }
}

TEST(Ease, ClampsTimeOutsideTheUnitRange) {
    EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(Ease::InQuad, 3.0f), 1.0f);
}

}  // namespace

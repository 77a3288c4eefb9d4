/*
 * Checks easing curves as plain functions from time to progress, with no engine or fixture behind
 * them. A parameterised test takes its rows from a table and calls the row's function pointer at
 * 0, at 1 and at one point between. Two plain tests add what a tolerance or a probe inside the
 * range cannot show: ends that are hit exactly, and times outside 0 to 1 that go through the
 * formula unchanged. The cases share no state, so they can run in any order.
 */
#include "foundation/animation/Easings.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using QuorVella::Extensions::Easings;

// One table row. Its name also becomes the test's suffix, so it must be unique and hold only
// letters, digits or underscores. A curve made of two halves can have a second row, such as
// InOutQuadLate.
struct CurveCase {
    const char* name;
    float (*curve)(float);
    float probeT;  // a point inside the curve
    // The inner point matters because a straight line would pass the checks at both ends as well.
    // InOutQuad at 0.25 gives 2 * 0.25 * 0.25 = 0.125, and at 0.75 it gives 1 - 2 * 0.25 * 0.25 =
    // 0.875.
    float probeValue;
};

// GoogleTest finds this by argument-dependent lookup, in the same namespace as CurveCase, and
// prints the row's name where it would otherwise dump raw bytes.
std::ostream& operator<<(std::ostream& out, const CurveCase& c) {
    return out << c.name;
}

class EasingCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurveTest, StartsAtZeroEndsAtOneAndPassesItsKnownPoint) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(c.curve(c.probeT), c.probeValue, 1e-6f);
}

// Values worked out by hand from each curve's closed form.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EasingCurveTest,
    ::testing::Values(CurveCase{"InSine", Easings::EaseInSine, 0.5f, 0.29289322f},
                      CurveCase{"OutSine", Easings::EaseOutSine, 0.5f, 0.70710678f},
                      CurveCase{"InOutSine", Easings::EaseInOutSine, 0.25f, 0.14644661f},
                      CurveCase{"InQuad", Easings::EaseInQuad, 0.5f, 0.25f},
                      CurveCase{"OutQuad", Easings::EaseOutQuad, 0.5f, 0.75f},
                      CurveCase{"InOutQuad", Easings::EaseInOutQuad, 0.25f, 0.125f},
                      CurveCase{"InOutQuadLate", Easings::EaseInOutQuad, 0.75f, 0.875f},
                      CurveCase{"InCubic", Easings::EaseInCubic, 0.5f, 0.125f},
                      CurveCase{"OutCubic", Easings::EaseOutCubic, 0.5f, 0.875f},
                      CurveCase{"InOutCubic", Easings::EaseInOutCubic, 0.25f, 0.0625f},
                      CurveCase{"InOutCubicLate", Easings::EaseInOutCubic, 0.75f, 0.9375f},
                      CurveCase{"InQuart", Easings::EaseInQuart, 0.5f, 0.0625f},
                      CurveCase{"OutQuart", Easings::EaseOutQuart, 0.5f, 0.9375f},
                      CurveCase{"InOutQuart", Easings::EaseInOutQuart, 0.25f, 0.03125f},
                      CurveCase{"InQuint", Easings::EaseInQuint, 0.5f, 0.03125f},
                      CurveCase{"OutQuint", Easings::EaseOutQuint, 0.5f, 0.96875f},
                      CurveCase{"InOutQuint", Easings::EaseInOutQuint, 0.75f, 0.984375f},
                      CurveCase{"InExpo", Easings::EaseInExpo, 0.5f, 0.03125f},
                      CurveCase{"OutExpo", Easings::EaseOutExpo, 0.5f, 0.96875f},
                      CurveCase{"InOutExpo", Easings::EaseInOutExpo, 0.25f, 0.015625f},
                      CurveCase{"InOutExpoLate", Easings::EaseInOutExpo, 0.75f, 0.984375f},
                      CurveCase{"InCirc", Easings::EaseInCirc, 0.5f, 0.13397460f},
                      CurveCase{"OutCirc", Easings::EaseOutCirc, 0.5f, 0.86602540f},
                      CurveCase{"InOutCirc", Easings::EaseInOutCirc, 0.25f, 0.06698730f},
                      CurveCase{"InOutCircLate", Easings::EaseInOutCirc, 0.75f, 0.93301270f},
                      CurveCase{"InElastic", Easings::EaseInElastic, 0.5f, -0.015625f},
                      CurveCase{"OutElastic", Easings::EaseOutElastic, 0.5f, 1.015625f},
                      CurveCase{"InOutElastic", Easings::EaseInOutElastic, 0.25f, 0.01196944f},
                      CurveCase{"InOutElasticLate", Easings::EaseInOutElastic, 0.75f, 0.98803056f},
                      CurveCase{"InBack", Easings::EaseInBack, 0.5f, -0.0876975f},
                      CurveCase{"OutBack", Easings::EaseOutBack, 0.5f, 1.0876975f},
                      CurveCase{"InOutBack", Easings::EaseInOutBack, 0.25f, -0.09968184f},
                      CurveCase{"InOutBackLate", Easings::EaseInOutBack, 0.75f, 1.09968184f},
                      CurveCase{"InBounce", Easings::EaseInBounce, 0.5f, 0.234375f},
                      CurveCase{"OutBounce", Easings::EaseOutBounce, 0.5f, 0.765625f},
                      CurveCase{"OutBounceFirstArc", Easings::EaseOutBounce, 0.2f, 0.3025f},
                      CurveCase{"OutBounceLastArc", Easings::EaseOutBounce, 0.95f, 0.98453125f},
                      CurveCase{"InOutBounce", Easings::EaseInOutBounce, 0.25f, 0.1171875f},
                      CurveCase{"InOutBounceLate", Easings::EaseInOutBounce, 0.75f, 0.8828125f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST(EasingsTest, ExpoAndElasticCurvesHitTheirEndsExactly) {
    for (auto curve : {Easings::EaseInExpo, Easings::EaseOutExpo, Easings::EaseInOutExpo,
                       Easings::EaseInElastic, Easings::EaseOutElastic, Easings::EaseInOutElastic}) {
        // The bare power does not reach the end: 2^(10 * 0 - 10) is 1/1024 at time 0, so an exact
        // 0 needs its own case in the curve.
        EXPECT_EQ(curve(0.0f), 0.0f);
        EXPECT_EQ(curve(1.0f), 1.0f);
    }
}

TEST(EasingsTest, TimeOutsideTheUnitRangeIsNotClamped) {
    EXPECT_FLOAT_EQ(Easings::EaseInQuad(2.0f), 4.0f);
    // 1 - (1 - (-1))^2 = 1 - 4 = -3; a time clamped to 0 would have given 0.
    EXPECT_FLOAT_EQ(Easings::EaseOutQuad(-1.0f), -3.0f);
    // An odd power keeps the sign, so a time before the start runs below zero.
    EXPECT_FLOAT_EQ(Easings::EaseInCubic(-1.0f), -1.0f);
}

}  // namespace

/*
 * Pins down the scalar, vector and quaternion helpers with hand-worked inputs and results, so a
 * change in rounding, clamping, wrapping or axis convention shows up as a failed case. The tests
 * share no mutable state and can run in any order. Results that must come out exactly, such as a
 * clamped end or a fallback for a zero vector, use EXPECT_EQ, while results of inexact arithmetic
 * go through a tolerance or one of the two comparison helpers. Angles are in degrees throughout.
 */
#include "platform/engine/MathUtil.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Absolute, not relative. Near 360 neighbouring floats are about 3e-5 apart, so the angle checks
// there leave room for only about three rounding steps.
constexpr float kTolerance = 1e-4f;

// Compares each component on its own, so a failure reports every axis that is off, and the vectors
// may differ in length by slightly more than the tolerance.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two quaternions name the same rotation when they are equal or opposite.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance = 1e-4f) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // hence the absolute value for the opposite sign. Cosine is flat near 1, so 1e-4 accepts
    // rotations up to about 1.6 degrees apart. Both arguments need unit length, since the dot
    // scales with it.
    EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, tolerance)
        << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
        << ") expected (" << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z
        << ")";
}

TEST(MathfTest, RoundsHalfToEven) {
    struct Case {
        float value;
        float rounded;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 0.49999997f is the largest float
    // below one half; adding 0.5 and flooring would turn it into 1, because the float sum rounds
    // up to 1.0. The result for -0.5 may be negative zero, which compares equal to 0.
    const std::vector<Case> cases = {{0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},        {3.5f, 4.0f},
                                     {-0.5f, 0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f},      {2.4f, 2.0f},
                                     {2.6f, 3.0f},  {-2.6f, -3.0f}, {0.49999997f, 0.0f}, {1e9f, 1e9f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
        // The cast is exact because every expected value is whole and fits an int.
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
}

TEST(MathfTest, ConversionsToIntFloorCeilAndSaturate) {
    // Floor goes towards negative infinity, where a plain cast would truncate -1.5 to -1.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(1.99f), 1);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // Casting a float outside the int range is undefined in C++, so the helpers have to saturate,
    // and turn NaN into 0, before they convert.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, SignOfZeroIsOne) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfTest, InterpolationClampsWhereTheEngineClamps) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    // Unclamped keeps going past the end: 10 + (20 - 10) * 1.5 = 25, where Lerp cuts the factor to
    // 1 and stops at 20.
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // The ends may be given in descending order: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    // Equal ends would divide 0 by 0; the result has to be 0, not NaN.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
}

TEST(MathfTest, WrappingAndAngles) {
    struct Case {
        // A plain function pointer lets the three wrapping functions, which share one signature,
        // run from the same table.
        float (*function)(float, float);
        float a;
        float b;
        float expected;
    };
    // Repeat wraps into [0, length), so -1 over 3 gives 2 where fmod would give -1, and 3 itself
    // gives 0. PingPong has a period of twice the length: 4 over 3 has turned back by 1, giving 2,
    // and 7 has started the next round at 1. DeltaAngle picks the short way, so 10 to 350 is -20,
    // and an exact half turn comes out as +180.
    const std::vector<Case> cases = {
        {Mathf::Repeat, 7.0f, 3.0f, 1.0f},          {Mathf::Repeat, -1.0f, 3.0f, 2.0f},
        {Mathf::Repeat, 3.0f, 3.0f, 0.0f},          {Mathf::PingPong, 4.0f, 3.0f, 2.0f},
        {Mathf::PingPong, 7.0f, 3.0f, 1.0f},        {Mathf::PingPong, 1.0f, 3.0f, 1.0f},
        {Mathf::DeltaAngle, 10.0f, 350.0f, -20.0f}, {Mathf::DeltaAngle, 350.0f, 10.0f, 20.0f},
        {Mathf::DeltaAngle, 0.0f, 180.0f, 180.0f},  {Mathf::DeltaAngle, 0.0f, 540.0f, 180.0f},
        {Mathf::DeltaAngle, 0.0f, -90.0f, -90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.function(c.a, c.b), c.expected, kTolerance) << c.a << ", " << c.b;
    }
    // The result is not wrapped: the short way from 350 to 10 is +20, and half of it lands on 360,
    // not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, kTolerance);
    // The factor is clamped to 1 before the short difference of -20 is added to 10.
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, kTolerance);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, kTolerance);
    // Once the remaining 20 degrees fit in the step, the target is returned as it was passed in,
    // so the answer is 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);  // a negative step moves away

    // The distance is 5 and the step is 2, so the point moves two fifths of the way: (3, 4) * 0.4
    // = (1.2, 1.6).
    ExpectVecNear(Vector3::MoveTowards(Vector3::zero, glm::vec3(3, 4, 0), 2.0f), glm::vec3(1.2f, 1.6f, 0));
    // A step longer than the distance must return the target exactly, so that callers can test for
    // arrival with equality.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, glm::vec3(3, 4, 0), 5.5f), glm::vec3(3, 4, 0));
    EXPECT_EQ(Vector2::MoveTowards(glm::vec2(1, 1), glm::vec2(1, 2), 10.0f), glm::vec2(1, 2));
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndComesToRest) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    for (int frame = 0; frame < 120; ++frame) {
        // The velocity is passed by reference and carries the motion from one frame to the next;
        // it has to persist between calls for the curve to be smooth. 120 frames of 1/60 s make 2
        // s, more than six smooth times.
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(current, 10.0f);
        ASSERT_GE(current, previous);
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 0.01f);
    EXPECT_NEAR(velocity, 0.0f, 0.1f);

    // Roughly half the distance is covered after about one smooth time (a critically damped spring).
    float halfway = 0.0f;
    float halfwayVelocity = 0.0f;
    // 18 frames of 1/60 s make 0.3 s, exactly one smooth time.
    for (int frame = 0; frame < 18; ++frame) {
        halfway = Mathf::SmoothDamp(halfway, 10.0f, halfwayVelocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    }
    EXPECT_GT(halfway, 4.0f);
    EXPECT_LT(halfway, 8.0f);
}

TEST(MathfTest, SmoothDampHonoursTheSpeedLimitAndAZeroStep) {
    float current = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        const float before = current;
        current = Mathf::SmoothDamp(current, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
        // At speed 5 a step of 0.1 s may cover at most 0.5. Thirty steps cover about 15 of the 100
        // units, so the limit, not the arrival, governs the whole run.
        ASSERT_LE(current - before, 5.0f * 0.1f + 1e-4f);
    }

    float still = 3.0f;
    float stillVelocity = 0.0f;
    // With no time elapsed, deriving a velocity from distance over time would be 0 / 0; the value
    // and the velocity must both stay as they were.
    EXPECT_EQ(Mathf::SmoothDamp(still, 3.0f, stillVelocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(stillVelocity, 0.0f);
}

TEST(MathfTest, VectorSmoothDampConverges) {
    glm::vec3       current(0.0f);
    glm::vec3       velocity(0.0f);
    const glm::vec3 target(3.0f, -2.0f, 5.0f);
    for (int frame = 0; frame < 180; ++frame) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // The motion starts at the origin, so running past the target along the straight path
        // would show as a length above the target's, about 6.16.
        ASSERT_LE(Vector3::Distance(current, Vector3::zero), Vector3::Magnitude(target) + 1e-4f);
    }
    ExpectVecNear(current, target, 0.01f);
}

TEST(MathfTest, Approximately) {
    // The sum rounds to the very next float after 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The margin has to grow with the operands. Here 0.5 is eight float steps but only 5e-7 of the
    // value, while the rejected 1.001 is off by a thousandth.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
}

TEST(Vector3Test, DirectionsAreLeftHandedYUpZForward) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    // Negating a direction turns its zero components into -0, which still compares equal to 0.
    EXPECT_EQ(Vector3::forward, -Vector3::back);
    EXPECT_EQ(Vector3::left, -Vector3::right);
}

TEST(Vector3Test, MeasuresAndNormalizes) {
    EXPECT_EQ(Vector3::Magnitude(glm::vec3(3, 4, 0)), 5.0f);
    EXPECT_EQ(Vector3::SqrMagnitude(glm::vec3(3, 4, 0)), 25.0f);
    EXPECT_EQ(Vector3::Distance(glm::vec3(1, 1, 1), glm::vec3(1, 4, 5)), 5.0f);
    ExpectVecNear(Vector3::Normalize(glm::vec3(0, 0, 2)), Vector3::forward);
    // A vector this short has no dependable direction, so the result is zero instead of a unit
    // vector. Callers cannot assume length 1.
    EXPECT_EQ(Vector3::Normalize(glm::vec3(1e-6f, 0, 0)), Vector3::zero);
    EXPECT_EQ(Vector3::Scale(glm::vec3(1, 2, 3), glm::vec3(2, 2, -1)), glm::vec3(2, 4, -3));
    ExpectVecNear(Vector3::ClampMagnitude(glm::vec3(0, 10, 0), 2.0f), glm::vec3(0, 2, 0));
    // A vector already within the limit comes back unchanged, without a rescaling that could
    // disturb its last bits.
    EXPECT_EQ(Vector3::ClampMagnitude(glm::vec3(0, 1, 0), 2.0f), glm::vec3(0, 1, 0));
}

TEST(Vector3Test, AnglesInDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::forward), 90.0f, kTolerance);
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::left), 180.0f, kTolerance);
    EXPECT_NEAR(Vector3::Angle(glm::vec3(1, 1, 0), Vector3::right), 45.0f, kTolerance);
    // The zero vector has no direction, so the angle is defined as 0 instead of the NaN that
    // dividing by its length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    // The sign follows the axis: about up, turning from forward to right is positive, which is
    // clockwise seen from above. In 2D, right to up, counterclockwise, is the positive turn.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, kTolerance);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, kTolerance);
    EXPECT_NEAR(Vector2::Angle(Vector2::up, Vector2::right), 90.0f, kTolerance);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, kTolerance);
}

TEST(Vector3Test, ProjectsOntoLinesAndPlanes) {
    // The axis need not be a unit vector. The dot is 15 and the squared length 25, so the axis is
    // scaled by 0.6 and its length of 5 cancels out.
    ExpectVecNear(Vector3::Project(glm::vec3(2, 3, 4), glm::vec3(0, 5, 0)), glm::vec3(0, 3, 0));
    ExpectVecNear(Vector3::ProjectOnPlane(glm::vec3(2, 3, 4), Vector3::up), glm::vec3(2, 0, 4));
    EXPECT_EQ(Vector3::Project(glm::vec3(2, 3, 4), Vector3::zero), Vector3::zero);
    ExpectVecNear(Vector3::Reflect(glm::vec3(1, -1, 0), Vector3::up), glm::vec3(1, 1, 0));
}

TEST(Vector3Test, SlerpTurnsTheDirectionAndBlendsTheLength) {
    // Direction and length blend separately: the lengths 1 and 3 average to 2 and the direction
    // turns by 45 degrees. A straight blend would give (0.5, 0, 1.5), about 1.58 long and 72
    // degrees round.
    const glm::vec3 halfway = Vector3::Slerp(Vector3::right, glm::vec3(0, 0, 3), 0.5f);
    EXPECT_NEAR(Vector3::Magnitude(halfway), 2.0f, kTolerance);
    EXPECT_NEAR(Vector3::Angle(halfway, Vector3::right), 45.0f, 1e-3f);
    ExpectVecNear(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward);

    // Opposite directions do not define a plane to turn in, so any perpendicular is acceptable.
    // The test asks only for unit length and a right angle.
    const glm::vec3 opposite = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(Vector3::Magnitude(opposite), 1.0f, kTolerance);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right), 0.0f, kTolerance);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // The rightmost factor acts on a vector first, so this product rolls about Z, pitches about X
    // and then yaws about Y.
    const glm::quat expected = Quaternion::AngleAxis(30.0f, Vector3::up) *
                               Quaternion::AngleAxis(20.0f, Vector3::right) *
                               Quaternion::AngleAxis(10.0f, Vector3::forward);
    ExpectSameRotation(Quaternion::Euler(20.0f, 30.0f, 10.0f), expected);

    ExpectVecNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    // Positive pitch tips forward downwards.
    ExpectVecNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectVecNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    ExpectSameRotation(Quaternion::Euler(0, 0, 0), Quaternion::identity);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // Angles come back wrapped, so -10 reads 350 and 720 reads 0. A pitch beyond the vertical is
    // renamed: 120 comes back as 60 with yaw and roll both turned by 180, which is the same
    // orientation.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{30, 250, -40}, {30, 250, 320}}, {{0, 720, 0}, {0, 0, 0}},     {{45, 0, 0}, {45, 0, 0}},
        {{-45, 0, 0}, {315, 0, 0}},       {{0, 359, 0}, {0, 359, 0}},   {{89, 10, 5}, {89, 10, 5}},
        {{120, 0, 0}, {60, 180, 180}},    {{0, 0, 180}, {0, 0, 180}},   {{5, 185, 95}, {5, 185, 95}},
    };
    for (const Case& c : cases) {
        const glm::vec3 out = Quaternion::eulerAngles(Quaternion::Euler(c.in));
        ExpectVecNear(out, c.out, 2e-3f);
        ExpectSameRotation(Quaternion::Euler(out), Quaternion::Euler(c.in));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(out[axis], 0.0f);
            // The upper end is excluded. Adding 360 to a tiny negative angle such as -1e-6f rounds
            // to exactly 360, which must not come out.
            EXPECT_LT(out[axis], 360.0f);
        }
    }
}

TEST(QuaternionTest, EulerAnglesAtThePolesStillNameTheSameRotation) {
    // With pitch at 90 or -90, yaw and roll turn about the same line, so only their combination
    // survives. For (90, 30, 20) that is a yaw of 30 - 20 = 10, and for (-90, 30, 20) it is 30 +
    // 20 = 50. The reader puts it all into yaw and leaves roll at exactly 0.
    for (const glm::vec3& in : {glm::vec3(90, 30, 20), glm::vec3(-90, 30, 20), glm::vec3(270, 200, 45)}) {
        const glm::vec3 out = Quaternion::eulerAngles(Quaternion::Euler(in));
        ExpectSameRotation(Quaternion::Euler(out), Quaternion::Euler(in));
        EXPECT_EQ(out.z, 0.0f);
    }
}

TEST(QuaternionTest, LookRotationOfTheCardinalDirections) {
    struct Case {
        glm::vec3 forward;
        float     yaw;
    };
    for (const Case& c : {Case{Vector3::forward, 0.0f}, Case{Vector3::right, 90.0f},
                          Case{Vector3::back, 180.0f}, Case{Vector3::left, 270.0f}}) {
        const glm::quat q = Quaternion::LookRotation(c.forward);
        ExpectSameRotation(q, Quaternion::Euler(0, c.yaw, 0));
        ExpectVecNear(q * Vector3::forward, c.forward);
        ExpectVecNear(q * Vector3::up, Vector3::up);
    }
}

TEST(QuaternionTest, LookRotationKeepsUpAsCloseAsItCan) {
    const glm::vec3 forward = Vector3::Normalize(glm::vec3(1, 1, 0));
    const glm::quat q = Quaternion::LookRotation(forward);
    ExpectVecNear(q * Vector3::forward, forward);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, kTolerance);  // no roll
    // An upside-down pose would also have a level right axis; this rules it out.
    EXPECT_GT(Vector3::Dot(q * Vector3::up, Vector3::up), 0.0f);

    // Looking along the up vector leaves the roll undetermined, so only the forward direction is
    // checked.
    ExpectVecNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
    ExpectSameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    ExpectVecNear(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::right);
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    // The opposite pairs are the hard ones: their cross product is zero, so the rotation axis has
    // to be chosen some other way. The second pair checks that inputs need not be unit vectors.
    const std::vector<std::pair<glm::vec3, glm::vec3>> cases = {{Vector3::forward, Vector3::right},
                                                                {glm::vec3(1, 2, 3), glm::vec3(-2, 0, 1)},
                                                                {Vector3::up, Vector3::down},
                                                                {Vector3::right, Vector3::left},
                                                                {Vector3::forward, Vector3::forward}};
    for (const auto& [from, to] : cases) {
        const glm::quat q = Quaternion::FromToRotation(from, to);
        ExpectVecNear(q * Vector3::Normalize(from), Vector3::Normalize(to));
    }
}

TEST(QuaternionTest, AnglesAndInterpolation) {
    const glm::quat a = Quaternion::Euler(0, 0, 0);
    const glm::quat b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-2f);
    // Exactly 0 is demanded, although the dot of a quaternion with itself can round to just below
    // 1; one float step below would already read as about 0.04 degrees.
    EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);

    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 3.0f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // The short way round, even when the target's quaternion is the negated form.
    ExpectSameRotation(Quaternion::Slerp(a, -b, 0.5f), Quaternion::Euler(0, 45, 0));

    ExpectSameRotation(Quaternion::Inverse(b) * b, Quaternion::identity);
    ExpectVecNear(Quaternion::Inverse(b) * Vector3::right, Vector3::forward);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershooting) {
    const glm::quat from = Quaternion::identity;
    const glm::quat to = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0));
    ExpectSameRotation(Quaternion::RotateTowards(from, to, 500.0f), to);
    glm::quat current = from;
    // The steps reach 20, 40, 60 and 80 and then stop at 90 on the fifth. The other five must stay
    // there and not swing past the target.
    for (int i = 0; i < 10; ++i) {
        current = Quaternion::RotateTowards(current, to, 20.0f);
    }
    ExpectSameRotation(current, to);
}

}  // namespace
}  // namespace Engine

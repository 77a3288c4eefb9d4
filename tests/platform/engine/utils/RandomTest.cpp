/*
 * Checks the engine-wide random stream, the GUID text drawn from it, and the separate SystemRandom
 * generators. The engine stream is global state: InitState restarts it, and each draw moves it on,
 * so the order of draws matters and a repeatable test has to seed first. SystemRandom objects keep
 * their own sequence, but a default-constructed one and the shared one take their start from the
 * engine stream. Fixture tests get the seeding and resetting done for them; the plain tests that
 * touch the engine stream restore the default seed themselves.
 */
#include "platform/engine/Random.h"
#include "tests/support/TextShapes.h"

#include "platform/engine/Errors.h"

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Every test starts from a known seed and leaves the default behind for the tests after it.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(1234); }
    void TearDown() override { Random::InitState(Random::kDefaultSeed); }
};

// One batch of results from several kinds of draw. The defaulted comparison is exact, floats
// included, so two batches match only when every value is identical.
struct Draws {
    std::vector<int>         ints;
    std::vector<float>       floats;
    std::vector<std::string> guids;
    bool                     operator==(const Draws&) const = default;
};

// Interleaves the kinds of draw on purpose: if one of them used up a different amount of the
// stream on a second run, the values after it would shift and the batches would differ.
Draws DrawSome() {
    Draws draws;
    for (int i = 0; i < 20; ++i) {
        draws.ints.push_back(Random::Range(0, 1000));
        draws.floats.push_back(Random::Range(-5.0f, 5.0f));
        draws.floats.push_back(Random::value());
    }
    draws.guids.push_back(Guid::NewGuidText());
    draws.guids.push_back(Guid::NewGuidText());
    return draws;
}

TEST_F(RandomTest, SameSeedGivesTheSameDraws) {
    Random::InitState(77);
    const Draws first = DrawSome();
    Random::InitState(77);
    const Draws second = DrawSome();
    Random::InitState(78);
    const Draws other = DrawSome();

    EXPECT_EQ(first, second);
    EXPECT_NE(first.ints, other.ints);
    EXPECT_NE(first.guids, other.guids);
    // Reports the seed last set, not a state that advances with the draws made since.
    EXPECT_EQ(Random::Seed(), 78u);
}

// The engine's stream is the standard mt19937 (its first outputs for seed 42 are 1608637542,
// 3421126067, 4083286876, 787846414, 3143890026, 3348747335), and the range mapping is ours, so these
// values hold with any standard library. Each draw is below the rejection limit, so it maps to draw % 100.
TEST_F(RandomTest, DrawsArePinnedForAGivenSeed) {
    Random::InitState(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back(Random::Range(0, 100));
    }
    EXPECT_EQ(ints, (std::vector<int>{42, 67, 76, 14, 26, 35}));

    Random::InitState(42);
    // Dividing by 2^32 - 1 and not by 2^32 makes 1.0 reachable as well as 0.0. This draw gives
    // about 0.3745.
    EXPECT_FLOAT_EQ(Random::value(), static_cast<float>(1608637542.0 / 4294967295.0));
    // The call above used up the first output, so this one maps the second: 10 + 7 = 17.
    EXPECT_EQ(Random::Range(10, 20), 17);  // 3421126067 % 10 == 7
}

TEST_F(RandomTest, IntRangeExcludesItsTop) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // Comparing the whole set shows that every allowed value turns up, not just that none falls
    // outside.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RandomTest, IntRangeGivesMinWhenTheRangeIsEmptyOrReversed) {
    // An empty or reversed int range yields its first argument and does not throw, unlike
    // SystemRandom, which rejects reversed bounds.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(-1, -4), -1);
}

TEST_F(RandomTest, IntRangeCoversTheWholeIntRangeWithoutOverflow) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    bool          sawNegative = false;
    bool          sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 2^32 - 1, which does not fit an int; subtracting the bounds
        // as ints would overflow.
        const int value = Random::Range(kMin, kMax);
        ASSERT_LT(value, kMax);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

// A crude uniformity check: a broken mapping (always low, modulo of a narrow draw) fails it; under a
// fixed seed it cannot flicker.
TEST_F(RandomTest, IntRangeSpreadsEvenly) {
    std::array<int, 4> counts{};
    for (int i = 0; i < 8000; ++i) {
        // The range excludes 4, which keeps the index inside the array.
        ++counts[static_cast<std::size_t>(Random::Range(0, 4))];
    }
    for (const int count : counts) {
        // The expected count is 2000 with a standard deviation of about 39, so the bounds sit
        // roughly five deviations out.
        EXPECT_GT(count, 1800);
        EXPECT_LT(count, 2200);
    }
}

TEST_F(RandomTest, FloatRangeStaysWithinBothEnds) {
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 5000; ++i) {
        const float value = Random::Range(0.1f, 0.7f);
        ASSERT_GE(value, 0.1f);
        // Scaling and shifting a float can round past the upper end, so the bound is checked
        // without a tolerance.
        ASSERT_LE(value, 0.7f);
        low = std::min(low, value);
        high = std::max(high, value);
        // Reversed float bounds still give a value between the two, whereas the int version falls
        // back to its first argument.
        const float reversed = Random::Range(2.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 2.0f);
        const float unit = Random::value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // A band of 0.01 is a sixtieth of the range, so about 83 of the 5000 draws should land in
    // each.
    EXPECT_LT(low, 0.11f);
    EXPECT_GT(high, 0.69f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, MixedArgumentsPickTheFloatRange) {
    for (int i = 0; i < 200; ++i) {
        // With nothing but an int pair and a float pair to choose from, this call would be
        // ambiguous, as would the double pair below. That both compile is part of what is tested.
        const float value = Random::Range(0, 1.5f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.5f);
    }
    EXPECT_EQ(Random::Range(2.0, 2.0), 2.0f);
}

TEST_F(RandomTest, GeometricDrawsHaveTheirShapes) {
    for (int i = 0; i < 500; ++i) {
        const glm::vec2 circle = Random::insideUnitCircle();
        // The squared length is enough for a bound of 1 and avoids a square root. The disc and the
        // ball are filled, while the surface points below must have length 1.
        ASSERT_LE(circle.x * circle.x + circle.y * circle.y, 1.0f);
        const glm::vec3 ball = Random::insideUnitSphere();
        ASSERT_LE(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z, 1.0f);
        const glm::vec3 surface = Random::onUnitSphere();
        ASSERT_NEAR(std::sqrt(surface.x * surface.x + surface.y * surface.y + surface.z * surface.z), 1.0f,
                    1e-5f);
        const glm::quat q = Random::rotation();
        // Only a quaternion of unit length is a pure rotation.
        ASSERT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
    }
}

TEST_F(RandomTest, GuidTextIsVersionFourLowerCaseHex) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string guid = Guid::NewGuidText();
        ASSERT_TRUE(TestSupport::IsGuidText(guid)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(SystemRandomTest, SameSeedGivesTheSameSequence) {
    SystemRandom     a(99);
    SystemRandom     b(99);
    SystemRandom     c(100);
    std::vector<int> fromA;
    std::vector<int> fromB;
    std::vector<int> fromC;
    for (int i = 0; i < 10; ++i) {
        // The three generators take turns, so any state shared between them would make the first
        // two sequences differ.
        fromA.push_back(a.Next());
        fromB.push_back(b.Next());
        fromC.push_back(c.Next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(SystemRandomTest, RangesExcludeTheirTop) {
    SystemRandom  random(5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Next(10, 13);
        ASSERT_GE(value, 10);
        ASSERT_LT(value, 13);
        seen.insert(value);
        const int below = random.Next(3);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, 3);
        ASSERT_GE(random.Next(), 0);
        const double unit = random.NextDouble();
        ASSERT_GE(unit, 0.0);
        // Here 1.0 is excluded, unlike Random::value.
        ASSERT_LT(unit, 1.0);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12}));
    // Equal bounds are allowed and return the lower one; only reversed or negative bounds throw.
    EXPECT_EQ(random.Next(4, 4), 4);
    EXPECT_EQ(random.Next(0), 0);
}

TEST(SystemRandomTest, BadBoundsThrow) {
    SystemRandom random(1);
    EXPECT_THROW(random.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(random.Next(5, 4), ArgumentOutOfRangeException);
}

TEST(SystemRandomTest, DefaultSeedComesFromTheEngineStream) {
    Random::InitState(8);
    // The constructor takes its seed from the engine stream, so restarting that stream before each
    // construction gives both objects the same sequence.
    SystemRandom first;
    Random::InitState(8);
    SystemRandom second;
    EXPECT_EQ(first.Next(), second.Next());
    Random::InitState(Random::kDefaultSeed);
}

TEST(SystemRandomTest, SharedFollowsTheEngineSeed) {
    Random::InitState(21);
    const int first = SystemRandom::Shared().Next();
    const int next = SystemRandom::Shared().Next();
    Random::InitState(21);
    // Reseeding the engine must also restart the shared generator. Had it carried on, this call
    // would return its third number instead of repeating the first.
    EXPECT_EQ(SystemRandom::Shared().Next(), first);
    EXPECT_EQ(SystemRandom::Shared().Next(), next);
    Random::InitState(Random::kDefaultSeed);
}

}  // namespace
}  // namespace Engine

/*
 * Checks the random draws by taking many samples and testing their bounds, their coverage of the
 * possible values and the errors for bad arguments. The fixture seeds the generator of the test's
 * own thread before each test. Passwords and secure draws do not follow that seed, so their checks
 * rest on odds that make a chance failure negligible. Ranges include the lower bound and leave out
 * the upper one, with equal bounds giving the bound itself where a test asks for it. Date tests
 * also depend on the engine's wall clock, which one of them sets.
 */
#include "foundation/utils/studio/Randomizer.h"

#include "foundation/utils/studio/SecureRandom.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"

#include <array>
#include <cstdint>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RandomizerTests {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using QuorVella::Scripts::Core::Utils::Randomizer;
using QuorVella::Scripts::Core::Utils::SecureRandom;
using ::testing::Each;
using ::testing::Ge;
using ::testing::Lt;

// The limits in the statistical tests are worked out for this many samples; lowering it makes them
// more likely to fail by chance.
constexpr int kDraws = 2000;

// The values have gaps on purpose for the enum test: drawing any number from 3 to 11 would produce
// values that are not declared.
enum class Suit { Hearts = 3, Spades = 7, Clubs = 11 };
struct SuitName {
    Suit        value;
    const char* name;
};
// The unnamed parameter only selects the overload by its type. A new suit needs a row here and a
// larger array size.
constexpr std::array<SuitName, 3> JsonEnumNames(Suit) {
    return {{{Suit::Hearts, "Hearts"}, {Suit::Spades, "Spades"}, {Suit::Clubs, "Clubs"}}};
}

// Collects kDraws results in a vector of whatever type the draw returns. The call inside decltype
// is not evaluated, so it uses up no random number.
template <class Draw>
auto Many(Draw draw) {
    std::vector<decltype(draw())> values;
    for (int i = 0; i < kDraws; ++i) {
        values.push_back(draw());
    }
    return values;
}

// Also true for empty text, so callers that care about the length check it separately.
bool AllIn(std::string_view text, std::string_view alphabet) {
    return text.find_first_not_of(alphabet) == std::string_view::npos;
}

class RandomizerTest : public ::testing::Test {
protected:
    // The wall clock starts each test at its default, 2026-01-01T00:00:00Z with offset 0.
    void SetUp() override { Randomizer::SeedThreadGeneratorForTests(20261229); }
};

TEST_F(RandomizerTest, GetBoolAtTheEndsIsAlwaysFalseOrTrue) {
    EXPECT_THAT(Many([] { return Randomizer::GetBool(0); }), Each(false));
    EXPECT_THAT(Many([] { return Randomizer::GetBool(1); }), Each(true));
}

TEST_F(RandomizerTest, GetBoolRefusesProbabilitiesOutsideZeroToOne) {
    // NaN compares false with both limits, so a test for below 0 or above 1 would let it through.
    // It has to be refused as well.
    for (const double probability : {-0.01, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        try {
            Randomizer::GetBool(probability);
            ADD_FAILURE() << "no error for " << probability;
        } catch (const Engine::ArgumentException& error) {
            EXPECT_STREQ(error.what(), "Probability must be between 0 and 1.");
        }
    }
}

TEST_F(RandomizerTest, GetDispatchesToTheTypedRanges) {
    // Each call picks another typed range through the template argument. The float case is the one
    // that allows the upper bound itself, while the others must stay below it.
    EXPECT_THAT(Many([] { return Randomizer::Get<int>(-3, 4); }), Each(testing::AllOf(Ge(-3), Lt(4))));
    EXPECT_THAT(Many([] { return Randomizer::Get<double>(2.5, 3.0); }),
                Each(testing::AllOf(Ge(2.5), Lt(3.0))));
    EXPECT_THAT(Many([] { return Randomizer::Get<std::int16_t>(-7, -2); }),
                Each(testing::AllOf(Ge(-7), Lt(-2))));
    EXPECT_THAT(Many([] { return Randomizer::Get<std::uint8_t>(250, 255); }),
                Each(testing::AllOf(Ge(250), Lt(255))));
    EXPECT_THAT(Many([] { return Randomizer::Get<std::int8_t>(-128, -120); }),
                Each(testing::AllOf(Ge(-128), Lt(-120))));
    EXPECT_THAT(Many([] { return Randomizer::Get<std::uint16_t>(60000, 60010); }),
                Each(testing::AllOf(Ge(60000), Lt(60010))));
    EXPECT_THAT(Many([] { return Randomizer::Get<std::uint32_t>(10, 12); }),
                Each(testing::AllOf(Ge(10u), Lt(12u))));
    EXPECT_THAT(Many([] { return Randomizer::Get<float>(-1.0f, 1.0f); }),
                Each(testing::AllOf(Ge(-1.0f), testing::Le(1.0f))));
    EXPECT_THAT(Many([] { return Randomizer::Get<Randomizer::Decimal>(5, 6); }),
                Each(testing::AllOf(Ge(5.0L), Lt(6.0L))));
    // Being constexpr, top can be used in the lambda without a capture. Both bounds lie above the
    // largest signed 64-bit value, so the draw cannot pass through a signed type.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    EXPECT_THAT(Many([] { return Randomizer::Get<std::uint64_t>(top - 10, top); }),
                Each(testing::AllOf(Ge(top - 10), Lt(top))));
}

TEST_F(RandomizerTest, GetOfATypeWithoutARangeNamesTheType) {
    try {
        // 64-bit signed values are not served by Get, although GetLong draws them. The error uses
        // the name Int64, not the C++ type name.
        Randomizer::Get<std::int64_t>(1, 2);
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Unsupported type: Int64");
    }
    EXPECT_THROW(Randomizer::Get<bool>(false, true), Engine::ArgumentException);
}

TEST_F(RandomizerTest, IntegerRangesGiveAnEqualBoundAndRefuseAReversedOne) {
    // A range from 9 up to but not including 9 would be empty, yet it gives 9. Only a lower bound
    // above the upper one is an error.
    EXPECT_EQ(Randomizer::GetRandomInt(9, 9), 9);
    EXPECT_THROW(Randomizer::GetRandomInt(3, 2), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(Randomizer::GetRandomULong(40, 40), 40u);
    EXPECT_THROW(Randomizer::GetRandomULong(41, 40), Engine::ArgumentOutOfRangeException);
}

TEST_F(RandomizerTest, TheWholeUnsignedLongRangeStaysBelowItsTop) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    EXPECT_THAT(Many([] { return Randomizer::GetRandomULong(0, top); }), Each(Lt(top)));
}

TEST_F(RandomizerTest, GetLongWithOneValueInRangeAlwaysGivesIt) {
    EXPECT_THAT(Many([] { return Randomizer::GetLong(5, 6); }), Each(5));
}

TEST_F(RandomizerTest, GetLongWithEqualBoundsGivesTheBound) {
    EXPECT_EQ(Randomizer::GetLong(5, 5), 5);
    // Equal bounds must also work at the very lowest value, where taking one away from the bound
    // would overflow.
    EXPECT_EQ(Randomizer::GetLong(std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::min()),
              std::numeric_limits<std::int64_t>::min());
}

TEST_F(RandomizerTest, GetLongRefusesAReversedRange) {
    EXPECT_THROW(Randomizer::GetLong(6, 5), Engine::ArgumentOutOfRangeException);
}

TEST_F(RandomizerTest, GetLongCoversNegativeAndFullWidthRanges) {
    const auto negative = Many([] { return Randomizer::GetLong(-1000, -990); });
    EXPECT_THAT(negative, Each(testing::AllOf(Ge(-1000), Lt(-990))));
    // The range holds ten values, -1000 to -991. With 2000 draws, each one is expected to turn up.
    EXPECT_EQ(std::set<std::int64_t>(negative.begin(), negative.end()).size(), 10u);

    // Wider than the signed range: the span is computed without overflow.
    const auto lowest = std::numeric_limits<std::int64_t>::min();
    const auto highest = std::numeric_limits<std::int64_t>::max();
    const auto wide = Many([=] { return Randomizer::GetLong(lowest, highest); });
    EXPECT_THAT(wide, Each(Lt(highest)));
}

TEST_F(RandomizerTest, GetByteNeverDraws255) {
    const auto bytes = Many([] { return Randomizer::GetByte(); });
    // The upper limit is left out here too, so the values run from 0 to 254.
    EXPECT_THAT(bytes, Each(Lt(255)));
}

TEST_F(RandomizerTest, GetByteArrayHasTheLengthAskedFor) {
    // Zero is a valid length and gives an empty array; only a negative length is refused.
    EXPECT_EQ(Randomizer::GetByteArray(0).size(), 0u);
    EXPECT_EQ(Randomizer::GetByteArray(33).size(), 33u);
    EXPECT_THROW(Randomizer::GetByteArray(-1), Engine::ArgumentOutOfRangeException);
}

TEST_F(RandomizerTest, NormalDrawsCentreOnTheMean) {
    const auto values = Many([] { return Randomizer::GetNormalDist(10, 2); });
    double     sum = 0;
    for (const double v : values) {
        sum += v;
    }
    // Taking 2 as the standard deviation, the average of 2000 draws has a standard error of 2 /
    // sqrt(2000), about 0.045. The tolerance of 0.3 is more than six times that.
    EXPECT_NEAR(sum / kDraws, 10.0, 0.3);
    const auto [x, y] = Randomizer::Get2DVectorAsTuple();
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST_F(RandomizerTest, CoordinatesAndColoursStayInTheirRanges) {
    for (int i = 0; i < kDraws; ++i) {
        const auto [latitude, longitude] = Randomizer::GetRandomGeoCoordinates();
        // Assertions stop at the first bad draw, which avoids thousands of repeated failures.
        // Latitude and longitude leave out their upper limits, while colour parts may reach 1.
        ASSERT_TRUE(latitude >= -90 && latitude < 90) << latitude;
        ASSERT_TRUE(longitude >= -180 && longitude < 180) << longitude;
        const auto [r, g, b] = Randomizer::GetColorAsTuple();
        ASSERT_TRUE(r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1);
    }
}

TEST_F(RandomizerTest, TextOperationsDrawFromTheirAlphabets) {
    const std::string text = Randomizer::GetString(500);
    EXPECT_EQ(text.size(), 500u);
    EXPECT_TRUE(AllIn(text, Randomizer::Alphanumerics));

    const std::string fromSet = Randomizer::GetStringFromSet("xy", 300);
    EXPECT_TRUE(AllIn(fromSet, "xy"));
    // With two characters and 300 draws, missing either of them by chance is practically
    // impossible, so a failure means that one is never drawn.
    EXPECT_NE(fromSet.find('x'), std::string::npos);
    EXPECT_NE(fromSet.find('y'), std::string::npos);

    EXPECT_TRUE(AllIn(std::string(1, Randomizer::GetChar()), Randomizer::Letters));
    EXPECT_EQ(Randomizer::GetChar("q"), 'q');
}

TEST_F(RandomizerTest, TextOperationsRefuseNegativeLengthsAndEmptySets) {
    EXPECT_THROW(Randomizer::GetString(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Randomizer::GetPassword(-1, true), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Randomizer::GetNonRepeatingString(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Randomizer::GetStringFromSet("ab", -1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Randomizer::GetStringFromSet("", 3), Engine::ArgumentException);
    // An empty set is an error only when characters are needed. For length 0 there is nothing to
    // draw, and the result is an empty string.
    EXPECT_EQ(Randomizer::GetStringFromSet("", 0), "");
    try {
        Randomizer::GetChar("");
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "String cannot be null or empty.");
    }
}

TEST_F(RandomizerTest, NonRepeatingStringsHaveDistinctCharactersAndAtMost62) {
    // Asking for 100 distinct characters from 62 cannot be met. The length is capped at 62 instead
    // of raising an error, so callers may get less than they asked for.
    const std::string all = Randomizer::GetNonRepeatingString(100);
    EXPECT_EQ(all.size(), 62u);
    EXPECT_EQ(std::set<char>(all.begin(), all.end()).size(), 62u);
    EXPECT_TRUE(AllIn(all, Randomizer::Alphanumerics));
    EXPECT_EQ(Randomizer::GetNonRepeatingString(5).size(), 5u);
}

TEST_F(RandomizerTest, PasswordsUseTheSpecialCharactersOnlyWhenAsked) {
    const std::string plain = Randomizer::GetPassword(400, false);
    EXPECT_EQ(plain.size(), 400u);
    EXPECT_TRUE(AllIn(plain, Randomizer::Alphanumerics));

    const std::string special = Randomizer::GetPassword(400, true);
    EXPECT_TRUE(
        AllIn(special, std::string(Randomizer::Alphanumerics) + std::string(Randomizer::SpecialCharacters)));
    // The length of 400 is what makes a special character a sure expectation. This says nothing
    // about short passwords, which may not contain one.
    EXPECT_NE(special.find_first_of(Randomizer::SpecialCharacters), std::string::npos);
}

TEST_F(RandomizerTest, PasswordsDoNotFollowTheSeededGenerator) {
    // The seeded generator repeats itself under the same seed ...
    Randomizer::SeedThreadGeneratorForTests(7);
    const std::string first = Randomizer::GetString(32);
    Randomizer::SeedThreadGeneratorForTests(7);
    EXPECT_EQ(Randomizer::GetString(32), first);

    // ... passwords do not, and drawing one leaves the seeded sequence untouched.
    Randomizer::SeedThreadGeneratorForTests(7);
    // The password is drawn between the seeding and the text. If it took even one number from the
    // seeded generator, the string after it would differ from the first.
    const std::string password = Randomizer::GetPassword(32, true);
    EXPECT_EQ(Randomizer::GetString(32), first);
    Randomizer::SeedThreadGeneratorForTests(7);
    // Same seed, same arguments, yet a different password, so the seed has no say in it.
    EXPECT_NE(Randomizer::GetPassword(32, true), password);
}

TEST_F(RandomizerTest, SecureDrawsCoverTheirRangeAndRefuseAnEmptyOne) {
    std::set<std::uint32_t> seen;
    // Secure draws cannot be seeded, so the count must rule out bad luck: the chance that 400
    // draws miss one of six values is about 6 * (5/6)^400, far below one in a billion.
    for (int i = 0; i < 400; ++i) {
        const std::uint32_t draw = SecureRandom::Below(6);
        ASSERT_LT(draw, 6u);
        seen.insert(draw);
    }
    EXPECT_EQ(seen.size(), 6u);
    // No unsigned number is below 0, so there is no value to return.
    EXPECT_THROW(SecureRandom::Below(0), Engine::ArgumentOutOfRangeException);
}

TEST_F(RandomizerTest, TimeOfDayHasWholeComponentsInTheirRanges) {
    for (int i = 0; i < 200; ++i) {
        const TimeSpan time = Randomizer::GetTimeOfDay();
        ASSERT_GE(time, TimeSpan::Zero);
        ASSERT_LT(time, TimeSpan(24, 0, 0));
        // The time of day carries no fraction of a second.
        ASSERT_EQ(time.Ticks() % TimeSpan::TicksPerSecond, 0);
    }
}

TEST_F(RandomizerTest, GetDateIsAWholeMinuteBetweenStartAndEnd) {
    const DateTime start(2020, 5, 1, 10, 0, 0);
    // The span is 5 minutes 30 seconds. The half minute is dropped, which leaves 5 whole minutes
    // and offsets 0 to 4, so 10:05 is never drawn although it lies before the end.
    const DateTime end(2020, 5, 1, 10, 5, 30);
    for (int i = 0; i < 200; ++i) {
        const DateTime date = Randomizer::GetDate(start, end);
        ASSERT_GE(date, start);
        ASSERT_LE(date, DateTime(2020, 5, 1, 10, 4, 0));  // five whole minutes: 0 to 4
        // Whole minutes are counted from the start, so a start with odd seconds would pass them on
        // to each result.
        ASSERT_EQ((date - start).Ticks() % TimeSpan::TicksPerMinute, 0);
    }
    EXPECT_EQ(Randomizer::GetDate(start, start), start);
}

TEST_F(RandomizerTest, GetDateDefaultsRunFrom1900ToNow) {
    for (int i = 0; i < 200; ++i) {
        const DateTime date = Randomizer::GetDate();
        ASSERT_GE(date, DateTime(1900, 1, 1));
        ASSERT_LT(date, DateTime::Now());
    }
}

TEST_F(RandomizerTest, GetDateRefusesAReversedOrTooWideSpan) {
    EXPECT_THROW(Randomizer::GetDate(DateTime(2020, 1, 2), DateTime(2020, 1, 1)),
                 Engine::ArgumentOutOfRangeException);
    // About 8999 years come to some 4.7 billion minutes, more than a signed 32-bit number can
    // count. The default span from 1900 is far below that limit.
    EXPECT_THROW(Randomizer::GetDate(DateTime(1, 1, 1), DateTime(9000, 1, 1)),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(RandomizerTest, GetDateTimeFallsInTheLastTenYearsAtMidnight) {
    // Fixes today as 15 March 2026 so that the bounds below can be written as plain dates.
    Engine::WallClock::SetUtcNowMs(
        DateTime(2026, 3, 15, 12, 0, 0, Engine::DateTimeKind::Utc).ToUnixMilliseconds());
    for (int i = 0; i < 200; ++i) {
        const DateTime date = Randomizer::GetDateTime();
        // The lower bound is the first of January ten years back, not the same day ten years back,
        // so a result may be a little older than ten years. Today itself is left out.
        ASSERT_GE(date, DateTime(2016, 1, 1));
        ASSERT_LT(date, DateTime(2026, 3, 15));
        ASSERT_EQ(date.TimeOfDay(), TimeSpan::Zero);

        const auto withOffset = Randomizer::GetDateTimeOffSet();
        // Offsets are whole hours from -14 to +13.
        ASSERT_GE(withOffset.offset, TimeSpan(-14, 0, 0));
        ASSERT_LT(withOffset.offset, TimeSpan(14, 0, 0));
        ASSERT_EQ(withOffset.offset.Ticks() % TimeSpan::TicksPerHour, 0);
    }
}

TEST_F(RandomizerTest, AddressesHaveTheirShapes) {
    for (int i = 0; i < 200; ++i) {
        const std::string ip = Randomizer::GetIPAddress();
        std::vector<int>  parts;
        size_t            at = 0;
        while (at <= ip.size()) {
            const size_t dot = std::min(ip.find('.', at), ip.size());
            parts.push_back(std::stoi(ip.substr(at, dot - at)));
            at = dot + 1;
        }
        ASSERT_EQ(parts.size(), 4u) << ip;
        ASSERT_THAT(parts, Each(testing::AllOf(Ge(0), Lt(256)))) << ip;

        const std::string v6 = Randomizer::GetIPv6Address();
        ASSERT_EQ(v6.size(), 8u * 4u + 7u) << v6;  // leading zeros kept
        for (size_t c = 0; c < v6.size(); ++c) {
            // Four digits and a colon repeat every five characters, so the colons stand at 4, 9,
            // 14 and so on up to 34, and the last group has none after it.
            if (c % 5 == 4) {
                ASSERT_EQ(v6[c], ':') << v6;
            } else {
                ASSERT_TRUE(AllIn(v6.substr(c, 1), "0123456789ABCDEF")) << v6;
            }
        }
    }
}

TEST_F(RandomizerTest, GetEnumValueDrawsEveryDeclaredValueAndNothingElse) {
    // Comparing sets checks both directions at once: a value that is never drawn and a value that
    // is not declared would each make them differ.
    const auto values = Many([] { return Randomizer::GetEnumValue<Suit>(); });
    EXPECT_EQ(std::set<Suit>(values.begin(), values.end()),
              (std::set<Suit>{Suit::Hearts, Suit::Spades, Suit::Clubs}));
}

TEST_F(RandomizerTest, ElementPicksComeFromTheCollection) {
    // Mixes a std::string with plain literals, so the call has to bring its arguments to one
    // result type.
    const auto fromArgs = Many([] { return Randomizer::GetFromArgs(std::string("a"), "b", "c"); });
    EXPECT_EQ(std::set<std::string>(fromArgs.begin(), fromArgs.end()),
              (std::set<std::string>{"a", "b", "c"}));

    const std::vector<int> array{4, 8};
    const auto             fromArray = Many([&array] { return Randomizer::GetFromArray(array); });
    EXPECT_EQ(std::set<int>(fromArray.begin(), fromArray.end()), (std::set<int>{4, 8}));

    const std::list<int> list{1, 2, 3};
    const auto fromList = Many([&list] { return Randomizer::GetRandomElementFromCollection(list); });
    EXPECT_EQ(std::set<int>(fromList.begin(), fromList.end()), (std::set<int>{1, 2, 3}));

    // An empty collection has nothing to pick from and is reported as a bad argument, for arrays
    // and lists alike.
    EXPECT_THROW(Randomizer::GetFromArray(std::vector<int>{}), Engine::ArgumentException);
    EXPECT_THROW(Randomizer::GetRandomElementFromCollection(std::list<int>{}), Engine::ArgumentException);
}

TEST_F(RandomizerTest, WeightedPicksFollowTheWeights) {
    // Weights are relative and need not add up to 1. Here they sum to 10, so rare should come up
    // in a tenth of the draws, about 200 of 2000. The limits at the end allow more than 100 and
    // fewer than 400.
    Engine::Dictionary<std::string, double> weights;
    weights.Add("never", 0);
    weights.Add("rare", 1);
    weights.Add("common", 9);
    int rare = 0;
    for (int i = 0; i < kDraws; ++i) {
        const std::string pick = Randomizer::GetFromWeighted(weights);
        ASSERT_NE(pick, "never");  // only a draw of exactly 0 could pick it
        rare += pick == "rare" ? 1 : 0;
    }
    EXPECT_GT(rare, kDraws / 20);
    EXPECT_LT(rare, kDraws / 5);
}

TEST_F(RandomizerTest, WeightedPickFromAnEmptyMapFails) {
    const Engine::Dictionary<int, double> none;
    try {
        Randomizer::GetFromWeighted(none);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Exception& error) {
        EXPECT_STREQ(error.what(), "Should not reach here");
    }
}

TEST_F(RandomizerTest, ShuffleKeepsTheElementsAndMovesThem) {
    std::vector<int> original(20);
    for (int i = 0; i < 20; ++i) {
        original[static_cast<size_t>(i)] = i;
    }
    // Shuffle works in place, so the original is kept aside for comparison.
    std::vector<int> shuffled = original;
    Randomizer::Shuffle(shuffled);
    EXPECT_THAT(shuffled, testing::UnorderedElementsAreArray(original));
    // A fair shuffle could return the same order, but for 20 elements the chance is 1 in 20!,
    // which can be ignored.
    EXPECT_NE(shuffled, original);

    // Every element reaches every position over many shuffles of a short list.
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 300; ++i) {
        std::vector<int> three{1, 2, 3};
        Randomizer::Shuffle(three);
        orders.insert(three);
    }
    // Three elements have 3! = 6 orders, and 300 shuffles should meet them all. A shuffle that
    // could not produce one of them would give a smaller count.
    EXPECT_EQ(orders.size(), 6u);

    std::vector<int> one{5};
    Randomizer::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST_F(RandomizerTest, EachThreadDrawsFromItsOwnGenerator) {
    // Sized before any thread starts, so the inner vectors stay where they are while threads hold
    // references to them. Each thread fills only its own vector, so no lock is needed.
    std::vector<std::vector<int>> drawn(4);
    std::vector<std::thread>      threads;
    for (auto& values : drawn) {
        threads.emplace_back([&values] {
            for (int i = 0; i < 500; ++i) {
                values.push_back(Randomizer::GetRandomInt(0, 1000));
            }
        });
    }
    // Joining comes before the results are read, since the vectors are still being written until
    // then. Destroying a thread that is still joinable would also end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& values : drawn) {
        ASSERT_EQ(values.size(), 500u);
        EXPECT_THAT(values, Each(testing::AllOf(Ge(0), Lt(1000))));
    }
    // Seeded from different identifiers, the threads do not repeat one another.
    EXPECT_NE(drawn[0], drawn[1]);
    // Two sequences of 500 draws from 1000 values will not match by chance, so equality would mean
    // that two threads began from the same state.
    EXPECT_NE(drawn[2], drawn[3]);
}

}  // namespace
}  // namespace RandomizerTests

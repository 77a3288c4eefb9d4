/*
 * Checks the queries that explain why a progression is locked and those that decode its additional
 * properties. The unlock tests start from a progression held back by its cost alone, apply one
 * change, and ask both whether it can be bought and whether minimum statistics are the only
 * obstacle. The property tests store raw text under a key and compare the decoded list or record.
 * Bad input is treated in two ways: a malformed statistic amount throws, while a malformed
 * item-level text reads as absent.
 */
#include "ledger/maps/ProgressionExtension.h"
#include "ledger/maps/ItemLevelMin.h"
#include "ledger/maps/ItemLevelMinProperty.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/systems/Progression.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using MetaKit::Progression;
using MetaKit::ProgressionPreconditions;
using TembuPavro::Core::ItemLevelMin;
using TembuPavro::Core::ItemLevelMinProperty;
using TembuPavro::Core::ProgressionExtension;
using StatsMinimums = std::optional<std::vector<std::pair<std::string, int64_t>>>;
using Addresses = std::optional<std::vector<std::string>>;

// A locked progression whose unmet preconditions have an empty direct part: only its cost (which
// the kit's record does not list) stands in the way.
Progression LockedByCostOnly() {
    Progression progression;
    progression.Id = "arcade_wing";
    // Both optionals must be engaged: an empty direct part means that no listed condition is
    // unmet, while a missing one makes the progression not purchasable. The id is set because the
    // error message for a bad amount quotes it.
    progression.UnmetPreconditions.emplace().Direct.emplace();
    return progression;
}

// Valid only while UnmetPreconditions and its Direct part both hold a value; dereferencing an
// empty optional is undefined. Cases that reset either one therefore do not call this afterwards.
ProgressionPreconditions& Direct(Progression& progression) {
    return *progression.UnmetPreconditions->Direct;
}

// Turns the table into a list of pairs so that gtest can compare it with the expected one, order
// included. None stays none, which keeps "not blocked by statistics only" distinct from an empty
// table.
StatsMinimums Flatten(const std::optional<Engine::Dictionary<std::string, int64_t>>& table) {
    if (!table) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, int64_t>> pairs;
    for (const auto& [name, minimum] : *table) {
        pairs.emplace_back(name, minimum);
    }
    return pairs;
}

// ---- the purchase and statistics queries ----

struct UnlockCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*shape)(Progression&);  // applied to LockedByCostOnly()
    bool          purchasable;
    StatsMinimums statsMinOnly;
};

class ProgressionUnlockTest : public ::testing::TestWithParam<UnlockCase> {};

// Both queries run on the same progression, and no case expects a purchase and a statistics list
// together: an unmet minimum statistic already rules out buying.
TEST_P(ProgressionUnlockTest, PurchasableAndStatsMinOnlyFollowTheUnmetConditions) {
    const UnlockCase& c = GetParam();
    Progression       progression = LockedByCostOnly();
    c.shape(progression);
    EXPECT_EQ(ProgressionExtension::IsPurchasable(progression), c.purchasable);
    EXPECT_EQ(Flatten(ProgressionExtension::IsBlockedByStatsMinOnly(progression)), c.statsMinOnly);
}

using Pairs = std::vector<std::pair<std::string, int64_t>>;

INSTANTIATE_TEST_SUITE_P(
    Conditions, ProgressionUnlockTest,
    ::testing::Values(
        UnlockCase{"CostOnly", [](Progression&) {}, true, std::nullopt},
        UnlockCase{"StatsMinOnly", [](Progression& p) { Direct(p).StatsMin.Add("level", "10"); }, false,
                   Pairs{{"level", 10}}},
        UnlockCase{"StatsMinKeepOrderSignsAndBlanks",
                   [](Progression& p) {
                       // Amounts are stored as text and read as 64-bit numbers. Blanks around "
                       // 250 " are dropped, a leading sign is accepted, and 4000000000 would not
                       // fit in 32 bits (at most 2147483647). The pairs come back in the order
                       // they were added, not sorted by name.
                       Direct(p).StatsMin.Add("visits", " 250 ");
                       Direct(p).StatsMin.Add("debt", "-3");
                       Direct(p).StatsMin.Add("level", "+4000000000");
                   },
                   false, Pairs{{"visits", 250}, {"debt", -3}, {"level", 4000000000}}},
        UnlockCase{"UnlockedWithoutConditions",
                   [](Progression& p) {
                       // With nothing unmet and already unlocked, the answer is still not
                       // purchasable: there is nothing left to buy.
                       p.Unlocked = true;
                       p.UnmetPreconditions.reset();
                   },
                   false, std::nullopt},
        UnlockCase{"UnlockedKeepingStatsMin",
                   [](Progression& p) {
                       // Being unlocked outweighs leftover conditions, so the minimum on "level"
                       // is not reported.
                       p.Unlocked = true;
                       Direct(p).StatsMin.Add("level", "10");
                   },
                   false, std::nullopt},
        UnlockCase{"LockedByLevelReqWithEmptyValue",
                   [](Progression& p) { p.AdditionalProperties.Add("locked_by_level_req", ""); }, false,
                   std::nullopt},
        UnlockCase{"LockedByLevelReqWithStatsMin",
                   [](Progression& p) {
                       // Presence of the key decides, not its text: even the value "false" marks
                       // the progression as locked by a level requirement and suppresses the
                       // statistics list. The case above shows the same for an empty value.
                       p.AdditionalProperties.Add("locked_by_level_req", "false");
                       Direct(p).StatsMin.Add("level", "10");
                   },
                   false, std::nullopt},
        UnlockCase{"NoUnmetPreconditions", [](Progression& p) { p.UnmetPreconditions.reset(); }, false,
                   std::nullopt},
        UnlockCase{"UnmetPreconditionsWithoutDirectPart",
                   [](Progression& p) { p.UnmetPreconditions->Direct.reset(); }, false, std::nullopt},
        // Each other kind of condition holds the progression back, even next to minimum statistics.
        UnlockCase{"CurrencyMax",
                   [](Progression& p) {
                       // The minimum statistic is added on purpose. Alone it would yield a list,
                       // so a result of none can only come from the currency condition; without
                       // it, none would prove nothing about this check.
                       Direct(p).CurrencyMax.Add("coins", "5");
                       Direct(p).StatsMin.Add("level", "1");
                   },
                   false, std::nullopt},
        UnlockCase{"CurrencyMin", [](Progression& p) { Direct(p).CurrencyMin.Add("coins", "5"); }, false,
                   std::nullopt},
        UnlockCase{"Achievements",
                   [](Progression& p) {
                       Direct(p).Achievements.push_back("first_day");
                       Direct(p).StatsMin.Add("level", "1");
                   },
                   false, std::nullopt},
        UnlockCase{"Progressions", [](Progression& p) { Direct(p).Progressions.push_back("map_2"); }, false,
                   std::nullopt},
        UnlockCase{"EnergyMin",
                   [](Progression& p) {
                       Direct(p).EnergyMin.Add("stamina", "100");
                       Direct(p).StatsMin.Add("level", "1");
                   },
                   false, std::nullopt},
        UnlockCase{"EnergyMax", [](Progression& p) { Direct(p).EnergyMax.Add("stamina", "100"); }, false,
                   std::nullopt},
        UnlockCase{"ItemsMin", [](Progression& p) { Direct(p).ItemsMin.Add("robot_helper", "1"); }, false,
                   std::nullopt},
        UnlockCase{"ItemsMax",
                   [](Progression& p) {
                       // A limit of "0" still counts as a condition: the entry's presence matters,
                       // not its amount.
                       Direct(p).ItemsMax.Add("robot_helper", "0");
                       Direct(p).StatsMin.Add("level", "1");
                   },
                   false, std::nullopt},
        UnlockCase{"StatsMax",
                   [](Progression& p) {
                       // A maximum on the same statistic is a different kind of condition, so
                       // "level" having a minimum as well does not make this a minimums-only
                       // block.
                       Direct(p).StatsMax.Add("level", "30");
                       Direct(p).StatsMin.Add("level", "1");
                   },
                   false, std::nullopt}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST(ProgressionExtension, AMinimumStatisticThatIsNoWholeNumberThrowsNamingIt) {
    // Covers a word, a fraction, an empty text and a number too large for 64 bits: twenty nines
    // exceed 9223372036854775807. The last must be rejected, not clamped or wrapped.
    for (const char* bad : {"ten", "1.5", "", "99999999999999999999"}) {
        Progression progression = LockedByCostOnly();
        // A valid entry comes first, so the message has to name the statistic that failed and not
        // simply the first in the table.
        Direct(progression).StatsMin.Add("visits", "3");
        Direct(progression).StatsMin.Add("level", bad);
        try {
            ProgressionExtension::IsBlockedByStatsMinOnly(progression);
            // Reached only if nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining texts are still tried.
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const Engine::FormatException& error) {
            EXPECT_EQ(
                std::string(error.what()),
                std::string("The progression \"arcade_wing\" has a minimum of the statistic \"level\" that "
                            "is not a whole number: \"") +
                    bad + "\".");
        }
        // The purchase query does not read the amounts: it still answers.
        EXPECT_FALSE(ProgressionExtension::IsPurchasable(progression));
    }
    // A progression held back by something else never reads the minimums.
    Progression other = LockedByCostOnly();
    // "ten" would throw if it were parsed. Getting none instead shows that the other kinds of
    // condition are checked before any amount is read.
    Direct(other).StatsMin.Add("level", "ten");
    Direct(other).Progressions.push_back("map_2");
    EXPECT_EQ(ProgressionExtension::IsBlockedByStatsMinOnly(other), std::nullopt);
}

// ---- map layers ----

struct LayersCase {
    const char*                name;
    std::optional<std::string> value;  // none: the key is absent
    Addresses                  expected;
};

class ProgressionLayersTest : public ::testing::TestWithParam<LayersCase> {};

// Runs each text under both keys in turn. Empty addresses survive here, so the positions in the
// result match the positions between the commas.
TEST_P(ProgressionLayersTest, BothListsSplitAtCommasTrimAndKeepEmptyAddresses) {
    const LayersCase& c = GetParam();
    for (const char* key :
         {ProgressionExtension::MapLayersToUnlockKey, ProgressionExtension::MapLayersToLockKey}) {
        Progression progression;
        // A comma-separated value under an unrelated key, which neither list may pick up.
        progression.AdditionalProperties.Add("item_level_min_property", "a,b");
        if (c.value) {
            progression.AdditionalProperties.Add(key, *c.value);
        }
        // Compares as std::string because two character pointers would compare by address, not by
        // text.
        const bool unlock = std::string(key) == ProgressionExtension::MapLayersToUnlockKey;
        // The list whose key was not set must be none, so each round also checks that the two keys
        // are not mixed up.
        EXPECT_EQ(ProgressionExtension::MapLayersToUnlock(progression), unlock ? c.expected : std::nullopt)
            << key;
        EXPECT_EQ(ProgressionExtension::MapLayersToLock(progression), unlock ? std::nullopt : c.expected)
            << key;
    }
}

// Splitting at n commas gives n + 1 addresses: "" has no comma and gives one empty address, and "
// , " gives two blank parts that trim to "". Trimming touches only the ends of a part, so "wall
// north" keeps its inner space.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ProgressionLayersTest,
    ::testing::Values(
        LayersCase{"Absent", std::nullopt, std::nullopt},
        LayersCase{"EmptyValueIsOneEmptyAddress", "", std::vector<std::string>{""}},
        LayersCase{"One", "zone_1", std::vector<std::string>{"zone_1"}},
        LayersCase{"TrimmedBothEnds", " a ,\tb ", std::vector<std::string>{"a", "b"}},
        LayersCase{"TwoCommasInARowGiveAnEmptyAddress", "a,,b", std::vector<std::string>{"a", "", "b"}},
        LayersCase{"BlankPartsStayAsEmpty", " , ", std::vector<std::string>{"", ""}},
        LayersCase{"InnerSpaceKept", "wall north, gate", std::vector<std::string>{"wall north", "gate"}}),
    [](const ::testing::TestParamInfo<LayersCase>& info) { return std::string(info.param.name); });

// ---- item-level condition ----

struct ItemLevelCase {
    const char*                         name;
    std::optional<std::string>          value;  // none: the key is absent
    std::optional<ItemLevelMinProperty> expected;
};

class ProgressionItemLevelTest : public ::testing::TestWithParam<ItemLevelCase> {};

TEST_P(ProgressionItemLevelTest, ReadsTheRecordOrGivesNone) {
    const ItemLevelCase& c = GetParam();
    Progression          progression;
    if (c.value) {
        progression.AdditionalProperties.Add(ProgressionExtension::ItemLevelMinPropertyKey, *c.value);
    }
    // The function called here has the same name as the record type it returns; the class
    // qualifier selects the function.
    const std::optional<ItemLevelMinProperty> read = ProgressionExtension::ItemLevelMinProperty(progression);
    // Stops the test when only one side has a value, since the comparisons below dereference both.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
        EXPECT_EQ(read->PropertyName, c.expected->PropertyName);
        EXPECT_EQ(read->PropertyValue, c.expected->PropertyValue);
        EXPECT_EQ(read->LevelMin, c.expected->LevelMin);
    }
}

// Missing members read as "" and 0, and unknown ones are ignored, but anything that is not one
// well-formed object gives none instead of an exception. Members are not converted: the text "3"
// is no level, and 3000000000 exceeds the 32-bit maximum of 2147483647. One bad member discards
// the whole record, even when property_name was readable.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressionItemLevelTest,
    ::testing::Values(
        ItemLevelCase{"Absent", std::nullopt, std::nullopt},
        ItemLevelCase{
            "Whole", R"({"property_name": "rarity", "property_value": "epic", "level_min": 3, "other": [1]})",
            ItemLevelMinProperty{"rarity", "epic", 3}},
        ItemLevelCase{"MissingMembersAreEmpty", R"({"property_name": "rarity"})",
                      ItemLevelMinProperty{"rarity", "", 0}},
        ItemLevelCase{"NotJson", "rarity=epic", std::nullopt}, ItemLevelCase{"Empty", "", std::nullopt},
        ItemLevelCase{"Array", R"([{"property_name": "rarity"}])", std::nullopt},
        ItemLevelCase{"JsonText", R"("rarity")", std::nullopt},
        ItemLevelCase{"JsonNull", "null", std::nullopt},
        ItemLevelCase{"LevelAsText", R"({"property_name": "rarity", "level_min": "3"})", std::nullopt},
        ItemLevelCase{"LevelBeyond32Bits", R"({"level_min": 3000000000})", std::nullopt},
        ItemLevelCase{"TrailingText", R"({"level_min": 3} x)", std::nullopt}),
    [](const ::testing::TestParamInfo<ItemLevelCase>& info) { return std::string(info.param.name); });

// Parses straight into the record, so it pins the JSON names, which differ from the members:
// "item_level_min" fills ItemLevelMininums and "property_level_min" fills PropertyLevelMinimum.
// Renaming a member must leave these names alone.
TEST(ItemLevelMin, ReadsUnderItsWireNames) {
    const auto record = MetaKit::Json::Parse<ItemLevelMin>(
        R"({"item_level_min": {"claw": 2, "racer": 5},
            "property_level_min": [{"property_name": "rarity", "property_value": "rare", "level_min": 4}]})");
    ASSERT_EQ(record.ItemLevelMininums.Count(), 2);
    EXPECT_EQ(record.ItemLevelMininums.Keys(), (std::vector<std::string>{"claw", "racer"}));
    EXPECT_EQ(record.ItemLevelMininums.At("racer"), 5);
    // The size is asserted first because indexing an empty vector below would be undefined.
    ASSERT_EQ(record.PropertyLevelMinimum.size(), 1u);
    EXPECT_EQ(record.PropertyLevelMinimum[0].PropertyValue, "rare");
    EXPECT_EQ(record.PropertyLevelMinimum[0].LevelMin, 4);
}

}  // namespace

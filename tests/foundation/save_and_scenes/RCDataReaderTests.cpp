/*
 * Checks how RCDataReader::Parse turns JSON text into typed records and how it reports text that
 * does not fit. Parse takes the record type as its template argument and yields an optional, which
 * is empty for the JSON text null. A value of the wrong kind throws an RCDataException whose Path
 * names the spot. Two parameterised suites run tables of cases, one for condition names and one
 * for failures, and the plain tests cover enumerations and member names. The tests share no state,
 * so their order does not matter.
 */
#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/CenterLevelConfig.h"
#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/save_and_scenes/FeedbackFormData.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/SkinsConfig.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using QuorVella::RCData;
using QuorVella::RCDataReader;

struct ConditionCase {
    const char*                                    text;
    QuorVella::BoosterConfig::BoosterConditionType expected;
};

class BoosterConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// ConditionType() is worked out from ConditionTypeString, so the test sets that field directly and
// parses no JSON. The text is streamed into the failure message to show which row broke.
TEST_P(BoosterConditionTest, TypeNamesMatchIgnoringCaseAndAnyOtherWordIsZone) {
    QuorVella::BoosterConfig::BoosterCondition condition;
    condition.ConditionTypeString = GetParam().text;
    EXPECT_EQ(condition.ConditionType(), GetParam().expected) << GetParam().text;
}

using ConditionType = QuorVella::BoosterConfig::BoosterConditionType;
// DayCounts has one letter more than DayCount and must give Zone, so the whole word has to match
// and not just its start. An unknown word such as Weekday is not an error either.
INSTANTIATE_TEST_SUITE_P(Texts, BoosterConditionTest,
                         ::testing::Values(ConditionCase{"DayCount", ConditionType::DayCount},
                                           ConditionCase{"daycount", ConditionType::DayCount},
                                           ConditionCase{"DAYCOUNT", ConditionType::DayCount},
                                           ConditionCase{"Zone", ConditionType::Zone},
                                           ConditionCase{"zone", ConditionType::Zone},
                                           ConditionCase{"DayCounts", ConditionType::Zone},
                                           ConditionCase{"Weekday", ConditionType::Zone},
                                           ConditionCase{"", ConditionType::Zone}));

TEST(RCDataReaderTest, EnumerationsReadFromNumbersOrNamesAlsoAsDictionaryKeys) {
    // The dictionary keys show three ways to write an enumeration: its exact name, a number in
    // quotes and a name in another case. Here "2" must become ChipRain and "energycell" must
    // become EnergyCell.
    const auto record = RCDataReader::Parse<RCData<QuorVella::BoosterConfig>>(R"({"data": {"config": {
        "Magnet": {"activityDuration": 30, "conditions": [{"ConditionType": "daycount", "ConditionId": "3"}]},
        "2": {"activityDuration": 10},
        "energycell": {"positionCooldown": 7.0}}}, "enable": true})");
    ASSERT_TRUE(record);
    const auto& config = record->data.Config;
    // Keys() has to follow the order of the JSON text. The extra parentheses keep the commas of
    // the braced list from splitting the macro's arguments.
    EXPECT_EQ(config.Keys(), (std::vector<QuorVella::BoosterType>{QuorVella::BoosterType::Magnet,
                                                                  QuorVella::BoosterType::ChipRain,
                                                                  QuorVella::BoosterType::EnergyCell}));
    EXPECT_EQ(config.Find(QuorVella::BoosterType::Magnet)->Conditions.at(0).ConditionType(),
              ConditionType::DayCount);
    // The text says 7.0, so a whole number written with a decimal point is accepted. Compare the
    // 1.5 that is refused for an amount further down.
    EXPECT_EQ(config.Find(QuorVella::BoosterType::EnergyCell)->positionCooldown, 7);
    // The text has no minimum build, and the field then reads as 0.
    EXPECT_EQ(record->minBuildNumber, 0);

    const auto ability = RCDataReader::Parse<QuorVella::PlayerAbilityConfig>(
        R"({"playerAbilityLevels": [{"type": "MoveSpeed"}, {"type": 4, "playerCoinCost": 20}, null]})");
    ASSERT_TRUE(ability);
    ASSERT_EQ(ability->playerAbilityLevels.size(), 3u);
    EXPECT_EQ(ability->playerAbilityLevels[0].type, QuorVella::PlayerAbilityType::MoveSpeed);
    EXPECT_EQ(ability->playerAbilityLevels[1].type, QuorVella::PlayerAbilityType::CollectionRadius);
    EXPECT_EQ(ability->playerAbilityLevels[1].cost, 20);
    // A null element still takes its place in the list, which is why the size is 3, and it reads
    // as a record with its default type.
    EXPECT_EQ(ability->playerAbilityLevels[2].type, QuorVella::PlayerAbilityType::None);

    // A whole text of null means that there is no record: the result is nullopt and nothing is
    // thrown.
    EXPECT_EQ(RCDataReader::Parse<QuorVella::SkinsConfig>("null"), std::nullopt);
}

TEST(RCDataReaderTest, MemberNamesMatchExactlyFirstThenIgnoringCase) {
    // The centre-level record is written both ways; both read the same.
    for (const char* text : {R"({"MaxLevelThresholds": [10, 20, 30], "levelDatas": [{"target": 5,
                                 "energyValues": {"maxEnergy": 50, "refillSec": 60, "refillCount": 5}}]})",
                             R"({"maxLevelThresholds": [10, 20, 30], "levelDatas": [{"target": 5,
                                 "EnergyValues": {"MaxEnergy": 50, "RefillSec": 60, "RefillCount": 5}}]})"}) {
        const auto config = RCDataReader::Parse<QuorVella::CenterLevelConfig>(text);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->maxLevelThresholds, (std::vector<int32_t>{10, 20, 30}));
        ASSERT_EQ(config->levelDatas.size(), 1u);
        EXPECT_EQ(config->levelDatas[0].EnergyValues.MaxEnergy, 50);
        EXPECT_EQ(config->levelDatas[0].EnergyValues.RefillCount, 5);
    }
    // The inexact "URL" comes first in the text. A reader that took the first match ignoring case
    // would yield "upper", so this fails unless the exact name has priority.
    const auto exact =
        RCDataReader::Parse<QuorVella::FeedbackFormData>(R"({"URL": "upper", "url": "exact"})");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->url, "exact");
}

struct InvalidRecordCase {
    const char* text;
    const char* where;  // the path the message names
};

class RCDataReaderFailureTest : public ::testing::TestWithParam<InvalidRecordCase> {};

TEST_P(RCDataReaderFailureTest, AValueOfTheWrongKindNamesWhereItIs) {
    try {
        (void)RCDataReader::Parse<RCData<QuorVella::DailyRewardConfig>>(GetParam().text);
        // Reached when Parse did not throw. Without it, a reader that accepted the bad text would
        // pass the test unnoticed.
        ADD_FAILURE() << "read: " << GetParam().text;
    } catch (const QuorVella::RCDataException& error) {
        EXPECT_EQ(error.Path(), GetParam().where) << error.what();
    }
}

// Expected paths join members with dots and put list positions in brackets counted from 0, as in
// data.cashDatas[0].amount. The amount 3000000000 is a whole number but exceeds 2147483647, the
// largest signed 32-bit value, so it fails like 1.5. A number in quotes is not converted, as the
// "2" for multiplierMap02 shows.
INSTANTIATE_TEST_SUITE_P(
    Records, RCDataReaderFailureTest,
    ::testing::Values(
        InvalidRecordCase{R"({"data": {"cashDatas": [{"amount": 1.5}]}})", "data.cashDatas[0].amount"},
        InvalidRecordCase{R"({"data": {"cashDatas": [{"amount": 3000000000}]}})", "data.cashDatas[0].amount"},
        InvalidRecordCase{R"({"data": {"dailyRewardDatas": [{"items": [{"type": "Diamond"}]}]}})",
                          "data.dailyRewardDatas[0].items[0].type"},
        InvalidRecordCase{R"({"data": {"multiplierMap02": "2"}})", "data.multiplierMap02"},
        InvalidRecordCase{R"({"data": [], "enable": true})", "data"},
        InvalidRecordCase{R"({"enable": "yes"})", "enable"}, InvalidRecordCase{"[1, 2", ""}));

// The shipped defaults: every name has one, and every typed record reads into its record type

}  // namespace

// The daily reward's rules on their own: the day check, the machine count it reads, the day's
// cash, the stored date, the countdown text and the number of icons a grant flies.
#include "centre/tokens/TokensBeginningOfMaps.h"
#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RCDataReader.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"
#include "rewards/daily_reward/DailyReward.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "tests/support/ShippedContent.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using Engine::DateTime;
using QuorVella::DailyRewardConfig;
using QuorVella::SavedData;
using QuorVella::SaveValue;
using Quorvella::DailyReward::DailyReward;
using Quorvella::DailyReward::DailyRewardSystem;
using Quorvella::DailyReward::DailyRewardUI;

// The shipped "DailyRewardConfig" (seven tiles, five milestones up to day 30, seven cash rows from
// 100 for up to 2 machines, multipliers 2.5 and 5).
DailyRewardConfig ShippedConfig() {
    const nlohmann::json defaults = TestSupport::ReadShippedContent("resources/DefaultRemoteConfig.json");
    // Parse takes text, so the section is dumped back to JSON first. The settings sit in the
    // wrapper's data member, which the helper returns in place of the wrapper.
    const std::optional<QuorVella::RCData<DailyRewardConfig>> record =
        QuorVella::RCDataReader::Parse<QuorVella::RCData<DailyRewardConfig>>(
            defaults.at("DailyRewardConfig").dump());
    EXPECT_TRUE(record.has_value());
    // The expectation above records a failed parse without stopping the helper, so an empty config
    // is returned rather than dereferencing an empty optional.
    return record ? record->data : DailyRewardConfig{};
}

TEST(DailyRewardRules, TheShippedConfigurationHasWhatTheCalendarNeeds) {
    const DailyRewardConfig config = ShippedConfig();
    // Fatal on a mismatch, because the lines below index tiles 1 and 6 with no bounds check. The
    // item lists are read through at(0), which throws when a list is empty.
    ASSERT_EQ(config.dailyRewardDatas.size(), 7u);
    EXPECT_EQ(config.dailyRewardDatas[1].DailyRewardItems.at(0).RewardType, QuorVella::DailyRewardType::Gem);
    EXPECT_EQ(config.dailyRewardDatas[1].DailyRewardItems.at(0).RewardAmount, 20);
    EXPECT_EQ(config.dailyRewardDatas[6].DailyRewardItems.size(), 3u);
    ASSERT_EQ(config.periodicDailyRewardItemDatas.size(), 6u);
    // Day 10 gives the skin that has no other giver.
    const QuorVella::PeriodicDailyRewardData& skin = config.periodicDailyRewardItemDatas[2];
    EXPECT_EQ(skin.RewardDay, 10);
    ASSERT_EQ(skin.PeriodicDailyRewardItems.size(), 1u);
    EXPECT_EQ(skin.PeriodicDailyRewardItems[0].RewardType, QuorVella::PeriodicRewardType::Skin);
    EXPECT_EQ(skin.PeriodicDailyRewardItems[0].SkinId, "skin_golden_ticket");
    EXPECT_EQ(DailyRewardSystem::GetFinalPeriodicGiftDay(config), 30);
    ASSERT_EQ(config.cashDatas.size(), 7u);
    EXPECT_EQ(config.cashDatas[0].RewardAmount, 100);
    // MaxDevice is inclusive: two machines still earn this row's 100, and a third moves on to the
    // next row.
    EXPECT_EQ(config.cashDatas[0].MaxDevice, 2);
    EXPECT_FLOAT_EQ(config.multiplierMap02, 2.5f);
    EXPECT_FLOAT_EQ(config.multiplierMap03, 5.0f);
}

TEST(DailyRewardRules, TheDayCheckMovesTheRunAndTheMilestoneCounter) {
    struct Case {
        const char* what;
        // Whole days from the last claim to today. A negative value puts the stored claim date
        // after today.
        int         daysSinceClaim;
        int32_t     received;  // "DailyReceivedGiftCount" before
        int32_t     periodic;  // "PeriodicReceivedGiftCount" before
        bool        due;
        int32_t     receivedAfter;
        int32_t     periodicAfter;
    };
    const DateTime today(2026, 3, 10);
    // A difference of 0 or less is not due and leaves both counters alone. One day is due and
    // keeps the run, unless all seven tiles were received, when the run restarts at 0. Two days or
    // more also restart the run. The milestone counter returns to 1 only when such a gap meets a
    // count of at least 30: a gap with 33 gives 1, while the next day with 31 keeps 31.
    for (const Case& c : {
             Case{"the same day", 0, 3, 4, false, 3, 4},
             Case{"the clock set back a day", -1, 3, 4, false, 3, 4},
             Case{"the next day of a run", 1, 3, 4, true, 3, 4},
             Case{"the day after the seventh tile", 1, 7, 8, true, 0, 8},
             Case{"a gap of two days on day 4", 2, 3, 4, true, 0, 4},
             Case{"a long gap on day 4", 40, 3, 4, true, 0, 4},
             Case{"a gap once the final milestone was reached", 2, 3, 30, true, 0, 1},
             Case{"a gap past the final milestone", 3, 2, 33, true, 0, 1},
             Case{"the next day past the final milestone", 1, 2, 31, true, 2, 31},
         }) {
        SCOPED_TRACE(c.what);
        // Each case needs its own player, because the check changes the counters as well as
        // answering.
        SavedData player;
        player.SetData(DailyRewardSystem::ReceivedGiftCountKey, SaveValue(c.received));
        player.SetData(DailyRewardSystem::PeriodicReceivedGiftCountKey, SaveValue(c.periodic));
        EXPECT_EQ(
            DailyRewardSystem::CheckDailyGiftClaimable(player, today.AddDays(-c.daysSinceClaim), today, 30),
            c.due);
        // The default of -1 tells a stored 0 apart from a key that is absent.
        EXPECT_EQ(player.GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), c.receivedAfter);
        EXPECT_EQ(player.GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), c.periodicAfter);
    }
    // A player document without the counters reads them as 0 and 1.
    SavedData fresh;
    // Both keys hold real values after the call, not the -1 default, so the check stores the
    // counters even for a player who had neither.
    EXPECT_TRUE(DailyRewardSystem::CheckDailyGiftClaimable(fresh, today.AddDays(-2), today, 30));
    EXPECT_EQ(fresh.GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 0);
    EXPECT_EQ(fresh.GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), 1);
}

TEST(DailyRewardRules, TheCashFollowsTheMachinesOfTheMapThroughTheLandedDerivation) {
    const DailyRewardConfig config = ShippedConfig();
    struct Case {
        const char*            what;
        // An empty optional leaves the key out of the map, which is not the same as storing 0:
        // with 30 opened, no prestige key gives 31 machines, while a stored prestige of 0 gives
        // none.
        std::optional<int32_t> opened;    // "OpenedMachineCountInMap"
        std::optional<int32_t> prestige;  // "PrestigeLevel"
        int32_t                machines;
        int32_t                cash;  // on map01
    };
    for (const Case& c : {
             Case{"opened 30 after one prestige", 30, 1, 5, 500},
             Case{"opened 30 without a prestige key", 30, std::nullopt, 31,
                  config.cashDatas.back().RewardAmount},
             Case{"opened 30 with prestige 0", 30, 0, 0, 100},
             Case{"a new map", std::nullopt, std::nullopt, 0, 100},
         }) {
        SCOPED_TRACE(c.what);
        SavedData map;
        if (c.opened) {
            map.SetData("OpenedMachineCountInMap", SaveValue(*c.opened));
        }
        if (c.prestige) {
            map.SetData("PrestigeLevel", SaveValue(*c.prestige));
        }
        // The derivation takes the map by pointer because it also stores its result there. The
        // returned count is then what selects the cash row, so 5 machines lead to 500.
        const int32_t machines = TokenAndMoneySystem::TokensBeginningOfMaps::CurrentMachineCountInMap(&map);
        EXPECT_EQ(machines, c.machines);
        EXPECT_EQ(map.FindWholeNumber("CurrentOpenedMachineCountInMap"), c.machines) << "written back";
        EXPECT_EQ(DailyRewardSystem::CalculateCashReward(config, machines, "map01"), c.cash);
    }
}

TEST(DailyRewardRules, TheCashIsTheRowTimesTheMapRaisedToFifty) {
    DailyRewardConfig config;
    config.multiplierMap02 = 2.5f;
    config.multiplierMap03 = 5.0f;
    struct Case {
        int32_t     amount;
        const char* map;
        int32_t     cash;
    };
    // The row's amount is multiplied first and raised to a multiple of 50 afterwards. For 1250 on
    // map02, 1250 x 2.5 = 3125, which becomes 3150; for 1234 on map05, 1234 x 5 = 6170, which
    // becomes 6200. An exact multiple such as 6250 stays, and so does 0. Map07 uses the same
    // factor as map05.
    for (const Case& c : {Case{1234, "map01", 1250}, Case{1250, "map01", 1250}, Case{1234, "map02", 3100},
                          Case{1250, "map02", 3150}, Case{1234, "map05", 6200}, Case{1250, "map05", 6250},
                          Case{1234, "map07", 6200}, Case{0, "map01", 0}}) {
        // A single row reaching up to 10 machines covers the count of 3, so only the amount and
        // the map can change the result.
        config.cashDatas = {{c.amount, 10}};
        EXPECT_EQ(DailyRewardSystem::CalculateCashReward(config, 3, c.map), c.cash)
            << c.amount << " on " << c.map;
    }
    // The first row, in list order, that covers the count; past every row, the last.
    config.cashDatas = {{100, 2}, {250, 4}, {500, 6}};
    // Two machines fit the first row's limit of 2, three fall through to the row ending at 4, and
    // 99 is beyond the limit of 6, so the last row pays.
    EXPECT_EQ(DailyRewardSystem::CalculateCashReward(config, 2, "map01"), 100);
    EXPECT_EQ(DailyRewardSystem::CalculateCashReward(config, 3, "map01"), 250);
    EXPECT_EQ(DailyRewardSystem::CalculateCashReward(config, 99, "map01"), 500);
    config.cashDatas.clear();
    // With no rows there is no last one to fall back on, so the call throws instead of paying 0.
    // An empty milestone list is treated the same way.
    EXPECT_THROW(DailyRewardSystem::CalculateCashReward(config, 1, "map01"), Engine::ContentException);
    EXPECT_THROW(DailyRewardSystem::GetFinalPeriodicGiftDay(config), Engine::ContentException);
}

TEST(DailyRewardRules, TheClaimDateIsAnInvariantDateText) {
    EXPECT_EQ(DailyRewardSystem::DateText(DateTime(2026, 1, 2)), "2026-01-02");
    EXPECT_EQ(DailyRewardSystem::ParseDate("2026-01-02"), DateTime(2026, 1, 2));
    // What a device wrote in the general date-and-time form still reads as its date.
    EXPECT_EQ(DailyRewardSystem::ParseDate("01/02/2026 00:00:00"), DateTime(2026, 1, 2));
    // An unreadable text gives an empty optional, not an exception. The last entry has the right
    // shape but no such month or day.
    for (const char* bad : {"", "yesterday", "02.01.2026", "2026-13-40"}) {
        EXPECT_FALSE(DailyRewardSystem::ParseDate(bad).has_value()) << bad;
    }
}

TEST(DailyRewardRules, TheCountdownShowsTheTimeToTheNextLocalMidnight) {
    struct Case {
        DateTime    now;
        const char* text;
    };
    // Seconds are cut off, not rounded: 9:15:20 leaves 14:44:40 and shows 14h 44m, and the last
    // half minute shows 0h 0m. Exactly at midnight a full day remains, shown as 24 hours.
    for (const Case& c :
         {Case{DateTime(2026, 1, 1, 22, 30, 0), "1h 30m"}, Case{DateTime(2026, 1, 1, 23, 59, 30), "0h 0m"},
          Case{DateTime(2026, 1, 1, 0, 0, 0), "24h 0m"}, Case{DateTime(2026, 1, 1, 9, 15, 20), "14h 44m"}}) {
        EXPECT_EQ(DailyRewardUI::TimerText(c.now), c.text) << c.now.ToString();
    }
}

TEST(DailyRewardRules, AGrantFliesOneIconPerUnitUpToTen) {
    // A fraction adds no icon, so 10.5 gives 10, and larger amounts stop at the cap.
    for (const auto& [amount, icons] :
         {std::pair{8.0f, 8}, {10.0f, 10}, {10.5f, 10}, {30.0f, 10}, {0.0f, 0}}) {
        EXPECT_EQ(DailyReward::FlyIconCount(amount), icons) << amount;
    }
    QuorVella::DailyRewardItemData gems;
    gems.RewardType = QuorVella::DailyRewardType::Gem;
    gems.RewardAmount = 4;
    EXPECT_EQ(DailyReward::ScaledAmount(gems, 2.0f), 8);
    EXPECT_EQ(DailyReward::ScaledAmount(gems, 1.0f), 4);
}

}  // namespace
}  // namespace RewardsTests

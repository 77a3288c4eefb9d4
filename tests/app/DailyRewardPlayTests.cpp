// The daily reward in the running game: a new player's first day offers nothing, the next
// calendar day's first start offers the calendar and its first tile, and the lost-earnings offer
// of the floor left behind waits for the daily reward's decision.
#include "platform/engine/Application.h"
#include "tests/app/ShippedRun.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

constexpr int64_t kDayMs = 86'400'000;

// Plays a run as a process of its own (no stop carried over from an earlier run) and reads its report.
nlohmann::json Play(const ArcadeCentre::PlayOptions& options) {
    Engine::Application::ResetForTests();
    return AppTests::PlayAndReadReport(options);
}

// Moves the data folder's calendar on by a day, as a player coming back the next day finds it.
void NextDay(const TestSupport::TempFolder& folder) {
    const std::filesystem::path clock = folder.Path() / "data" / "clock.json";
    nlohmann::json              value = nlohmann::json::parse(std::ifstream(clock));
    value["utc_ms"] = value.at("utc_ms").get<int64_t>() + kDayMs;
    std::ofstream(clock) << value.dump();
}

std::vector<std::string> PopupIds(const nlohmann::json& report) {
    std::vector<std::string> ids;
    for (const nlohmann::json& popup : report.at("popups_shown")) {
        ids.push_back(popup.at("id"));
    }
    return ids;
}

double ShownAt(const nlohmann::json& report, const std::string& id) {
    for (const nlohmann::json& popup : report.at("popups_shown")) {
        if (popup.at("id") == id) {
            return popup.at("at");
        }
    }
    return -1;
}

TEST(DailyRewardPlayTest, TheFirstDayOffersNothingAndTheNextDayOffersItsFirstTile) {
    TestSupport::TempFolder folder("arcade-play-daily-reward");
    const nlohmann::json    day = Play(AppTests::ShippedRun(folder, "first_day.json", 600));
    EXPECT_EQ(
        day["daily_reward"],
        nlohmann::json(
            {{"offered", false}, {"claimed_tile", nullptr}, {"doubled", false}, {"received_count", 0}}));

    NextDay(folder);
    const nlohmann::json next = Play(AppTests::ShippedRun(folder, "daily_reward.json", 60));
    EXPECT_TRUE(next["failures"].empty()) << next["failures"];
    EXPECT_EQ(next["input_actions_missed"], 0);
    EXPECT_EQ(
        next["daily_reward"],
        nlohmann::json({{"offered", true}, {"claimed_tile", 0}, {"doubled", false}, {"received_count", 1}}));
    const std::vector<std::string> shown = PopupIds(next);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "DailyRewardUI");
    // One machine bought on map01: the first cash row, 100; the floor the first day left behind,
    // offered after the claim, is claimed too.
    EXPECT_EQ(next["cash"].get<int64_t>(),
              day["cash"].get<int64_t>() + 100 + next["lost_earnings_offered"].get<int64_t>());
}

TEST(DailyRewardPlayTest, TheLostEarningsOfferWaitsForTheDailyRewardsDecision) {
    // A first run leaves the 25 starter tokens on the floor: 500 in cash, more than 100.
    TestSupport::TempFolder sameDayFolder("arcade-play-daily-same-day");
    ASSERT_EQ(Play(AppTests::ShippedRun(sameDayFolder, "", 10))["tokens_on_floor"], 25);
    // The same day no daily reward is due: the offer comes as soon as the map has started.
    const nlohmann::json sameDay = Play(AppTests::ShippedRun(sameDayFolder, "", 10));
    EXPECT_EQ(PopupIds(sameDay), std::vector<std::string>{"TokenCollectPopup"});
    EXPECT_FALSE(sameDay["daily_reward"]["offered"]);
    const double alone = ShownAt(sameDay, "TokenCollectPopup");

    // The next day the calendar decides first; the offer is queued behind it and shows once the
    // tile is claimed.
    TestSupport::TempFolder nextDayFolder("arcade-play-daily-next-day");
    ASSERT_EQ(Play(AppTests::ShippedRun(nextDayFolder, "", 10))["tokens_on_floor"], 25);
    NextDay(nextDayFolder);
    const nlohmann::json next = Play(AppTests::ShippedRun(nextDayFolder, "daily_reward.json", 60));
    EXPECT_TRUE(next["failures"].empty()) << next["failures"];
    EXPECT_EQ(PopupIds(next), (std::vector<std::string>{"DailyRewardUI", "TokenCollectPopup"}));
    EXPECT_GT(ShownAt(next, "DailyRewardUI"), alone + 1.5)
        << "the calendar comes two seconds after the start";
    EXPECT_GT(ShownAt(next, "TokenCollectPopup"), ShownAt(next, "DailyRewardUI"));
    EXPECT_EQ(next["lost_earnings_offered"], 500);
    EXPECT_EQ(next["daily_reward"]["claimed_tile"], 0);
    EXPECT_EQ(next["cash"], 600) << "the tile's 100 and the floor's 500";
}

}  // namespace

// The daily reward's milestone strip in the running game: a new player's counter moves on with
// each day's claim and the milestone of day 3 pays its player coins with the third tile; a
// configuration without a milestone to place, or one naming a skin the item codex lacks, still
// offers and claims the day's tile, and the lost-earnings offer still follows the decision.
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

TEST(MilestonesPlayTest, EachDaysClaimMovesTheCounterAndTheThirdPaysTheFirstMilestone) {
    TestSupport::TempFolder     folder("arcade-play-milestones");
    std::vector<nlohmann::json> runs;
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        if (run > 1) {
            NextDay(folder);
        }
        runs.push_back(Play(AppTests::ShippedRun(folder, "milestones.json", 60)));
        const nlohmann::json& report = runs.back();
        EXPECT_TRUE(report["failures"].empty()) << report["failures"];
        EXPECT_EQ(report["input_actions_missed"], 0);
        EXPECT_EQ(report["milestone_counter"], run);
        if (run == 1) {
            EXPECT_FALSE(report["daily_reward"]["offered"]) << "a first start records the date";
        } else {
            EXPECT_EQ(report["daily_reward"]["claimed_tile"], run - 2);
            EXPECT_EQ(PopupIds(report).front(), "DailyRewardUI");
        }
    }
    EXPECT_EQ(runs[1]["milestones_claimed"], nlohmann::json::array());
    EXPECT_EQ(runs[2]["milestones_claimed"], nlohmann::json::array());
    EXPECT_EQ(runs[3]["milestones_claimed"], nlohmann::json::array({3}));
    EXPECT_EQ(runs[3]["player_coins"].get<int64_t>(), runs[2]["player_coins"].get<int64_t>() + 15);
}

// A copy of the shipped content whose "DailyRewardConfig" has these milestones.
std::filesystem::path ContentWithMilestones(const TestSupport::TempFolder& folder,
                                            const nlohmann::json&          milestones) {
    const std::filesystem::path content = folder.Path() / "content";
    std::filesystem::copy(ARCADE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const std::filesystem::path config = content / "resources" / "DefaultRemoteConfig.json";
    nlohmann::json              value = nlohmann::json::parse(std::ifstream(config));
    value["DailyRewardConfig"]["data"]["periodicRewardItemDatas"] = milestones;
    std::ofstream(config) << value.dump(2);
    return content;
}

TEST(MilestonesPlayTest, AStripWithNothingToPlaceOrAnUnknownSkinStillOffersAndClaimsTheDay) {
    const nlohmann::json gems = {{"type", 2}, {"amount", 5}, {"skinId", ""}, {"boostId", 0}};
    struct Case {
        const char*    what;
        nlohmann::json milestones;
        nlohmann::json claimed;
    };
    for (const Case& c : {
             Case{"every day 0 (F = 0)", nlohmann::json::array({{{"items", {gems}}, {"day", 0}}}),
                  nlohmann::json::array()},
             Case{"an unknown skin on day 1",
                  nlohmann::json::array(
                      {{{"items",
                         {{{"type", 5}, {"amount", 0}, {"skinId", "skin_nowhere"}, {"boostId", 0}}, gems}},
                        {"day", 1}},
                       {{"items", {gems}}, {"day", 30}}}),
                  nlohmann::json::array({1})},
         }) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case: the game keeps what it read from a content folder.
        TestSupport::TempFolder   folder(std::string("arcade-play-milestones-") +
                                         (c.claimed.empty() ? "none" : "skin"));
        const auto                content = ContentWithMilestones(folder, c.milestones);
        ArcadeCentre::PlayOptions first = AppTests::ShippedRun(folder, "", 10);
        first.contentDir = content.string();
        const nlohmann::json day1 = Play(first);  // leaves the starter tokens on the floor
        ASSERT_EQ(day1["tokens_on_floor"], 25);
        NextDay(folder);
        ArcadeCentre::PlayOptions next = AppTests::ShippedRun(folder, "milestones.json", 60);
        next.contentDir = content.string();
        next.inputPath = (content / "play" / "milestones.json").string();
        const nlohmann::json day2 = Play(next);
        EXPECT_TRUE(day2["failures"].empty()) << day2["failures"];
        EXPECT_EQ(day2["daily_reward"]["claimed_tile"], 0);
        EXPECT_EQ(day2["milestone_counter"], 2);
        EXPECT_EQ(day2["milestones_claimed"], c.claimed);
        // The lost-earnings offer still comes after the decision.
        EXPECT_EQ(PopupIds(day2), (std::vector<std::string>{"DailyRewardUI", "TokenCollectPopup"}));
        EXPECT_EQ(day2["gems"].get<int64_t>() - day1["gems"].get<int64_t>(), c.claimed.empty() ? 0 : 5)
            << "the unknown skin grants nothing; the gems still come";
    }
}

}  // namespace

#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The lines of the data folder's ads.jsonl whose operation is `operation`.
int Recorded(const TestSupport::TempFolder& folder, const std::string& operation) {
    std::ifstream in(folder.Path() / "data" / "ads.jsonl");
    int           count = 0;
    for (std::string line; std::getline(in, line);) {
        count += nlohmann::json::parse(line).at("operation") == operation ? 1 : 0;
    }
    return count;
}

// A new game's first day declined at its end: the day's interstitial follows the no-thanks tap,
// and the ad network's record in the data folder holds its show.
TEST(AdsPlayTest, TheFirstDayDeclinedEndsWithTheDaysInterstitial) {
    TestSupport::TempFolder folder("arcade-play-ads-first-day");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "first_day.json", 600));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["interstitial_ads"], 1);
    EXPECT_EQ(report["rewarded_ads"], 0);
    EXPECT_EQ(report["rewarded_unpaid"], 0);
    EXPECT_EQ(report["ad_placements"], nlohmann::json::object());
    EXPECT_EQ(report["no_ads"], false);
    EXPECT_EQ(Recorded(folder, "ShowInterstitial"), 1);
    EXPECT_EQ(Recorded(folder, "Interstitial.OnAdHiddenEvent"), 1);
}

// The same day with its bonus taken by video: the video pays the end-of-day popup's placement,
// which grants the multiplied bonus, and the night switch starts the next day without an
// interstitial (stood out, not used directly).
TEST(AdsPlayTest, TheFirstDaysBonusTakenByVideoPaysTheCashMultiplier) {
    TestSupport::TempFolder folder("arcade-play-ads-video");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "first_day_video.json", 600));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_EQ(report["rewarded_ads"], 1);
    EXPECT_EQ(report["ad_placements"], (nlohmann::json{{"CashMultiplier", 1}}));
    EXPECT_EQ(report["rewarded_unpaid"], 0);
    ASSERT_EQ(report["days"].size(), 1u) << report["days"];
    EXPECT_GT(report["days"][0]["bonus"].get<double>(), 0);
    EXPECT_EQ(report["interstitial_ads"], 0);
    EXPECT_EQ(report["no_ads"], false);
    EXPECT_EQ(report["day"], 1);
    EXPECT_EQ(Recorded(folder, "Rewarded.OnAdReceivedRewardEvent"), 1);
}

}  // namespace

#include "platform/engine/Application.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A new player's first day reaches the analytics services from the install to the close; the
// next start on that device is no install.
TEST(AnalyticsPlayTest, TheFirstDayIsReportedFromTheInstallToTheCloseAndTheNextStartIsNoInstall) {
    TestSupport::TempFolder folder("arcade-play-analytics");
    Engine::Application::ResetForTests();
    const nlohmann::json day =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "first_day.json", 600));
    EXPECT_TRUE(day["failures"].empty()) << day["failures"];
    const auto names = day["analytics_names"].get<std::vector<std::string>>();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "firstOpen");
    EXPECT_EQ(names[1], "gameOpened");
    EXPECT_EQ(names.back(), "gameClosed");
    for (const char* name : {"tokenCashout", "transferMoney", "deviceUnlocked", "unlockProgression",
                             "lostCustomer", "endOfDay", "interstitialLifecycle", "adsStart"}) {
        EXPECT_TRUE(Holds(names, name)) << name << " missing from " << day["analytics_names"];
    }
    // Every event but the install also reaches the cloud service; attribution takes the launch and
    // the revenue of the day's interstitial.
    const nlohmann::json& events = day["analytics_events"];
    EXPECT_GT(events["live_ops"].get<int64_t>(), static_cast<int64_t>(names.size()));
    EXPECT_EQ(events["cloud"].get<int64_t>(), events["live_ops"].get<int64_t>() - 1);
    EXPECT_EQ(events["attribution"], 2);

    Engine::Application::ResetForTests();
    const nlohmann::json again = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "", 10));
    const auto           later = again["analytics_names"].get<std::vector<std::string>>();
    EXPECT_FALSE(Holds(later, "firstOpen")) << again["analytics_names"];
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later.front(), "gameOpened");
    EXPECT_EQ(later.back(), "gameClosed");
}

// Tapping the map switcher's "Beach" changes the map by its id: map02 becomes ready, the screen
// view is reported and the current map's number becomes the user property.
TEST(AnalyticsPlayTest, TheMapSwitcherReportsTheScreenViewOfTheMapItOpens) {
    TestSupport::TempFolder folder("arcade-play-screen-view");
    Engine::Application::ResetForTests();
    const nlohmann::json run =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "screen_view.json", 30));
    EXPECT_TRUE(run["failures"].empty()) << run["failures"];
    EXPECT_EQ(run["map"], "map02");
    EXPECT_TRUE(run["map_ready"].get<bool>());
    const auto names = run["analytics_names"].get<std::vector<std::string>>();
    EXPECT_TRUE(Holds(names, "screenViewed")) << run["analytics_names"];
    EXPECT_EQ(run["user_properties"]["current_map"], "2");
}

// The scripted first day with the video bonus plays through the night: the bonus claim, the
// rewarded video's reports and both ends of the cycle with the clock's values.
TEST(AnalyticsPlayTest, TheVideoBonusAndTheFirstNightAreReportedWithTheClocksValues) {
    TestSupport::TempFolder folder("arcade-play-analytics-video");
    Engine::Application::ResetForTests();
    const nlohmann::json run =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "first_day_video.json", 600));
    EXPECT_TRUE(run["failures"].empty()) << run["failures"];
    const auto names = run["analytics_names"].get<std::vector<std::string>>();
    for (const char* name : {"endOfDay", "offerClaim", "rvLifecycle", "adsStart", "adsReturned",
                             "rvRewardClaim", "endOfNight"}) {
        EXPECT_TRUE(Holds(names, name)) << name << " missing from " << run["analytics_names"];
    }
    const std::vector<nlohmann::json> days = AppTests::LiveOpsMetadata(folder, "endOfDay");
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]["numberOfDay"], "0");
    EXPECT_EQ(days[0]["mapId"], "map01");
    EXPECT_EQ(days[0]["internetConnection"], "True");
    const std::vector<nlohmann::json> nights = AppTests::LiveOpsMetadata(folder, "endOfNight");
    ASSERT_EQ(nights.size(), 1u);
    EXPECT_EQ(nights[0]["numberOfNight"], "1");  // the new day's number
    const std::vector<nlohmann::json> claims = AppTests::LiveOpsMetadata(folder, "offerClaim");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["claimType"], "RewardedVideo");
    EXPECT_EQ(claims[0]["rewardType"], "CashMultiplier");
    const std::vector<nlohmann::json> rewards = AppTests::LiveOpsMetadata(folder, "rvRewardClaim");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["adPlacement"], "CashMultiplier");
    EXPECT_EQ(rewards[0]["tRvInSession"], "1");
}

// Buying gems in the shop reports the purchase and its product to the three services.
TEST(AnalyticsPlayTest, AGemPurchaseIsReportedWithItsProductEvent) {
    TestSupport::TempFolder folder("arcade-play-analytics-gems");
    Engine::Application::ResetForTests();
    const nlohmann::json run =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "shop_gems.json", 600));
    EXPECT_TRUE(run["failures"].empty()) << run["failures"];
    const auto names = run["analytics_names"].get<std::vector<std::string>>();
    for (const char* name : {"inAppPurchase", "purchaseCompleted", "gem1"}) {
        EXPECT_TRUE(Holds(names, name)) << name << " missing from " << run["analytics_names"];
    }
    // The launch, the interstitial's revenue, the purchase and the product.
    EXPECT_EQ(run["analytics_events"]["attribution"], 4);
    const std::vector<nlohmann::json> purchases = AppTests::LiveOpsMetadata(folder, "inAppPurchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["id"], "gem_1");
    EXPECT_EQ(purchases[0]["amount"], "0.99");
    EXPECT_EQ(purchases[0]["currency"], "USD");
}

}  // namespace

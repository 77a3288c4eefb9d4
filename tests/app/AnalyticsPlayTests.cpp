#include "platform/engine/Application.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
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
    for (const char* name :
         {"tokenCashout", "transferMoney", "deviceUnlocked", "unlockProgression", "lostCustomer"}) {
        EXPECT_TRUE(Holds(names, name)) << name << " missing from " << day["analytics_names"];
    }
    // Every event but the install also reaches the cloud service; the launch also attribution.
    const nlohmann::json& events = day["analytics_events"];
    EXPECT_GT(events["live_ops"].get<int64_t>(), static_cast<int64_t>(names.size()));
    EXPECT_EQ(events["cloud"].get<int64_t>(), events["live_ops"].get<int64_t>() - 1);
    EXPECT_EQ(events["attribution"], 1);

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

}  // namespace

#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A new game's first day: gameplay's reports reach the achievement bridge with their amounts, the
// first machine bought pays the "open_first_arcade" achievement (10 gems) with its banner, and its
// level-1 gamer-road coin flies to the HUD as one star.
TEST(AchievementPlayTest, TheFirstDayReportsItsProgressAndTheFirstMachinePaysItsAchievementAndAStar) {
    TestSupport::TempFolder folder("arcade-play-achievements");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "first_day.json", 600));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    const nlohmann::json& reports = report["achievement_reports"];
    EXPECT_EQ(reports["NewDevice"], 1) << reports;
    EXPECT_EQ(reports["SpendMoney"], 25) << reports;
    EXPECT_GT(reports["CollectMoney"].get<int64_t>(), 0) << reports;
    EXPECT_EQ(reports["CashOutRedToken"], 25) << reports;
    EXPECT_GT(reports["CashOutGreenToken"].get<int64_t>(), 0) << reports;
    EXPECT_EQ(reports["CashOutRedToken"].get<int64_t>() + reports["CashOutGreenToken"].get<int64_t>(),
              report["tokens_exchanged"].get<int64_t>());
    EXPECT_EQ(reports["HappyCustomerAtOnce"], report["days"][0]["happy_customers"]) << reports;
    EXPECT_EQ(reports["HappyCustomerInGameDay"], report["days"][0]["happy_customers"]) << reports;
    EXPECT_EQ(reports["SpendDay"], 1) << reports;
    EXPECT_FALSE(reports.contains("UpgradeDevice")) << reports;
    EXPECT_EQ(report["achievement_banners"], nlohmann::json::array({"open_first_arcade"}));
    EXPECT_EQ(report["gems"], 10);
    EXPECT_EQ(report["gamer_road_stars"], 1);
    EXPECT_EQ(report["gamer_road_level"], 0);
}

}  // namespace

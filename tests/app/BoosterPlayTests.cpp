#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped booster script plays a new game of map01 into day 2, standing on the switch each
// night: the day-2 condition of "Boosters" places the energy cell at the spawn point nearest the
// switch, the player walks onto it and its popup shows; the tap on the gem button (found, so the
// popup was open) buys the cell with 3 of the 10 gems the first machine's achievement paid, and
// the cell acts on the player.
TEST(BoosterPlayTest, TheDayTwoEnergyCellIsOfferedAndBoughtWithTheFirstPurchasesGems) {
    TestSupport::TempFolder folder("arcade-play-boosters");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "boosters.json", 285));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["day"], 2);
    EXPECT_EQ(report["achievement_banners"], nlohmann::json::array({"open_first_arcade"}));
    EXPECT_EQ(report["gems"], 7);
    EXPECT_EQ(report["boosters_placed"], nlohmann::json({{"EnergyCell", 1}})) << report["boosters_placed"];
    EXPECT_EQ(report["boosters_taken"], nlohmann::json({{"EnergyCell", 1}})) << report["boosters_taken"];
    EXPECT_EQ(report["achievement_reports"]["BoosterClaim"], 1) << report["achievement_reports"];
}

}  // namespace

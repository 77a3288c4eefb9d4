#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped booster script plays a new game of map01 into day 2, standing on the switch each
// night: the day-2 condition of "Boosters" places the energy cell at the spawn point nearest the
// switch, the player walks onto it and its popup shows; the tap on the gem button (found, so the
// popup was open) takes nothing from a player without gems, and after he has walked off the
// untouched cell is put on the point nearest him when its time on the spot is up.
TEST(BoosterPlayTest, TheDayTwoEnergyCellIsOfferedRefusedWithoutGemsAndMovesAfterThePlayerLeaves) {
    TestSupport::TempFolder folder("arcade-play-boosters");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "boosters.json", 285));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["day"], 2);
    EXPECT_EQ(report["gems"], 0);
    EXPECT_EQ(report["boosters_placed"], nlohmann::json({{"EnergyCell", 2}})) << report["boosters_placed"];
    EXPECT_TRUE(report["boosters_taken"].empty()) << report["boosters_taken"];
    EXPECT_TRUE(report["boosters_active"].empty()) << report["boosters_active"];
}

}  // namespace

#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped helper script walks a new game's player onto the temporary robot's offer: the booster
// popup offers the robot, the gem tap takes nothing from a player without gems, and the close tap
// ends the offer with no robot at work.
TEST(HelperRobotPlayTest, TheTemporaryRobotIsOfferedAndRefusedWithoutGems) {
    TestSupport::TempFolder folder("arcade-play-helper");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "helper_robot.json", 60));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["script"]["failed_step"], "") << report["script"];
    bool offered = false;
    for (const nlohmann::json& shown : report["popups_shown"]) {
        offered = offered || shown["id"] == "BoosterPopUp";
    }
    EXPECT_TRUE(offered) << report["popups_shown"];
    EXPECT_EQ(report["popup"], "");
    EXPECT_EQ(report["gems"], 0);
    EXPECT_EQ(report["helpers_working"], 0);
}

}  // namespace

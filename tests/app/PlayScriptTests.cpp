#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped walk script plays on the real content: the player, moved only by the joystick,
// walks from his start on map01 to the centre-level sign.
TEST(PlayScriptTest, TheWalkScriptWalksThePlayerOnMap01ToTheCentreLevelSign) {
    TestSupport::TempFolder folder("arcade-play-walk");
    const auto report = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "walk.json", 30));
    EXPECT_EQ(report["map"], "map01");
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    // The scene starts the player 17.5 units in front of the sign; the script stops within 1.5.
    EXPECT_GT(report["distance_walked"].get<double>(), 4.0);
    const auto& position = report["player_position"];
    ASSERT_EQ(position.size(), 3u);
    EXPECT_LT(position[2].get<double>(), -16.0);
    EXPECT_EQ(report["cash"], 0);
}

}  // namespace

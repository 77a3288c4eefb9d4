#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The starter cash buys the game's first machine: pc_map01_02 switches on at level 1 for 25 cash,
// and its star raises nothing yet.
TEST(CentrePlayTest, TheBuyScriptSpendsTheStarterCashOnTheFirstMachine) {
    TestSupport::TempFolder folder("arcade-play-buy-machine");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "buy_machine.json", 60));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["devices_bought"], 1);
    EXPECT_EQ(report["devices"]["pc_map01_02"], 1);
    EXPECT_EQ(report["devices"]["pc_map01_03"], 0);
    EXPECT_EQ(report["cash"], 475);
    EXPECT_EQ(report["stars"], 1);
    EXPECT_EQ(report["center_level"], 1);
    EXPECT_EQ(report["day_state"], "Day");
    EXPECT_TRUE(report["open_payments"].empty()) << report["open_payments"];
}

// A new game's first day and night: the first purchase starts the 90-second day, a second machine
// is bought by day, the day ends with its figures, and at night two upgrades bring the stars to 6,
// past the 5 of centre level 2, before the player stands out the switch and day 1 starts.
TEST(CentrePlayTest, TheDayNightScriptPlaysANewGameThroughItsFirstDayAndNight) {
    TestSupport::TempFolder folder("arcade-play-day-night");
    const nlohmann::json    report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "day_night.json", 200));
    EXPECT_EQ(report["map"], "map01");
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["devices_bought"], 2);
    EXPECT_EQ(report["devices_upgraded"], 2);
    EXPECT_EQ(report["devices"]["pc_map01_01"], 2);
    EXPECT_EQ(report["devices"]["pc_map01_02"], 2);
    EXPECT_EQ(report["devices"]["pc_map01_03"], 1);
    EXPECT_EQ(report["cash"], 500 - 25 - 25 - 60 - 60);
    EXPECT_TRUE(report["open_payments"].empty()) << report["open_payments"];

    EXPECT_EQ(report["day"], 1);
    EXPECT_EQ(report["day_state"], "Day");
    ASSERT_EQ(report["days"].size(), 1u) << report["days"];
    const nlohmann::json& day = report["days"][0];
    EXPECT_EQ(day["day"], 0);
    EXPECT_EQ(day["earnings"], 500);
    EXPECT_EQ(day["cash"], 450);
    EXPECT_EQ(day["pile_bills"], 0);
    // The customers' tokens lie where the machines dropped them: the script gathers none.
    EXPECT_GT(day["tokens_on_floor"].get<int64_t>(), 0);
    EXPECT_EQ(report["catch_plane_moves"], 0);
    EXPECT_GT(day["energy_consumption"].get<double>(), 0.0);

    EXPECT_EQ(report["stars"], 6);
    EXPECT_EQ(report["center_level"], 2);
    EXPECT_GT(report["energy_max"].get<double>(), 100.0);
    EXPECT_LE(report["energy"].get<double>(), report["energy_max"].get<double>());
}

}  // namespace

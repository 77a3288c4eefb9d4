#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped end-of-day script plays a new game of map01 through its first day: the starter
// tokens become cash, the first machine opens the day, and when the day ends its results show
// once; the player declines the bonus, so the day is a record (the first always is) with none.
TEST(EndOfDayScriptTest, TheFirstDayEndsWithItsResultsARecordAndNoBonusAfterNoThanks) {
    TestSupport::TempFolder   folder("arcade-play-end-of-day");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/end_of_day.json";
    options.seconds = 180;
    options.seed = 7;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    // The tap on "EndOfDayNoThanksButton" found the popup open (a tap on no control counts as missed).
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    ASSERT_EQ(report["days"].size(), 1u) << report["days"];
    EXPECT_EQ(report["days"][0]["day"], 0);
    EXPECT_EQ(report["days"][0]["record"], true);
    EXPECT_EQ(report["days"][0]["bonus"], 0);
    EXPECT_EQ(report["day_state"], "Night");
}

// The shipped cells script plays a new game until the centre reaches level 2, buys the cell
// producer and the battery at night (buying the battery fills the centre's energy), waits for
// the first cell, collects it and loads it: nothing burns at night, so the pool ends one cell's
// energy above its maximum.
TEST(CellsScriptTest, ACellCollectedAndLoadedAtNightRaisesTheEnergyAboveItsMaximum) {
    TestSupport::TempFolder folder("arcade-play-cells");
    const auto report = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "cells.json", 240));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["center_level"], 2);
    EXPECT_EQ(report["day_state"], "Night");
    EXPECT_GE(report["cells_collected"].get<int>(), 1);
    ASSERT_GE(report["cells_loaded"].get<int>(), 1);
    EXPECT_DOUBLE_EQ(report["energy"].get<double>(),
                     report["energy_max"].get<double>() + 20.0 * report["cells_loaded"].get<double>());
}

}  // namespace

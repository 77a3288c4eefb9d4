#include "app/HeadlessRunner.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "tests/support/GlobalState.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The device's saved player document with its first machine opened, newer than the backend copy,
// as a game that bought its first machine just before it stopped leaves it.
void OpenFirstMachine(const std::string& dataDir) {
    Engine::SqlitePreferencesStore preferences(dataDir + "/preferences.db");
    const auto                     stored = preferences.Get("Player_Dataplayer");
    ASSERT_TRUE(stored.has_value());
    nlohmann::json document = nlohmann::json::parse(std::get<std::string>(*stored));
    document["OpenedMachineCount"] = 1;
    document["SaveDate"] = document["SaveDate"].get<int64_t>() + 3600;
    preferences.Set("Player_Dataplayer", document.dump());
}

// The shipped day-night script plays on the real content: once a machine is open, map01's day
// runs its 90 seconds, night falls, and the player walks onto the switch and stands it out.
TEST(DayNightPlayTest, TheDayNightScriptPlaysMap01ThroughADayAndANight) {
    TestSupport::TempFolder   folder("arcade-play-day-night");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.seconds = 10;
    options.seed = 7;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    TestSupport::RestartProcess();
    OpenFirstMachine(options.dataDir);

    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/day_night.json";
    options.seconds = 130;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["map"], "map01");
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["day"], 1);
    EXPECT_EQ(report["day_state"], "Day");
    ASSERT_EQ(report["days"].size(), 1u) << report["days"];
    EXPECT_EQ(report["days"][0]["day"], 0);
    EXPECT_EQ(report["days"][0]["cash"], 0);
}

}  // namespace

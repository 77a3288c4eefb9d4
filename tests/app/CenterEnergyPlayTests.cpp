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

// The device's saved player document with its first machine opened, so that map01's day runs.
void OpenFirstMachine(const std::string& dataDir) {
    Engine::SqlitePreferencesStore preferences(dataDir + "/preferences.db");
    const auto                     stored = preferences.Get("Player_Dataplayer");
    ASSERT_TRUE(stored.has_value());
    nlohmann::json document = nlohmann::json::parse(std::get<std::string>(*stored));
    document["OpenedMachineCount"] = 1;
    document["SaveDate"] = document["SaveDate"].get<int64_t>() + 3600;
    preferences.Set("Player_Dataplayer", document.dump());
}

// On the real content map01 starts at centre level 1 with the first level's full pool, and the
// day that ends reports what it took from the pool.
TEST(CenterEnergyPlayTest, Map01ReportsItsLevelItsPoolAndEachDaysEnergy) {
    TestSupport::TempFolder   folder("arcade-play-center-energy");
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
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["center_level"], 1);
    EXPECT_EQ(report["stars"], 0);
    EXPECT_EQ(report["energy_max"], 100.0);
    EXPECT_LE(report["energy"].get<double>(), 100.0);
    ASSERT_EQ(report["days"].size(), 1u) << report["days"];
    ASSERT_TRUE(report["days"][0].contains("energy_consumption")) << report["days"];
    EXPECT_GE(report["days"][0]["energy_consumption"].get<double>(), 0.0);
}

}  // namespace

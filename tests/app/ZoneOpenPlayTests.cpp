#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped script opens the first zone at the first night, once the day's purchases and the
// night's upgrades have raised the centre to level 2, and walks over its place again: the zone is
// paid once. A second run on the same folder finds the zone open and nothing to pay there.
TEST(ZoneOpenPlayTest, AZoneOpensOnceAndItsPlaceTakesNothingMoreThenOrAfterARestart) {
    TestSupport::TempFolder folder("arcade-play-zone-open");
    Engine::Application::ResetForTests();
    const nlohmann::json opened =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "zone_open.json", 240));
    EXPECT_TRUE(opened["failures"].empty()) << opened["failures"];
    EXPECT_EQ(opened["script"]["failed_step"], "");
    EXPECT_EQ(opened["zones_opened"], 1);
    EXPECT_EQ(opened["center_level"], 2);
    // The starter cash less two machines, two upgrades and the zone's 100, taken once.
    EXPECT_EQ(opened["cash"], 500 - 25 - 25 - 60 - 60 - 100);
    EXPECT_TRUE(opened["open_payments"].empty()) << opened["open_payments"];
    {
        // The run ended as a phone closes the game, paused first: the value of the customers'
        // tokens it left lying on the floor is kept on the device.
        Engine::SqlitePreferencesStore device((folder.Path() / "data" / "preferences.db").string());
        const std::optional<Engine::PreferenceValue> saved = device.Get("map01LastTokensTotalValue");
        ASSERT_TRUE(saved.has_value());
        EXPECT_GT(std::get<int32_t>(*saved), 100);
    }

    // Again on the zone's place after a restart: it is open, and nothing is taken or reserved.
    const std::filesystem::path again = folder.Path() / "again.json";
    std::ofstream(again) << R"json([{"wait_for": "map_ready", "value": true, "limit": 30},
        {"walk_to": "Map/base/zone/Zone(Clone)", "within": 0.4, "limit": 30},
        {"wait": 5},
        {"end": true},
        {"when_popup": "TokenCollectPopup", "tap": "TokenCollectFreeButton"}])json";
    ArcadeCentre::PlayOptions options = AppTests::ShippedRun(folder, "", 60);
    options.inputPath = again.string();
    Engine::Application::ResetForTests();
    const nlohmann::json resumed = AppTests::PlayAndReadReport(options);
    EXPECT_TRUE(resumed["failures"].empty()) << resumed["failures"];
    EXPECT_EQ(resumed["script"]["failed_step"], "");
    EXPECT_EQ(resumed["zones_opened"], 0);
    // Only the lost-earnings claim of the tokens left on the floor adds to the cash.
    EXPECT_EQ(resumed["cash"].get<int64_t>(),
              opened["cash"].get<int64_t>() + resumed["lost_earnings_offered"].get<int64_t>());
    EXPECT_TRUE(resumed["open_payments"].empty()) << resumed["open_payments"];
}

}  // namespace

// A new game's first day on each of the seven centres, played by the one script that names no
// map's own objects, and the night a second run resumes there.
#include "app/HeadlessRunner.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Application.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

std::string MapId(int map) {
    return QuorVella::SceneSystem::GetMapIdFromMapsEnum(static_cast<QuorVella::SceneSystem::Maps>(map));
}

class FirstDayAnyMapTest : public ::testing::TestWithParam<int> {};

TEST_P(FirstDayAnyMapTest, ANewGamePlaysItsFirstDayAndASecondRunResumesItsNightOnTheSameMap) {
    const std::string       mapId = MapId(GetParam());
    TestSupport::TempFolder folder("arcade-first-day-" + mapId);

    Engine::Application::ResetForTests();  // a run is a process of its own: no stop carried over
    ArcadeCentre::PlayOptions first = AppTests::ShippedRun(folder, "first_day_any_map.json", 600);
    first.map = mapId;
    const nlohmann::json day = AppTests::PlayAndReadReport(first);

    EXPECT_TRUE(day["failures"].empty()) << day["failures"];
    EXPECT_EQ(day["map"], mapId);
    EXPECT_EQ(day["script"]["failed_step"], "");
    EXPECT_EQ(day["script"]["steps_done"], day["script"]["steps"].size());
    // The cheapest machine for sale: an arcade machine of this map, bought with the starter cash.
    EXPECT_EQ(day["devices_bought"], 1);
    int bought = 0;
    for (const auto& [device, level] : day["devices"].items()) {
        if (level.get<int>() > 0 && device != "pc_map01_01") {
            EXPECT_EQ(device.rfind("pc_" + mapId + "_", 0), 0u) << device;
            ++bought;
        }
    }
    EXPECT_EQ(bought, 1) << day["devices"];
    ASSERT_EQ(day["days"].size(), 1u) << day["days"];
    EXPECT_GT(day["days"][0]["earnings"].get<int64_t>(), 500);  // the starter cash and the plays
    EXPECT_GT(day["days"][0]["happy_customers"].get<int64_t>(), 0);
    EXPECT_EQ(day["day_state"], "Night");

    // The next run on the same device: the same map, its night and its cash, and no day ended.
    Engine::Application::ResetForTests();
    const nlohmann::json night = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "", 30));
    EXPECT_TRUE(night["failures"].empty()) << night["failures"];
    EXPECT_EQ(night["map"], mapId);
    EXPECT_EQ(night["map_ready"], true);
    EXPECT_EQ(night["day_state"], "Night");
    EXPECT_TRUE(night["days"].empty());
    EXPECT_EQ(night["cash"], day["cash"]);
    EXPECT_EQ(night["devices"], day["devices"]);
}

INSTANTIATE_TEST_SUITE_P(Maps, FirstDayAnyMapTest, ::testing::Range(1, QuorVella::SceneSystem::MapCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return MapId(info.param); });

}  // namespace

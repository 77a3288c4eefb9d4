// The collections in the running game: the HUD buttons open the collections popup and its close
// shuts it, and the abilities' stats reach the report from the saved count at the map's start.
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/app/ShippedRun.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// collections.json on a new data folder; `level` is saved as the ability count as map01 loads.
nlohmann::json PlayCollections(TestSupport::TempFolder& folder, std::optional<int32_t> level) {
    const Engine::ScopedSignalConnection loaded = Engine::SceneManager::sceneLoaded.SubscribeScoped(
        [level](Engine::Scene scene, Engine::LoadSceneMode) {
            const auto* const coordinator = MetaKit::MetaKitCoordinator::Instance();
            const auto        saves =
                coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
            if (level.has_value() && scene.name() == "map01" && saves != nullptr &&
                saves->PlayerData() != nullptr) {
                saves->PlayerData()->SetData("PlayerAbilityLevel", QuorVella::SaveValue(*level));
            }
        });
    Engine::Application::ResetForTests();
    return AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "collections.json", 60));
}

nlohmann::json StatOf(double speed, double radius, double durability, double vehicle, double magnet,
                      int stack) {
    return {{"extra_movement_speed_percent", speed},   {"collection_radius_percent", radius},
            {"device_durability_percent", durability}, {"extra_vehicle_speed_percent", vehicle},
            {"magnet_radius_percent", magnet},         {"extra_stack_capacity", stack}};
}

TEST(CollectionsPlayTest, TheHudButtonsOpenThePopupTwiceAndANewPlayersAbilitiesAreZero) {
    TestSupport::TempFolder folder("arcade-play-collections");
    const nlohmann::json    report = PlayCollections(folder, std::nullopt);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    int shown = 0;
    for (const nlohmann::json& popup : report["popups_shown"]) {
        shown += popup["id"] == "SkinAndAbilityPopup" ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << report["popups_shown"];
    EXPECT_EQ(report["popup"], "");
    EXPECT_EQ(report["ability_level"], 0);
    EXPECT_EQ(report["ability_stat"], StatOf(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(report["coin_trades"], 0);
}

TEST(CollectionsPlayTest, ASavedCountBroadcastsTheLatestStepOfEachTypeAtTheStart) {
    TestSupport::TempFolder folder("arcade-play-collections-level");
    // The shipped path begins MoveSpeed 5, StackCapacity 2, CollectionRadius 10.
    const nlohmann::json report = PlayCollections(folder, 3);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["ability_level"], 3);
    EXPECT_EQ(report["ability_stat"], StatOf(5, 10, 0, 0, 0, 2));
}

}  // namespace

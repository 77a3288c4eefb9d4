// The skins in the running game: a new player's first day wears and owns the starting skin, and a
// player who has bought nine machines before unlocks the quest skin of ten with the first day's
// purchase.
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/app/ShippedRun.h"

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json Play(const ArcadeCentre::PlayOptions& options) {
    Engine::Application::ResetForTests();
    return AppTests::PlayAndReadReport(options);
}

TEST(SkinPlayTest, ANewPlayersFirstDayWearsAndOwnsTheStartingSkin) {
    TestSupport::TempFolder folder("arcade-play-skins-new");
    const nlohmann::json    report = Play(AppTests::ShippedRun(folder, "first_day.json", 600));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["skin"], "default_character");
    EXPECT_EQ(report["skins_owned"], nlohmann::json::array({"default_character"}));
}

TEST(SkinPlayTest, TheFirstDaysPurchaseIsTheTenthMachineAndUnlocksTheQuestSkin) {
    TestSupport::TempFolder folder("arcade-play-skins-quest");
    // Nine machines bought before, written through the game's own save calls as map01 loads, before
    // its first frame: "skin_retro_gamer" asks for ten.
    bool                                 written = false;
    const Engine::ScopedSignalConnection loaded = Engine::SceneManager::sceneLoaded.SubscribeScoped(
        [&written](Engine::Scene scene, Engine::LoadSceneMode) {
            const auto* const coordinator = MetaKit::MetaKitCoordinator::Instance();
            const auto        saves =
                coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
            if (scene.name() == "map01" && saves != nullptr && saves->PlayerData() != nullptr) {
                saves->PlayerData()->SetData("OpenedMachineCount", QuorVella::SaveValue(int32_t{9}));
                written = true;
            }
        });
    const nlohmann::json report = Play(AppTests::ShippedRun(folder, "first_day.json", 600));
    ASSERT_TRUE(written);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["devices_bought"], 1);
    EXPECT_EQ(report["skins_owned"], nlohmann::json::array({"default_character", "skin_retro_gamer"}));
    EXPECT_EQ(report["skin"], "default_character") << "owning a skin does not put it on";
}

}  // namespace

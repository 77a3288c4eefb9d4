/*
 * Checks which vehicle the hoverboard booster takes for a centre level and prestige, and what a
 * ride does to the player's speed, model and trail. Both fixtures start from the configuration
 * text of HoverboardConfig and leave SetUp empty, so a test has to call its load method before it
 * touches a manager. VehiclePickTest asks the pick function directly over a scene with the
 * managers alone, while HoverboardTest edits the booster scene as JSON, loads it and lets time run
 * until the board is placed. The centre level is static state that the tests set by hand before
 * the pick. The last test needs no scene and reads the shipped prefab as plain JSON.
 */
#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/Animator.h"
#include "progression/CenterLevelManager.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/boosters/SpeedBooster.h"
#include "tests/progression/BoosterFixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ProgressionTests {
namespace {

using Managers::BoosterManager;
using QuorVella::BoosterType;
using QuorVella::CenterLevelManager;
using Quorvella::VehicleSystem::SpeedBooster;

// The using-declaration makes the inherited RemoteConfigWith public here, so that the free
// function HoverboardConfig can call it without being a fixture.
struct ConfigText : ProgressionFixture {
    using ProgressionFixture::RemoteConfigWith;
};

// The shipped remote configuration with the centre's level caps at 20, 40 and 60, and the
// hoverboard the only booster (placed within seconds, never moved, active 30 s).
std::string HoverboardConfig() {
    // An ordered_json keeps the keys in the order they were read, where a plain nlohmann::json
    // would sort them on dump.
    nlohmann::ordered_json config = nlohmann::ordered_json::parse(ConfigText::RemoteConfigWith(
        BoosterManager::BoostersKey, BoostersRecord({{"Hoverboard", 10, 1000, 30}})));
    config[CenterLevelManager::CenterLevelExpKey]["data"]["MaxLevelThresholds"] = {20, 40, 60};
    return config.dump();
}

// A map scene with only the centre level manager, at a prestige level, for the vehicle pick.
class VehiclePickTest : public ProgressionFixture {
protected:
    // Empty, so that the fixture's own set-up waits for LoadAtPrestige, which has to fill the
    // configuration text first.
    void SetUp() override {}
    // Can be called again within a test: the first call sets the world up, and later ones only
    // save another prestige and load the scene anew. The closing assertions show that the manager
    // took the saved level; as they sit in a helper, a failure leaves the helper and not the test.
    void LoadAtPrestige(int32_t prestige) {
        if (!_world) {
            _remoteConfigText = HoverboardConfig();
            ProgressionFixture::SetUp();
        }
        // Saved before the scene loads, so that the manager finds this prestige when it starts.
        MapDocument().SetData(CenterLevelManager::PrestigeLevelKey, QuorVella::SaveValue(prestige));
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/CenterLevelManager", "component": "CenterLevelManager"}]}}],
   "children": [{"name": "CenterLevelManager", "components": [{"type": "CenterLevelManager"}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(2);
        // Asked for again after each load, since the pointer kept from an earlier scene belongs to
        // that scene's manager.
        _levels = General::GameManager::Instance()->GetSystem<CenterLevelManager>();
        ASSERT_NE(_levels, nullptr);
        ASSERT_EQ(_levels->PrestigeLevel(), prestige);
    }
    // CenterLevel is static, which is why a const method can set it; the value stays until
    // something sets it again.
    int32_t PickAt(int32_t centerLevel, int32_t vehicles = 3) const {
        CenterLevelManager::CenterLevel = centerLevel;
        return SpeedBooster::PickIndex(*_levels, vehicles);
    }

    CenterLevelManager* _levels = nullptr;
};

// Each band spans 20 levels, so with three vehicles one share is 20 / 3, about 6.67 levels. Level
// 6 still gives index 0, 7 gives 1 and 14 gives 2. In band 1 the count starts at level 20: level
// 25 is 5 levels in and gives 0, 30 is 10 in and gives 1, 38 is 18 in and gives 2.
TEST_F(VehiclePickTest, TheVehicleFollowsTheCentresProgressWithinItsPrestigeBand) {
    struct Case {
        int32_t prestige;
        int32_t level;
        int32_t index;
    };
    // Band 0 is levels 0 to 19, band 1 is 20 to 39: a third of a band per vehicle.
    for (const Case c : {Case{0, 12, 1}, Case{0, 0, 0}, Case{0, 6, 0}, Case{0, 7, 1}, Case{0, 14, 2},
                         Case{0, 18, 2}, Case{1, 25, 0}, Case{1, 30, 1}, Case{1, 38, 2},
                         // below its band (a level the prestige left behind) the first vehicle
                         Case{1, 10, 0}}) {
        // Loads only when the prestige changes. The cases are grouped by prestige, so the scene is
        // loaded twice for the ten of them.
        if (!_levels || _levels->PrestigeLevel() != c.prestige) {
            LoadAtPrestige(c.prestige);
        }
        EXPECT_EQ(PickAt(c.level), c.index) << "prestige " << c.prestige << ", level " << c.level;
    }
    EXPECT_EQ(PickAt(25, 0), -1);  // no vehicle to pick
}

// By its place in the band, level 19 would give index 2 each time (19 / 6.67 is 2.85). Seeing all
// three indices therefore shows that the cap replaces the share rule with a random draw.
TEST_F(VehiclePickTest, AtTheCapEveryPickDrawsAnyVehicle) {
    LoadAtPrestige(0);
    // The comma expression sets the level before IsLevelMax is asked. Level 19 is the last one
    // below the first threshold of 20.
    ASSERT_TRUE((CenterLevelManager::CenterLevel = 19, _levels->IsLevelMax()));
    // A fixed seed makes the draws the same in each run, so the count of distinct indices can't
    // vary by chance.
    Engine::Random::InitState(3);
    std::set<int32_t> seen;
    for (int draw = 0; draw < 60; ++draw) {
        const int32_t index = PickAt(19);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// The booster scene with a hoverboard template of four vehicles (three of the first map, one of
// another), the centre level manager, and a player with his hoverboard point, model, trail and
// animator.
class HoverboardTest : public BoosterFixture {
protected:
    void SetUp() override {}

    // firstMapName empty: the shipped template (content/prefabs/Boosters/Hoverboard.json).
    void LoadHoverboardMap(const std::string& firstMapName = "City Center") {
        // Takes the scenes/centre.json that is there after LoadMap, adds the hoverboard template
        // and the player's parts, writes it back under the same name and loads it again. The board
        // manager is fetched only after that last load, because it must be the one that read the
        // edited scene.
        _remoteConfigText = HoverboardConfig();
        ProgressionFixture::SetUp();
        SetOpenedZones(3);
        // Both fragments are spliced into JSON lists as text: the reference ends with a comma
        // because entries follow it, and the object begins with one because entries stand before
        // it.
        LoadMap({{5, 0, 0}}, R"({"ref": "CenterLevelManager", "component": "CenterLevelManager"},)",
                R"(, {"name": "CenterLevelManager", "components": [{"type": "CenterLevelManager"}]})");
        const std::filesystem::path path = _content / "scenes" / "centre.json";
        std::stringstream           text;
        text << std::ifstream(path).rdbuf();
        nlohmann::json scene = nlohmann::json::parse(text.str());
        for (nlohmann::json& root : scene["objects"]) {
            if (root["name"] == "GameManager") {
                for (nlohmann::json& child : root["children"]) {
                    if (child["name"] == "BoosterManager") {
                        // The reference names its target by path, so the child added next has to
                        // be called HoverboardTemplate in both variants, the prefab and the built
                        // one.
                        child["components"][0]["fields"]["boosterTemplates"].push_back(
                            {{"ref", "GameManager/BoosterManager/HoverboardTemplate"},
                             {"component", "SpeedBooster"}});
                        // A braced list can't be an operand of the conditional operator, hence the
                        // explicit nlohmann::json around the prefab variant.
                        child["children"].push_back(
                            firstMapName.empty() ? nlohmann::json({{"prefab", "Boosters/Hoverboard"},
                                                                   {"name", "HoverboardTemplate"},
                                                                   {"active", false}})
                                                 : nlohmann::json::parse(HoverboardTemplate(firstMapName)));
                    }
                }
            }
            if (root["name"] == "Player") {
                root["components"].push_back(
                    {{"type", "Animator"},
                     {"fields", {{"runtimeAnimatorController", "Animations/Player/PlayerAnimator"}}}});
                // The player's third component is addressed by position. The Animator is appended
                // at the end, so the components before it keep their indices; another order in the
                // fixture's player would send these fields to the wrong component.
                nlohmann::json& fields = root["components"][2]["fields"];
                fields["boostSpeedEffect"] = 0.5;
                fields["hoverboardTakenPos"] = {{"ref", "Player/HoverboardPoint"},
                                                {"component", "Transform"}};
                fields["modelMesh"] = {{"ref", "Player/Model"}, {"component", "Transform"}};
                fields["trail"] = {{"ref", "Player/Trail"}};
                root["children"].push_back(
                    {{"name", "HoverboardPoint"}, {"transform", {{"position", {0, 0.5, 0}}}}});
                root["children"].push_back({{"name", "Model"}});
                root["children"].push_back({{"name", "Trail"}});
            }
        }
        WriteContent("scenes/centre.json", scene.dump());
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        _manager = General::GameManager::Instance()->GetSystem<BoosterManager>();
        ASSERT_NE(_manager, nullptr);
    }

    // One entry of _boosterDatas. Its references lead to a child of the template named like the
    // id, so VehicleObject has to be called with the same id. Without a trail the field is left
    // out altogether, which is how the scooter comes to have none.
    static std::string Vehicle(const std::string& id, const std::string& map, bool trail) {
        const std::string path = "GameManager/BoosterManager/HoverboardTemplate/" + id;
        return R"({"BoosterId": ")" + id + R"(", "TargetMap": ")" + map + R"(",
            "VehicleObject": {"ref": ")" +
               path + R"("},
            "Animator": {"ref": ")" +
               path + R"(", "component": "Animator"},
            "PlayerAnimatorController": "Animations/Player/PlayerAnimator")" +
               (trail ? R"(, "Trail": {"ref": ")" + path + R"(/Trail"})" : "") + "}";
    }
    // The Trail child is made for each vehicle, the scooter too; whether a vehicle has a trail is
    // decided by the reference in its entry and not by this object.
    static std::string VehicleObject(const std::string& id) {
        return R"({"name": ")" + id + R"(", "active": false, "components": [{"type": "Animator"}],
                   "children": [{"name": "Trail", "active": false}]})";
    }
    // Skateboard, Scooter and Kart go to the given map and Surfboard to a fixed other one.
    // Surfboard stands third on purpose for the tests: leaving it out moves Kart from the fourth
    // place to the third.
    static std::string HoverboardTemplate(const std::string& firstMapName) {
        const std::string path = "GameManager/BoosterManager/HoverboardTemplate";
        return R"({"name": "HoverboardTemplate", "active": false, "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1.5}},
            {"type": "SpeedBooster", "fields": {"boosterType": 1,
               "sphereCollider": {"ref": ")" +
               path + R"(", "component": "SphereCollider"},
               "model": {"ref": ")" +
               path + R"(/Model"}, "offerEffect": {"ref": ")" + path + R"(/Effect"},
               "_boosterDatas": [)" +
               Vehicle("Skateboard", firstMapName, true) + "," + Vehicle("Scooter", firstMapName, false) +
               "," + Vehicle("Surfboard", "Summer Beach Center", true) + "," +
               Vehicle("Kart", firstMapName, true) +
               R"(]}}],
           "children": [{"name": "Model", "components": [{"type": "MeshRenderer"}]}, {"name": "Effect"},
                        )" +
               VehicleObject("Skateboard") + "," + VehicleObject("Scooter") + "," +
               VehicleObject("Surfboard") + "," + VehicleObject("Kart") + "]}";
    }

    // Null when no hoverboard is placed, since a dynamic_cast of null is null; a booster of
    // another class gives null as well.
    SpeedBooster* Hoverboard() const {
        return dynamic_cast<SpeedBooster*>(_manager->GetSpawnedBooster(BoosterType::Hoverboard));
    }
    // The path is relative to the board and has to exist, because the result of Find is used at
    // once.
    static Engine::GameObject* Part(const SpeedBooster* board, const std::string& path) {
        return board->transform()->Find(path)->gameObject();
    }
};

TEST_F(HoverboardTest, TheMapsVehicleForTheCentreLevelLiesOnTheFloorAndIsRiddenFaster) {
    LoadHoverboardMap();
    // Set before the board is placed, as the vehicle is picked at that moment. The share rule
    // gives 12 / 6.67, which is 1.8 and so index 1 in the list Skateboard, Scooter, Kart.
    CenterLevelManager::CenterLevel = 12;
    StepSeconds(13.5f);
    SpeedBooster* const board = Hoverboard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->UsableBoosters().size(), 3u);  // the other map's vehicle is left out
    EXPECT_EQ(board->UsableBoosters()[2].BoosterId, "Kart");
    EXPECT_EQ(board->boosterName(), "Scooter");  // level 12 of 20, three vehicles: the second
    EXPECT_TRUE(Part(board, "Scooter")->activeSelf());
    EXPECT_FALSE(Part(board, "Skateboard")->activeSelf());
    EXPECT_FALSE(Part(board, "Kart")->activeSelf());

    auto* const player = Player();
    const float walking = player->PlayerSpeed();
    EXPECT_FLOAT_EQ(walking, 400.0f);
    board->WhenTaken(player->hoverboardTakenPos.Get());
    // The ride doesn't start within WhenTaken itself, so the speed is read only after the timer
    // has become active.
    ASSERT_TRUE(StepUntil([board]() { return board->isTimerActive; }, 200));
    EXPECT_TRUE(player->HasSpeedBooster());
    // 400 + 400 x 0.5 x (1 + 0.5)
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 700.0f);
    // The model is lifted while the board is under the player, and put back to 0 at the end of the
    // ride.
    EXPECT_FLOAT_EQ(player->modelMesh.Get()->localPosition().y, 0.2f);
    EXPECT_TRUE(player->trail.Get()->activeSelf()) << "the scooter has no trail of its own";
    EXPECT_EQ(board->transform()->parent(), player->hoverboardTakenPos.Get());
    EXPECT_FLOAT_EQ(board->transform()->localPosition().y, 0.0f);

    // The ride ends with its countdown: walking speed, the model down, the own trail back.
    StepSeconds(31);
    // The 31 seconds stepped here go one past the configured active time of 30.
    EXPECT_FALSE(player->HasSpeedBooster());
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), walking);
    EXPECT_FLOAT_EQ(player->modelMesh.Get()->localPosition().y, 0.0f);
    EXPECT_TRUE(player->trail.Get()->activeSelf());
}

TEST_F(HoverboardTest, AVehicleWithEffectOneStillSpeedsUpAndItsTrailReplacesThePlayers) {
    LoadHoverboardMap();
    CenterLevelManager::CenterLevel = 0;
    StepSeconds(13.5f);
    SpeedBooster* const board = Hoverboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->boosterName(), "Skateboard");
    auto* const player = Player();
    // Raised after the scene gave the player 0.5, so the end of the ride can be seen to bring that
    // value back.
    player->boostSpeedEffect = 1.0f;
    board->WhenTaken(player->hoverboardTakenPos.Get());
    ASSERT_TRUE(StepUntil([board]() { return board->isTimerActive; }, 200));
    // 400 + 400 x 1 x (1 + 1): an effect of exactly 1 is a ride like any other.
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 1200.0f);
    EXPECT_FALSE(player->trail.Get()->activeSelf());
    EXPECT_TRUE(Part(board, "Skateboard/Trail")->activeSelf());
    // Ends the ride by hand instead of waiting out the 30 seconds; the few frames after it let the
    // end take effect.
    board->TimerOnComplete();
    StepFrames(3);
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 400.0f);
    EXPECT_FLOAT_EQ(player->boostSpeedEffect, 0.5f) << "raises of the effect end with the ride";
    EXPECT_TRUE(player->trail.Get()->activeSelf());
}

// The empty name selects the shipped prefab. Level 12 again means index 1 of three, which in the
// prefab's order is the Skateboard and not the Scooter.
TEST_F(HoverboardTest, TheShippedTemplateRidesTheFirstMapsVehicles) {
    LoadHoverboardMap("");
    CenterLevelManager::CenterLevel = 12;
    StepSeconds(13.5f);
    SpeedBooster* const board = Hoverboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->UsableBoosters().size(), 3u);
    EXPECT_EQ(board->boosterName(), "Skateboard");
    EXPECT_TRUE(board->ActiveBoosterValues()->VehicleObject.Get()->activeSelf());
    auto* const player = Player();
    board->WhenTaken(player->hoverboardTakenPos.Get());
    ASSERT_TRUE(StepUntil([board]() { return board->isTimerActive; }, 200));
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 700.0f);
    EXPECT_FALSE(player->trail.Get()->activeSelf());
}

// Three vehicles go to "Another Center" and the surfboard to its own map, so the filter for "City
// Center" leaves an empty list. The board is then not placed at all, and an error names the map.
TEST_F(HoverboardTest, AMapWithoutVehiclesPlacesNoHoverboard) {
    // Created before the load so that an error logged at any later point of the test is caught.
    Engine::LogCapture log;
    LoadHoverboardMap("Another Center");
    StepSeconds(13.5f);
    EXPECT_EQ(Hoverboard(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SpeedBooster has no vehicle for \"City Center\""));
}

TEST(HoverboardContent, EveryMapHasAVehicleOfItsOwnUnderTheShippedTemplate) {
    std::ifstream         file(std::string(ARCADE_CONTENT_DIR) + "/prefabs/Boosters/Hoverboard.json");
    nlohmann::json        prefab = nlohmann::json::parse(file);
    std::set<std::string> children;
    // If the list is absent from the prefab, the loop runs zero times and the set stays empty. The
    // checks on the set then fail, so a gap in the content can't pass unseen.
    for (const nlohmann::json& child : prefab["children"]) {
        children.insert(child["name"].get<std::string>());
    }
    std::set<std::string> maps;
    for (const nlohmann::json& component : prefab["components"]) {
        if (component["type"] != "SpeedBooster") {
            continue;
        }
        for (const nlohmann::json& vehicle : component["fields"]["_boosterDatas"]) {
            maps.insert(vehicle["TargetMap"].get<std::string>());
            // The reference is compared with the bare names of the direct children, so a model
            // nested deeper would not be found.
            EXPECT_TRUE(children.count(vehicle["VehicleObject"]["ref"].get<std::string>()))
                << vehicle["BoosterId"] << " has its model under the template";
        }
    }
    // The map numbers run from 1 up to and including MapCount, so 0 is left out.
    for (int32_t map = 1; map <= QuorVella::SceneSystem::MapCount; ++map) {
        const std::string name =
            QuorVella::SceneSystem::GetSceneNameFromMapsEnum(static_cast<QuorVella::SceneSystem::Maps>(map));
        EXPECT_TRUE(maps.count(name)) << name;
    }
}

}  // namespace
}  // namespace ProgressionTests

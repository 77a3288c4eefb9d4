/*
 * Builds a small booster world out of JSON text and gives tests the means to drive it.
 * BoostersRecord produces the remote configuration, SetOpenedZones writes the save, and LoadMap
 * writes a scene file, loads it and stores the booster manager in _manager. After that,
 * StepSeconds moves game time, while Player, Point and PointOf look into the running scene.
 * Configuration and save have to be prepared before LoadMap for the manager to start from them,
 * and TearDown resets the static state that would outlive a scene.
 */
#pragma once

#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "progression/DayNightCycle.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/BoosterReport.h"
#include "progression/boosters/BoosterSpawnPoint.h"
#include "progression/boosters/BoosterUIController.h"
#include "tests/progression/ProgressionFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace ProgressionTests {

// One kind's line of the "Boosters" record.
struct BoosterLine {
    // Becomes the kind's key in the record and is written without escaping.
    const char* kind;
    // Seconds of game time: with 10, the manager tests see nothing at 9.5 s after an end and a
    // booster at 10.5 s.
    int         spawnCooldown;
    int         positionCooldown;
    int         activityDuration;
    // Pasted into the record as it stands, so it must be a complete JSON array; the default gives
    // a kind without conditions.
    std::string conditions = "[]";  // the "conditions" array as JSON
};

// A "Boosters" record of these lines.
inline std::string BoostersRecord(const std::vector<BoosterLine>& lines, bool enabled = true) {
    std::string config;
    for (const BoosterLine& line : lines) {
        // The comma is written only once config holds something, so the first entry has none. A
        // Magnet line of 10, 1000, 30 becomes "Magnet": {"spawnCooldown": 10, "positionCooldown":
        // 1000, "activityDuration": 30, "conditions": []}.
        config += std::string(config.empty() ? "" : ",") + "\"" + line.kind +
                  "\": {\"spawnCooldown\": " + std::to_string(line.spawnCooldown) +
                  ", \"positionCooldown\": " + std::to_string(line.positionCooldown) +
                  ", \"activityDuration\": " + std::to_string(line.activityDuration) +
                  ", \"conditions\": " + line.conditions + "}";
    }
    // With no lines at all, config is an empty object and the record is still valid JSON.
    return "{\"data\": {\"config\": {" + config + "}}, \"enable\": " + (enabled ? "true" : "false") +
           ", \"minBuildNum\": 0}";
}

// A map scene with the boosters: the host with the popup queue, the booster manager (magnet and
// energy-cell templates) and the booster HUD; the canvas with the countdown template, the HUD
// place and the booster popup; the wallet; the player at the origin with his joystick, a token
// stack and the magnet's attach point; spawn points as the test lists them.
class BoosterFixture : public ProgressionFixture {
protected:
    void TearDown() override {
        // The day counter, the time state and the report are static and survive the scene. Left
        // alone, a test that set day 5 would let the next one start with its day conditions
        // already met.
        QuorVella::DayNightCycle::DayCounter = 0;
        QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
        Managers::BoosterReport::Reset();
        ProgressionFixture::TearDown();
    }

    // Opened zones over all maps, as the zone opener counts them.
    void SetOpenedZones(int32_t count) {
        // Tests call this before LoadMap, because the manager weighs the count while it comes up.
        // A change made afterwards counts when the manager is enabled again, as the disabling test
        // shows.
        _saves->PlayerData()->SetData(Managers::BoosterManager::OpenedZoneCountKey,
                                      QuorVella::SaveValue(count));
    }

    // Loads the scene with spawn points at `points` (registered in that order).
    void LoadMap(const std::vector<glm::vec3>& points, const std::string& extraSystems = "",
                 const std::string& extraObjects = "") {
        std::string pointObjects;
        for (size_t index = 0; index < points.size(); ++index) {
            const glm::vec3& p = points[index];
            // Each entry begins with a comma because it follows the Player object in the scene's
            // array; an empty list therefore adds nothing and leaves the JSON valid. The names
            // Point0, Point1 and so on are what Point() searches for.
            pointObjects += ",\n  {\"name\": \"Point" + std::to_string(index) +
                            "\", \"transform\": {\"position\": [" + Number(p.x) + ", " + Number(p.y) + ", " +
                            Number(p.z) + "]}, \"components\": [{\"type\": \"BoosterSpawnPoint\"}]}";
        }
        // References are paths of object names, so renaming an object means changing each path
        // through it. Text in extraSystems lands between two list entries and must end with a
        // comma; extraObjects follows the last object and must begin with one. The HUD comes after
        // the manager in systemRefs. Template kinds 0 and 3 match the positions of Magnet and
        // Energy Cell in boosterDataList. The player has no gravity, since the scene has no floor:
        // he stays at the origin, and a point's distance from him is simply the length of its
        // position.
        WriteContent("scenes/centre.json", std::string(R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "systemRefs": [{"ref": "GameManager/UIManager", "component": "UIManager"},)") +
                                               extraSystems + R"(
                     {"ref": "GameManager/BoosterManager", "component": "BoosterManager"},
                     {"ref": "GameManager/BoosterUIController", "component": "BoosterUIController"}],
      "joystick": {"ref": "GameplayCanvas/Joystick", "component": "Joystick"}}}],
   "children": [
     {"name": "UIManager", "components": [{"type": "UIManager"}]},
     {"name": "EnergySystemManager", "components": [{"type": "EnergySystemManager"}]},
     {"name": "BoosterManager", "components": [{"type": "BoosterManager", "fields": {"boosterTemplates": [
         {"ref": "GameManager/BoosterManager/MagnetTemplate", "component": "Magnet"},
         {"ref": "GameManager/BoosterManager/EnergyCellTemplate", "component": "EnergyCellBooster"}]}}],
      "children": [)" + Template("MagnetTemplate", "Magnet", 0, MagnetFields()) +
                                               ",\n" +
                                               Template("EnergyCellTemplate", "EnergyCellBooster", 3) + R"(]},
     {"name": "BoosterUIController", "components": [{"type": "BoosterUIController", "fields": {
         "boosterPopUp": {"ref": "GameplayCanvas/BoosterPopUp", "component": "BoosterPopUp"}}}]}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
     {"name": "TimerTarget", "transform": {"position": [300, 500, 0]}, "components": [{"type": "RectTransform"}]},
     {"name": "TimerTemplate", "active": false, "components": [{"type": "RectTransform"},
        {"type": "TimerUI", "fields": {
          "timerText": {"ref": "GameplayCanvas/TimerTemplate/Text", "component": "TextLabel"},
          "fillTimerBar": {"ref": "GameplayCanvas/TimerTemplate/Fill", "component": "Image"},
          "timerInIcon": {"ref": "GameplayCanvas/TimerTemplate/Icon", "component": "Image"}}}],
      "children": [
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"fillAmount": 1}}]},
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
     {"name": "BoosterPopUp", "active": false, "components": [{"type": "RectTransform"},
        {"type": "BoosterPopUp", "fields": {"popupRoot": {"ref": "GameplayCanvas/BoosterPopUp"},
          "popUpHeader": {"ref": "GameplayCanvas/BoosterPopUp/Header", "component": "TextLabel"},
          "popUpDescriptionText": {"ref": "GameplayCanvas/BoosterPopUp/Description", "component": "TextLabel"},
          "popUpDurationText": {"ref": "GameplayCanvas/BoosterPopUp/Timer/Duration", "component": "TextLabel"},
          "popUpOfferImage": {"ref": "GameplayCanvas/BoosterPopUp/Icon", "component": "Image"},
          "timer": {"ref": "GameplayCanvas/BoosterPopUp/Timer"},
          "boosterDataList": [
            {"Header": "Magnet", "Description": "Pick tokens up from afar", "Duration": "30 SEC"},
            {"Header": "Hoverboard", "Description": "Ride faster", "Duration": "30 SEC"},
            {"Header": "Chip Rain", "Description": "Tokens rain down", "Duration": ""},
            {"Header": "Energy Cell", "Description": "Energy for the centre", "Duration": ""}]}}],
      "children": [
        {"name": "Header", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Description", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Timer", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Duration", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]}]}]},
  {"name": "GameAssets", "components": [{"type": "GameAssets", "fields": {
      "timerTemplate": {"ref": "GameplayCanvas/TimerTemplate"},
      "timerTargetPos": {"ref": "GameplayCanvas/TimerTarget", "component": "Transform"},
      "GameplayCanvas": {"ref": "GameplayCanvas", "component": "RectTransform"}}}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "Rigidbody", "fields": {"useGravity": false}},
     {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2.0}},
     {"type": "PlayerController", "fields": {"movementSpeed": 400.0, "colliderRadius": 4, "increaseStorageAmount": 5,
        "magnetTakenPos": {"ref": "Player/MagnetPoint", "component": "Transform"},
        "tokenCollector": {"ref": "Player/TokenCollector", "component": "TokenCollector"}}}],
   "children": [
     {"name": "MagnetPoint", "transform": {"position": [0, 2, 0]}},
     {"name": "TokenCollector", "components": [
        {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "radius": 1.0, "height": 2.0}},
        {"type": "TokenCollector", "fields": {"playerController": {"ref": "Player", "component": "PlayerController"},
           "IWaitableRef": {"ref": "Player"}, "tokenMaxCapacity": 10,
           "tokenCollectorCapsuleCol": {"ref": "Player/TokenCollector", "component": "CapsuleCollider"}}}]}]})" +
                                               pointObjects + extraObjects + "]}");
        // The name must match the file written just above, scenes/centre.json.
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        _manager = General::GameManager::Instance()->GetSystem<Managers::BoosterManager>();
        // ASSERT macros work only in functions returning void, so the manager is handed on through
        // _manager. A failure here ends LoadMap alone; the calling test continues after the call.
        ASSERT_NE(_manager, nullptr);
        ASSERT_TRUE(_manager->IsInitialized());
    }

    // Writes six decimals, so 5 becomes 5.000000, which JSON reads as the same number.
    static std::string Number(float value) { return std::to_string(value); }

    // An inactive template of a kind: trigger sphere, model (with a mesh renderer), glow and a
    // taken effect; `extraFields` are the kind's own.
    static std::string Template(const std::string& name, const std::string& type, int kind,
                                const std::string& extraFields = "") {
        // The references assume that the template is a child of BoosterManager under exactly this
        // name; placed elsewhere, its collider, model and effect would not be found at these
        // paths.
        const std::string path = "GameManager/BoosterManager/" + name;
        // The extraFields text is pasted directly behind the offerEffect entry without a
        // separator, so a non-empty one has to start with its own comma.
        return R"({"name": ")" + name + R"(", "active": false, "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1.5}},
            {"type": ")" +
               type + R"(", "fields": {"boosterType": )" + std::to_string(kind) + R"(,
               "sphereCollider": {"ref": ")" +
               path + R"(", "component": "SphereCollider"},
               "model": {"ref": ")" +
               path + R"(/Model"}, "offerEffect": {"ref": ")" + path + R"(/Effect"})" + extraFields + R"(}}],
           "children": [{"name": "Model", "components": [{"type": "MeshRenderer"}]}, {"name": "Effect"},
                        {"name": "TakenEffect", "active": false}]})";
    }
    static std::string MagnetFields() {
        // Starts with the comma Template expects, and names MagnetTemplate outright, so it fits
        // only a template of that name.
        return R"(, "magnetMesh": {"ref": "GameManager/BoosterManager/MagnetTemplate/Model", "component": "MeshRenderer"},
               "magnetTakenEffect": {"ref": "GameManager/BoosterManager/MagnetTemplate/TakenEffect"})";
    }

    // Steps `seconds` of game time in frames of 0.05 s.
    static void StepSeconds(float seconds) {
        // Rounds to the nearest frame count: 1.5 s gives 30 frames and 12.5 s gives 250. A bare
        // cast would lose a frame whenever the float quotient fell just below a whole number.
        StepFrames(static_cast<int>(std::lround(seconds / 0.05f)), 0.05f);
    }

    static QuorVella::Scripts::PlayerMovement::PlayerController* Player() {
        // Fetched through the game manager on each call instead of being cached, so it needs a
        // scene loaded by LoadMap.
        return General::GameManager::Instance()->PlayerController.Get();
    }
    static Managers::BoosterSpawnPoint* Point(int index) {
        // An index past the last listed point finds no object and gives null, which is what ends
        // the loop in PointOf. Points that a test creates under other names are not reachable this
        // way.
        Engine::GameObject* const object = Engine::GameObject::Find("Point" + std::to_string(index));
        return object != nullptr ? object->GetComponent<Managers::BoosterSpawnPoint>() : nullptr;
    }
    // The spawn point the placed booster lies on, or -1.
    int PointOf(QuorVella::BoosterType type) const {
        // Covers only a booster still lying in the world; once it counts as collected or has
        // ended, the manager returns null here and the answer is -1.
        const Boosters::Booster* const booster = _manager->GetSpawnedBooster(type);
        if (booster == nullptr) {
            return -1;
        }
        for (int index = 0; Point(index) != nullptr; ++index) {
            // Compares identity, not position, so two points at the same place are still told
            // apart. The index is the place in the list given to LoadMap.
            if (booster->currentSpawnPoint.Get() == Point(index)) {
                return index;
            }
        }
        // Also reached when the booster lies on a point that LoadMap did not create.
        return -1;
    }

    // Set by LoadMap and null until then. It belongs to the loaded scene; the fixture does not
    // delete it.
    Managers::BoosterManager* _manager = nullptr;
};

}  // namespace ProgressionTests

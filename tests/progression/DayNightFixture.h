#pragma once

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/engine/Color.h"
#include "platform/engine/Resources.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/DayNightCycle.h"
#include "progression/DayNightSwitch.h"
#include "tests/centre/CentreFixture.h"
#include "tests/support/GlobalState.h"

#include <memory>
#include <string>

namespace ProgressionTests {

// A configuration of one environment, as the build's asset would give it.
class FixedEnvironment final : public QuorVella::ResourcesSystem {
public:
    FixedEnvironment(std::shared_ptr<MetaKit::ILogger> logger, QuorVella::DevelopmentEnvironment environment)
        : QuorVella::ResourcesSystem(std::move(logger)), _environment(environment) {}

protected:
    Engine::Task<void> LoadConfigData() override {
        QuorVella::ConfigurationData configuration;
        configuration.ActiveEnvironment = _environment;
        SetConfigurationData(std::move(configuration));
        co_return;
    }

private:
    QuorVella::DevelopmentEnvironment _environment;
};

// The centre's test world with its save system, and a map scene with the day clock (its bar,
// its label, one wall material and a floor material per map) and the day-night switch, 10 units
// from the player's start. The hooks' calls are counted from before the scene is loaded.
class DayNightFixture : public CentreTests::CentreFixture {
protected:
    static constexpr float kSwitchTime = 2.0f;  // seconds

    void SetUp() override {
        _withSaves = true;
        SetUpOnMap(_map);
        WriteContent("resources/Materials/Test/Wall.json",
                     R"({"type": "Material", "fields": {"color": [0.2, 0.8, 0.4, 1]}})");
        WriteContent("resources/Materials/Test/Floor.json",
                     R"({"type": "Material", "fields": {"color": [0.9, 0.6, 0.3, 1]}})");
        CountHooks();
    }

    void TearDown() override {
        // The requests of a save still on their way are answered before the world goes.
        _world->transport->SetStalled(false);
        StepFrames(20, 0.05f);
        CentreTests::CentreFixture::TearDown();
    }

    void CountHooks() {
        QuorVella::DayNightCycle::OnDayStart.Subscribe([this] { ++dayStarts; });
        QuorVella::DayNightCycle::OnNightStart.Subscribe([this] { ++nightStarts; });
        QuorVella::DayNightCycle::OnDayDurationStart.Subscribe([this] { ++timerStarts; });
    }

    // Loads the map scene; `floorEntries` is the number of floor entries of the clock, and
    // `withSounds` adds the shipped sound system (with the day and night music) to the host.
    void LoadDayMap(int floorEntries = 7, bool withSounds = false) {
        std::string floors;
        for (int entry = 0; entry < floorEntries; ++entry) {
            floors += std::string(entry == 0 ? "" : ",") +
                      R"({"material": "Materials/Test/Floor", "daySaturation": 70, "nightSaturation": 25})";
        }
        const std::string roots = R"(
  {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "DayBar", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": 3}}]},
     {"name": "DayLabel", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]},
  {"name": "DayNightCycle", "components": [{"type": "DayNightCycle", "fields": {
      "dayNightCycleColors": {
         "saturationMaterials": [{"material": "Materials/Test/Wall", "daySaturation": 75, "nightSaturation": 30}],
         "floorSaturationMaterials": [)" +
                                  floors + R"(]},
      "dayNightTimerBar": {"ref": "Hud/DayBar", "component": "Image"},
      "dayTextOnSlider": {"ref": "Hud/DayLabel", "component": "TextLabel"}}}]},
  {"name": "DayNightSwitch", "transform": {"position": [10, 0.02, 0]}, "components": [
     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1, 2], "center": [0, 0.5, 0]}},
     {"type": "TriggerHandler"},
     {"type": "DayNightSwitch", "fields": {"time": 2.0, "interactCount": 4,
        "fillImage": {"ref": "DayNightSwitch/Fill", "component": "Image"}}}],
   "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": 3}}]}]})";
        if (!withSounds) {
            LoadMap(roots);
            return;
        }
        std::string scene = MapScene(roots);
        const auto  insertAfter = [&scene](const std::string& anchor, const std::string& text) {
            const size_t at = scene.find(anchor);
            ASSERT_NE(at, std::string::npos) << anchor;
            scene.insert(at + anchor.size(), text);
        };
        insertAfter(R"({"ref": "GameManager/HapticSystem", "component": "HapticSystem"},)",
                    R"({"ref": "GameManager/SoundManager", "component": "SoundManager"},)");
        insertAfter(R"({"prefab": "Systems/HapticSystem", "name": "HapticSystem"},)",
                    R"({"prefab": "Systems/SoundManager", "name": "SoundManager"},)");
        WriteContent("scenes/centre.json", scene);
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
    }

    // A new process on the same device that opens the same map: the documents stay as the save
    // system holds them, the shared state starts afresh.
    void Restart() {
        QuorVella::DayNightCycle::ResetStaticsForTests();
        dayStarts = nightStarts = timerStarts = 0;
        CountHooks();
        LoadDayMap();
    }

    // Steps the game by `seconds` of game time, in frames of 50 ms.
    static void Advance(double seconds) {
        const int frames = static_cast<int>(seconds / 0.05 + 0.5);
        StepFrames(frames, 0.05f);
    }

    QuorVella::SavedData& MapDocument() { return *_saves->MapSavedData(); }
    QuorVella::SavedData& PlayerDocument() { return *_saves->PlayerData(); }
    void                  OpenedMachines(int32_t count) {
                         PlayerDocument().SetData(QuorVella::DayNightCycle::OpenedMachineCountKey,
                                                  QuorVella::SaveValue(count));
    }
    int32_t MapInt(const char* key) { return MapDocument().GetInt(key, -1); }

    static QuorVella::DayNightCycle* Clock() {
        Engine::GameObject* const object = Engine::GameObject::Find("DayNightCycle");
        return object != nullptr ? object->GetComponent<QuorVella::DayNightCycle>() : nullptr;
    }
    static QuorVella::DayNightSwitch* Switch() {
        Engine::GameObject* const object = Engine::GameObject::Find("DayNightSwitch");
        return object != nullptr ? object->GetComponent<QuorVella::DayNightSwitch>() : nullptr;
    }
    // Found while hidden too.
    Engine::GameObject* SwitchObject() {
        for (Engine::GameObject* const root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->name() == "DayNightSwitch") {
                return root;
            }
        }
        return nullptr;
    }
    static float BarFill() {
        return Engine::GameObject::Find("Hud/DayBar")->GetComponent<Engine::Image>()->fillAmount();
    }
    static std::string DayLabel() {
        return Engine::GameObject::Find("Hud/DayLabel")->GetComponent<Engine::TextLabel>()->text();
    }
    static float Saturation(const std::string& material) {
        float h = 0;
        float s = 0;
        float v = 0;
        Engine::Color::RGBToHSV(Engine::Resources::Load<Engine::Material>(material)->color(), h, s, v);
        return s;
    }

    // Stands the player on the switch until the day starts (or `limit` seconds pass).
    void StandOnSwitch(double limit = 5) {
        Player()->transform()->set_position(glm::vec3(10, 0.1f, 0));
        for (double waited = 0; waited < limit && !QuorVella::DayNightCycle::IsOnDay(); waited += 0.05) {
            StepFrames(1, 0.05f);
        }
    }
    void LeaveSwitch() {
        Player()->transform()->set_position(glm::vec3(0, 0.1f, 0));
        StepFrames(2, 0.05f);
    }

    // Runs the day to its night.
    void EndTheDay() { Advance(QuorVella::DayNightCycle::RemainingDayDuration + 1.5); }

    std::string _map = "map01";
    int         dayStarts = 0;
    int         nightStarts = 0;
    int         timerStarts = 0;
};

}  // namespace ProgressionTests

#pragma once

#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/prestige/PrestigeConfirmPopup.h"
#include "progression/prestige/PrestigePopup.h"
#include "progression/saga/SagaMapCity.h"
#include "progression/saga/SagaMapPopup.h"
#include "tests/progression/ProgressionFixture.h"

#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ProgressionTests {

// The fewest stars of the shipped level targets that show a level.
inline constexpr int32_t StarsForLevel7 = 66;
inline constexpr int32_t StarsForLevel9 = 104;
inline constexpr int32_t StarsForLevel10 = 126;
inline constexpr int32_t StarsForLevel15 = 190;
inline constexpr int32_t StarsForLevel19 = 246;
inline constexpr int32_t StarsForLevel20 = 261;
inline constexpr int32_t StarsForLastLevel = 420;

// map01 loaded with the shipped saga map (its centres, the card and its confirmation) on the
// HUD's canvas with the popup queue and the network check, whose probe page answers while the
// device is online.
class SagaMapFixture : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        const auto probe = Engine::WebAddress::Parse(QuorVella::CheckNetworkSystem::ProbeUrl);
        ASSERT_TRUE(probe.has_value());
        Engine::SimulatedNetwork::Route(probe->host, probe->path, [](const Engine::WebRequestMessage&) {
            return Engine::SimulatedResponse{};
        });
        _network =
            std::make_shared<QuorVella::CheckNetworkSystem>(Engine::Ref<QuorVella::NoConnectionPopUp>());
        MetaKit::MetaKitCoordinator::Instance()->Container()->Add(_network);
    }

    void TearDown() override {
        Engine::Connectivity::SetOnline(true);
        ProgressionFixture::TearDown();
        _network.reset();
    }

    // Gives a centre's saved document these stars and prestige level: the loaded map's in memory,
    // another's as its device copy.
    void SeedMap(const std::string& mapId, int32_t stars, int32_t prestige = 0) {
        // Later than the account and the backend copies the start-up wrote, as play comes after
        // the load: the newer of a document's two copies is the one read.
        Engine::WallClock::AdvanceSeconds(2);
        if (mapId == _map) {
            MapDocument().SetData("GainedStar", stars);
            MapDocument().SetData("PrestigeLevel", prestige);
            return;
        }
        Engine::PlayerPrefs::SetString(
            std::string(QuorVella::SaveSystem::MapCollection) + mapId,
            fmt::format(R"({{"SaveDate": {}, "GainedStar": {}, "PrestigeLevel": {}}})",
                        Engine::WallClock::UtcNowSeconds(), stars, prestige));
    }

    void LoadScene() {
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/UIManager", "component": "UIManager"}]}}],
   "children": [{"name": "UIManager", "components": [{"type": "UIManager"}]}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "SagaMapButton", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0.5],
         "anchorMax": [0, 0.5], "anchoredPosition": [120, 300], "sizeDelta": [160, 160]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": {"persistentCalls": [{"target": {
           "ref": "GameplayCanvas/SagaMapPopup", "component": "SagaMapPopup"}, "method": "SagaMapButton"}]}}}]},
     {"prefab": "UI/SagaMapPopup", "name": "SagaMapPopup"}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(2);
        _sagaMap = Engine::FindObjectOfType<QuorVella::SagaMapPopup>(true);
        ASSERT_NE(_sagaMap, nullptr);
        _card = _sagaMap->newMapPopUp.Get();
        ASSERT_NE(_card, nullptr);
    }

    // Taps the HUD button and lets the status check and the opening run.
    void OpenSagaMap() {
        ASSERT_TRUE(Tap("SagaMapButton"));
        StepFrames(150);
    }

    // Taps a centre's city and lets the card fill and play its opening.
    void OpenCard(const std::string& mapId) {
        ASSERT_TRUE(Tap(mapId + "Select"));
        StepFrames(150);
    }

    static bool Tap(const std::string& name) {
        std::string failure;
        const bool  tapped = Engine::UIInput::Click(name, &failure);
        EXPECT_TRUE(tapped) << failure;
        return tapped;
    }

    QuorVella::SagaMapCity& City(size_t index) const { return *_sagaMap->sagaMapCities.at(index).Get(); }

    std::shared_ptr<QuorVella::CheckNetworkSystem> _network;
    QuorVella::SagaMapPopup*                       _sagaMap = nullptr;
    QuorVella::PrestigePopup*                      _card = nullptr;
};

}  // namespace ProgressionTests

#pragma once

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/services/InventoryManager.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/input/Joystick.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "platform/kit/systems/InventorySystem.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "services/AdMediationSystem.h"
#include "shop/AdsManager.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInWorld.h"
#include "tests/support/TaskSupport.h"

#include <any>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ShopTests {

// The interstitial rules a test starts with; the shipped values unless it changes them.
struct Rules {
    bool  onDay = true;
    bool  onNight = true;
    bool  autoByInterval = true;
    bool  checkAfterRW = true;
    float minIntervalAfterRW = 30;
    float interval = 180;
    float firstInterval = 300;

    std::string Json() const {
        return fmt::format(
            R"({{"AdsConfig": {{"data": {{"interstitial": {{"onDay": {}, "onNight": {}, "autoByInterval": {},
               "checkAfterRW": {}, "minIntervalAfterRW": {}, "interval": {}, "firstInterval": {},
               "minInterval": 60}}}}, "enable": true, "minBuildNum": 0}}}})",
            onDay, onNight, autoByInterval, checkAfterRW, minIntervalAfterRW, interval, firstInterval);
    }
};

// Records the events the manager raises on the bus, with their payloads.
class BusRecorder final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view eventType, const std::any& eventData) override {
        const std::string* const text = std::any_cast<std::string>(&eventData);
        events.push_back(std::string(eventType) + (text != nullptr ? ":" + *text : ""));
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(events.begin(), events.end(), entry));
    }
    std::vector<std::string> events;
};

// The manager's world: a signed-in device on the embedded backend with the real kit seed (items
// and energies), the kit's inventory and energies, and the remote configuration answering from a
// DefaultRemoteConfig that holds the test's rules; then a scene made of the event bus, a host with
// its joystick and inventory manager, and the manager, in the map scenes' order. Time runs in
// quarter-second frames, so the game clock and the unscaled clock move together.
class AdsFixture : public TestSupport::EngineFixture {
protected:
    static constexpr float Frame = 0.25f;

    static constexpr const char* kScene = R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "FixedJoystick"}]}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "systemRefs": [{"ref": "GameManager/InventoryManager", "component": "InventoryManager"}],
      "joystick": {"ref": "Canvas/Joystick", "component": "FixedJoystick"}}}],
   "children": [{"name": "InventoryManager", "components": [{"type": "InventoryManager"}]}]},
  {"name": "AdsManager", "components": [{"type": "AdsManager"}]}]})";

    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        const std::filesystem::path real = ARCADE_CONTENT_DIR;
        Backend::KitSeed            kit = Backend::KitSeed::LoadFolder((real / "backend" / "kit").string());
        kit.Validate();
        _world = std::make_unique<TestSupport::SignedInWorld>();
        _world->InstallKit(std::move(kit));
        _world->BuildClient();
        WriteContent("scenes/ads.json", kScene);
    }

    void TearDown() override {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
            bus != nullptr && _bus) {
            for (const char* event :
                 {QuorVella::AdsManager::RewardAdsEvent, QuorVella::AdsManager::OpenShopButtonEvent}) {
                if (bus->HasEvent(event)) {
                    bus->RemoveListener(event, _bus.get());
                }
            }
        }
        _bus.reset();
        StepFrames(10);
        TestSupport::EngineFixture::TearDown();
        _remote.reset();
        _energies.reset();
        _inventory.reset();
        _world.reset();
        _analytics.reset();
    }

    // Starts the device's systems with these rules and loads the scene.
    void Start(const Rules& rules = {}) {
        StartSystems(rules);
        LoadScene();
    }

    // The device's systems signed in, with these rules.
    void StartSystems(const Rules& rules = {}) {
        WriteContent("resources/DefaultRemoteConfig.json", rules.Json());
        const std::shared_ptr<MetaKit::ILogger> logger = _world->logger;
        _energies = std::make_shared<MetaKit::EnergiesSystem>(logger, _world->backend);
        _inventory = std::make_shared<MetaKit::InventorySystem>(logger, _world->backend);
        const auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient>) -> Engine::Task<MetaKit::LiveOpsSession> {
                throw Engine::InvalidOperationException("never signed in");
            });
        const auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(logger, "http", "liveops.invalid", 443,
                                                                      "key", authorizer, false);
        _remote = std::make_shared<QuorVella::RemoteConfigSystem>(
            liveOps, std::make_shared<QuorVella::ResourcesSystem>(logger));
        auto container = std::make_shared<MetaKit::SystemsContainer>("shop-tests", nullptr, logger);
        if (_withAnalytics) {
            _analytics = std::make_unique<TestSupport::AnalyticsWorld>(logger);
            container->Add(_analytics->liveOps);
            container->Add(_analytics->catalogue);
        }
        container->Add(_world->backend);
        container->Add(_world->progressions);
        container->Add(_energies);
        container->Add(_inventory);
        container->Add(_remote);
        // The ad mediation starts as the start-up list starts it, before any map scene.
        container->Add(std::make_shared<QuorVella::AdMediationSystem>("test-ad-key", _world->backend));
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
        for (int frame = 0; frame < 600 && !(_energies->IsInitialized() && _inventory->IsInitialized() &&
                                             _remote->IsInitialized() && Sdk::AdsPlatform::IsInitialized());
             ++frame) {
            StepFrames(1);
        }
        TestSupport::ContainerCoordinator::NextContainer.reset();
        ASSERT_TRUE(_energies->IsInitialized());
        ASSERT_TRUE(_inventory->IsInitialized());
    }

    // The scene, as a map scene is loaded (the systems stay); steps until the manager has
    // initialised and its first loads have answered.
    void LoadScene() {
        Engine::SceneManager::LoadSceneNow("ads");
        for (int frame = 0; frame < 600 && (Ads() == nullptr || !Ads()->IsInitialized()); ++frame) {
            StepFrames(1);
        }
        ASSERT_NE(Ads(), nullptr);
        ASSERT_TRUE(Ads()->IsInitialized());
        StepFrames(2);  // the first loads answer
        _bus = std::make_unique<BusRecorder>();
        for (const char* event :
             {QuorVella::AdsManager::RewardAdsEvent, QuorVella::AdsManager::OpenShopButtonEvent}) {
            QuorVella::EventManager::Instance()->AddListener(event, _bus.get());
        }
        _unpaid.clear();
        _unpaidConnection = QuorVella::AdsManager::OnRewardedUnpaid.SubscribeScoped(
            [this](const std::string& placement) { _unpaid.push_back(placement); });
    }

    static QuorVella::AdsManager* Ads() { return QuorVella::AdsManager::Instance(); }
    static General::GameManager*  Host() { return General::GameManager::Instance(); }
    static bool JoystickShown() { return Host()->joystick.Get()->gameObject()->activeSelf(); }
    // Seconds since the last advertisement, on the game clock.
    static float Elapsed() { return Engine::Time::time() - Ads()->LastAdsTime(); }

    static void Seconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds / Frame)), Frame); }

    // An item the server gives the player (a purchase); once the scene is up, the inventory is read
    // again, as after a purchase.
    void GrantItem(const std::string& itemId) {
        _world->kit->Inventory().Grant(_world->UserId(), {{itemId, 1}}, false);
        if (Host() != nullptr) {
            auto* const inventory = Host()->GetSystem<Quorvella::Systems::Inventory::InventoryManager>();
            TestSupport::Await(inventory->RefreshInventoryAsync());
        }
    }

    // Energy modifiers the server gives the player, read by the kit's energies at once.
    void GrantModifiers(const std::vector<Backend::EnergyService::ModifierRequest>& modifiers) {
        _world->kit->Energies().AddModifiers(_world->UserId(), modifiers, "shop");
        TestSupport::Await(_energies->RefreshAsync());
    }

    static int Calls(std::string_view operation) { return Sdk::AdsPlatform::Count(operation); }

    std::unique_ptr<TestSupport::SignedInWorld>    _world;
    std::shared_ptr<MetaKit::EnergiesSystem>       _energies;
    std::shared_ptr<MetaKit::InventorySystem>      _inventory;
    std::shared_ptr<QuorVella::RemoteConfigSystem> _remote;
    std::unique_ptr<BusRecorder>                   _bus;
    // Set before Start: the analytics catalogue joins the systems, over AnalyticsWorld's services.
    bool                                         _withAnalytics = false;
    std::unique_ptr<TestSupport::AnalyticsWorld> _analytics;
    std::vector<std::string>                     _unpaid;
    Engine::ScopedSignalConnection               _unpaidConnection;
};

}  // namespace ShopTests

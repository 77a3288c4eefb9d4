#pragma once

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInLedger.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace ProgressionTests {

// The progression's test world: the real content's resources and prefabs, an embedded backend
// with the real kit and ledger seeds (a test may replace the kit's energies), and on the device the
// backend, the ledger, the kit's energies, the scene system on map01, the save system and the
// remote configuration answering from DefaultRemoteConfig (a test may write its own before SetUp
// ends through `_remoteConfigText`). The live-ops fetch never succeeds, as offline.
class ProgressionFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        const std::filesystem::path real = ARCADE_CONTENT_DIR;
        std::filesystem::copy(real / "resources", _content / "resources",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(real / "prefabs", _content / "prefabs",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        if (!_remoteConfigText.empty()) {
            WriteContent("resources/DefaultRemoteConfig.json", _remoteConfigText);
        }

        Backend::KitSeed kit = Backend::KitSeed::LoadFolder((real / "backend" / "kit").string());
        if (!_energiesSeed.empty()) {
            kit.LoadEnergies(_energiesSeed);
        }
        if (!_centerEnergyLevelsSeed.empty()) {
            kit.LoadCenterEnergyLevels(_centerEnergyLevelsSeed);
        }
        kit.Validate();
        _world = std::make_unique<TestSupport::SignedInLedger>();
        _world->InstallKit(std::move(kit));
        _world->InstallLedger(_ledgerSeed.empty()
                                  ? Backend::LedgerSeed::LoadFolder((real / "backend" / "ledger").string())
                                  : Backend::LedgerSeed::Parse(_ledgerSeed));
        _world->BuildClient();
        _world->BuildLedger();
        _logger = _world->logger;
        Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, _map);
        _scenes = std::make_shared<QuorVella::SceneSystem>();
        _energies = std::make_shared<MetaKit::EnergiesSystem>(_logger, _world->backend);
        const auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient>) -> Engine::Task<MetaKit::LiveOpsSession> {
                throw Engine::InvalidOperationException("never signed in");
            });
        const auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, "http", "liveops.invalid", 443,
                                                                      "key", authorizer, false);
        _remote = std::make_shared<QuorVella::RemoteConfigSystem>(
            liveOps, std::make_shared<QuorVella::ResourcesSystem>(_logger));
        _savesStop.emplace();
        _saves = std::make_shared<QuorVella::SaveSystem>(_world->backend, _scenes, _world->ledger, 60000,
                                                         _savesStop->Token());

        auto container = std::make_shared<MetaKit::SystemsContainer>("progression-tests", nullptr, _logger);
        if (_withAnalytics) {
            _analytics = std::make_unique<TestSupport::AnalyticsWorld>(_logger);
            container->Add(_analytics->liveOps);
            container->Add(_analytics->catalogue);
        }
        container->Add(_world->backend);
        container->Add(_world->progressions);
        container->Add(_world->ledger);
        container->Add(_energies);
        container->Add(_scenes);
        container->Add(_saves);
        container->Add(_remote);
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
        // The remote configuration's fetch fails (no live-ops sign-in); its defaults answer all the same.
        for (int frame = 0; frame < 600 && !(_saves->IsInitialized() && _energies->IsInitialized());
             ++frame) {
            StepFrames(1);
        }
        ASSERT_TRUE(_energies->IsInitialized());
        ASSERT_TRUE(_saves->IsInitialized());
        ASSERT_TRUE(_world->ledger->IsInitialized());
        TestSupport::ContainerCoordinator::NextContainer.reset();
    }

    void TearDown() override {
        // Calls still travelling would otherwise be dropped with the scheduler, frames and all.
        StepFrames(10);
        TestSupport::EngineFixture::TearDown();
        QuorVella::CenterLevelManager::CenterLevel = 0;
        if (_savesStop) {
            _savesStop->Cancel();
        }
        _saves.reset();
        _remote.reset();
        _energies.reset();
        _scenes.reset();
        _world.reset();
        _analytics.reset();
    }

    QuorVella::SavedData& MapDocument() const { return *_saves->MapSavedData(); }

    const MetaKit::Energy& KitEnergy(const std::string& id = "city_center_energy") const {
        return *_energies->Find(id);
    }

    // The real DefaultRemoteConfig with one record replaced by `recordJson` (a whole envelope).
    static std::string RemoteConfigWith(const std::string& key, const std::string& recordJson) {
        std::ifstream     file(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources" /
                               "DefaultRemoteConfig.json");
        std::stringstream text;
        text << file.rdbuf();
        nlohmann::ordered_json config = nlohmann::ordered_json::parse(text.str());
        config[key] = nlohmann::ordered_json::parse(recordJson);
        return config.dump();
    }

    // Steps frames until `done` holds, at most `frames`.
    template <class Done>
    static bool StepUntil(Done done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) {
            StepFrames(1);
        }
        return done();
    }

    std::string _map = "map01";
    std::string _remoteConfigText;        // set before SetUp: the DefaultRemoteConfig the test reads
    std::string _energiesSeed;            // set before SetUp: the kit's energies.json
    std::string _centerEnergyLevelsSeed;  // set before SetUp: the kit's center_energy_levels.json
    std::string _ledgerSeed;              // set before SetUp: the ledger's configuration text
    bool        _withAnalytics = false;   // set before SetUp: the analytics catalogue joins the systems
    std::unique_ptr<TestSupport::AnalyticsWorld> _analytics;

    std::unique_ptr<TestSupport::SignedInLedger>   _world;
    std::shared_ptr<MetaKit::MemoryLogger>         _logger;
    std::shared_ptr<QuorVella::SceneSystem>        _scenes;
    std::shared_ptr<MetaKit::EnergiesSystem>       _energies;
    std::shared_ptr<QuorVella::RemoteConfigSystem> _remote;
    std::shared_ptr<QuorVella::SaveSystem>         _saves;
    std::optional<Engine::CancellationTokenSource> _savesStop;
};

}  // namespace ProgressionTests

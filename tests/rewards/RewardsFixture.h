/*
 * Gives reward tests a running game world against an embedded backend, and a handler that records
 * achievement reports. A test calls StartWorld before anything else, then usually LoadScene, and
 * lets work proceed by stepping frames. The systems under test share one backend and one ledger
 * through the container, while ServerCount reads the backend's own state and so shows what really
 * arrived there. TearDown takes the world apart again, users before the things they were built
 * from.
 */
#pragma once

#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/services/kit/AchievementService.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/achievements/IAchievementProgressionHandler.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInLedger.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {

// Keeps every report it is handed, in order; `onReport` runs inside the report when set.
class RecordingHandler final : public Interfaces::IAchievementProgressionHandler {
public:
    void UpdateProgression(AchievementProgressionType type, int64_t amount) override {
        // Stored before the callback runs, so onReport already finds its own report at the back of
        // the list.
        reports.emplace_back(type, amount);
        // Calling an empty std::function throws, so a handler without a callback must skip it.
        if (onReport) {
            onReport();
        }
    }
    std::vector<std::pair<AchievementProgressionType, int64_t>> reports;
    std::function<void()>                                       onReport;
};

// The rewards' test world: the real content's resources and prefabs, a device signed in to an
// embedded backend with the real ledger configuration and the real kit seed (its achievements
// replaced by the test's when given), and a coordinator holding the ledger, the kit's
// achievements, a scene system and a save system, all initialised as at start-up. Scenes are the
// test's own, loaded with LoadScene.
class RewardsFixture : public TestSupport::EngineFixture {
protected:
    // Starts no world: StartWorld takes the achievements as an argument, so a test calls it
    // itself.
    void SetUp() override { TestSupport::EngineFixture::SetUp(); }

    // Starts the world; `achievements` replaces the seed's achievements when not empty.
    void StartWorld(const std::string& achievements = "") {
        // The ASSERTs at the end leave just this method, not the test, so a caller that must stop
        // on a failed start wraps the call in ASSERT_NO_FATAL_FAILURE.
        const std::filesystem::path real = ARCADE_CONTENT_DIR;
        for (const char* folder : {"resources", "prefabs"}) {
            // The test works on a copy of the content. Without overwrite_existing the copy would
            // report an error on a file that is already there.
            std::filesystem::copy(real / folder, _content / folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        Backend::KitSeed kit = Backend::KitSeed::LoadFolder((real / "backend" / "kit").string());
        if (!achievements.empty()) {
            kit.LoadAchievements(achievements, "test achievements");
        }
        _world = std::make_unique<TestSupport::SignedInLedger>();
        _world->InstallKit(std::move(kit));
        _world->InstallLedger(Backend::LedgerSeed::LoadFolder((real / "backend" / "ledger").string()));
        _world->BuildClient();
        _world->BuildLedger();
        _ledger = _world->ledger;
        // Written before the scene system exists, so the value is in place whenever that system
        // reads it.
        Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, "map01");
        _scenes = std::make_shared<QuorVella::SceneSystem>();
        _achievements = std::make_shared<MetaKit::AchievementsSystem>(_world->logger, _world->backend);
        _saves = std::make_shared<QuorVella::SaveSystem>(_world->backend, _scenes, _ledger, 60000,
                                                         _savesStop.Token());
        auto container =
            std::make_shared<MetaKit::SystemsContainer>("rewards-tests", nullptr, _world->logger);
        container->Add(_world->backend);
        container->Add(_world->progressions);
        container->Add(_ledger);
        container->Add(_achievements);
        container->Add(_scenes);
        container->Add(_saves);
        // AddComponent is given no container, so it is handed over through this static, which must
        // be set before the component is created. It is cleared after the start so that it does
        // not keep the container alive.
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
        // Stops at the first frame that finds the container initialised. After 600 frames it gives
        // up, and the assertion below reports the failed start instead of the test hanging.
        for (int frame = 0; frame < 600 && !container->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        TestSupport::ContainerCoordinator::NextContainer.reset();
        ASSERT_TRUE(container->IsInitialized());
        ASSERT_TRUE(_achievements->IsInitialized());
        ASSERT_NE(_saves->PlayerData(), nullptr);
    }

    void TearDown() override {
        TestSupport::EngineFixture::TearDown();
        // Cancels the token the save system was given before that system is let go.
        _savesStop.Cancel();
        _saves.reset();
        _achievements.reset();
        _ledger.reset();
        _scenes.reset();
        // Last, because the ledger came from this world and the save and achievement systems were
        // built on its backend.
        _world.reset();
    }

    void LoadScene(const std::string& sceneJson) {
        // Each call writes the same file, so a test has one scene of its own at a time.
        WriteContent("scenes/rewards.json", sceneJson);
        Engine::SceneManager::LoadSceneNow("rewards");
        StepFrames(1);
    }

    // Steps simulated time in frames of 50 ms.
    static void Seconds(float seconds) { StepFrames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

    static Managers::AchievementManager* Bridge() { return Managers::AchievementManager::Instance(); }

    // The server's count of an achievement, or of a sub-achievement of it.
    int64_t ServerCount(const std::string& achievementId, const std::string& subId = "") const {
        // Needs StartWorld to have run, since _world is null until then.
        const Backend::AchievementService::Result state = _world->kit->Achievements().List(_world->UserId());
        for (const Backend::AchievementService::Progress& progress : state.Achievements) {
            if (progress.Definition->Id != achievementId) {
                continue;
            }
            if (subId.empty()) {
                return progress.Count;
            }
            for (const Backend::AchievementService::Progress& sub : progress.SubAchievements) {
                if (sub.Definition->Id == subId) {
                    return sub.Count;
                }
            }
        }
        // Tells a missing entry from a count of 0. It is also the answer when the achievement
        // exists but has no sub-achievement called subId.
        return -1;
    }

    std::unique_ptr<TestSupport::SignedInLedger>   _world;
    std::shared_ptr<TembuPavro::Core::PavroSystem> _ledger;
    std::shared_ptr<QuorVella::SceneSystem>        _scenes;
    std::shared_ptr<MetaKit::AchievementsSystem>   _achievements;
    std::shared_ptr<QuorVella::SaveSystem>         _saves;
    Engine::CancellationTokenSource                _savesStop;
};

}  // namespace RewardsTests

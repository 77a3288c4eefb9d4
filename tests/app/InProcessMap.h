#pragma once

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <memory>

#include <gtest/gtest.h>

namespace AppTests {

// The shipped game booted on a new account and played in process, from the boot scene to its
// first map.
class InProcessMapFixture : public StartupTests::StartupFixture {
protected:
    // Boots, lets the loading screen hand over to the saved map (map01 for a new account) and plays
    // `settleFrames` frames on it.
    void StartOnMap(int settleFrames = 120) {
        QuorVella::GameCoordinator* const coordinator = Boot();
        ASSERT_NE(coordinator, nullptr);
        _scenes = coordinator->GetSystem<QuorVella::SceneSystem>();
        _saves = coordinator->GetSystem<QuorVella::SaveSystem>();
        _ledger = coordinator->GetSystem<TembuPavro::Core::PavroSystem>();
        ASSERT_TRUE(_scenes && _saves && _ledger);
        for (int frame = 0;
             frame < 1200 && Engine::FindObjectOfType<QuorVella::GameLoadingSystem>() != nullptr &&
             !_scenes->IsChanging();
             ++frame) {
            StepFrames(1);
        }
        if (!_scenes->IsChanging() && Engine::SceneManager::GetActiveScene().name() == "boot") {
            _scenes->SceneLoadImmediate();
        }
        ASSERT_NO_FATAL_FAILURE(RunChanges());
        ASSERT_EQ(Engine::SceneManager::GetActiveScene().name(), "map01");
        StepFrames(settleFrames);
    }

    // Steps until the scene change under way has ended.
    void RunChanges() {
        for (int frame = 0; frame < 1800 && _scenes->IsChanging(); ++frame) {
            StepFrames(1);
        }
        ASSERT_FALSE(_scenes->IsChanging()) << "the map change did not end";
    }

    std::shared_ptr<QuorVella::SceneSystem>        _scenes;
    std::shared_ptr<QuorVella::SaveSystem>         _saves;
    std::shared_ptr<TembuPavro::Core::PavroSystem> _ledger;
};

}  // namespace AppTests

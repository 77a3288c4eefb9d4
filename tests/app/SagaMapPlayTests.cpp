/*
 * Plays the saga map and the prestige flow on the shipped content in two ways. The scripted test
 * runs a whole headless game and judges it only by its JSON report, while the fixture's test boots
 * the game in process, taps controls by name and reads live objects, the ledger and the wallet.
 * Order matters in the second: frames are stepped after a tap so its effects show before the next
 * check, and the scene change must be run to its end before the reset state is read.
 */
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "progression/CenterLevelManager.h"
#include "progression/ProgressionReport.h"
#include "progression/prestige/PrestigePopup.h"
#include "progression/saga/SagaMapCity.h"
#include "progression/saga/SagaMapPopup.h"
#include "tests/app/InProcessMap.h"
#include "tests/app/ShippedRun.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped script opens the saga map on a new game and taps the first centre: its card opens.
TEST(SagaMapScriptTest, TheSagaMapOpensOnANewGameWithTheFirstCentreOnly) {
    TestSupport::TempFolder folder("arcade-play-saga-map");
    const auto report = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "saga_map.json", 30));
    EXPECT_EQ(report["map"], "map01");
    // A new game could report one open map and prestige level 0 even if the script's taps had
    // found nothing, so this check is what ties those figures to the script having played.
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["maps_open"], 1);
    EXPECT_EQ(report["prestige_level"], 0);
}

// The shipped game booted on a new account, played in process.
class PrestigePlayTest : public AppTests::InProcessMapFixture {
protected:
    // A fatal assert here returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    static void Tap(const std::string& name, int framesAfter = 180) {
        std::string failure;
        ASSERT_TRUE(Engine::UIInput::Click(name, &failure)) << failure;
        StepFrames(framesAfter);
    }

    // Looks the popup up again on each call, so no reference outlives a scene change; the result
    // is dereferenced directly, so the map's scene must be loaded.
    static QuorVella::PrestigePopup& Card() {
        return *Engine::FindObjectOfType<QuorVella::SagaMapPopup>(true)->newMapPopUp.Get();
    }

    // Waits for the asynchronous ledger write, so the next step sees the new level.
    void SetLevel(const std::string& id, int32_t level) { Await(_ledger->SetEntityLevelAsync(id, level)); }
};

TEST_F(PrestigePlayTest, ACentreAtLevelTenIsPrestigedFromItsCardAndStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(StartOnMap());
    ASSERT_NO_FATAL_FAILURE(Tap("SagaMapButton"));
    // The starter tokens still lie on the floor: their cash is offered (free the first time) before
    // the saga map opens.
    ASSERT_NO_FATAL_FAILURE(Tap("TokenCollectFreeButton"));
    const QuorVella::SagaMapPopup* const sagaMap = Engine::FindObjectOfType<QuorVella::SagaMapPopup>();
    ASSERT_NE(sagaMap, nullptr);
    for (size_t i = 0; i < sagaMap->sagaMapCities.size(); ++i) {
        EXPECT_EQ(sagaMap->sagaMapCities[i].Get()->IsOpen(), i == 0) << i;
    }
    ASSERT_NO_FATAL_FAILURE(Tap("map01Select"));
    EXPECT_EQ(Card()._requirementText.Get()->text(), "REACH LEVEL 10 TO UNLOCK");
    EXPECT_FALSE(Card()._prestigeButton.Get()->interactable());
    EXPECT_FALSE(Card()._goButton.Get()->interactable());
    // Closed so that the second tap on map01Select opens it afresh, with the text and buttons of
    // the new level.
    Card().Hide();

    // The centre is played up to level 10: machines bought and upgraded, a zone opened, cash won.
    SetLevel("pc_map01_01", 4);
    SetLevel("pc_map01_02", 3);
    SetLevel("zone_map01_01", 1);
    SetLevel("pc_map01_04", 2);
    // Gives the zero-cash check after the prestige something to clear.
    QuorVella::CurrencyManager::Instance()->GrantCash(750);
    Engine::WallClock::AdvanceSeconds(2);
    // Written straight into the map's save instead of earned; the total has to give level 10,
    // which CenterLevel holds as 9.
    _saves->MapSavedData()->SetData(QuorVella::CenterLevelManager::GainedStarKey, 126);
    ASSERT_NO_FATAL_FAILURE(Tap("map01Select"));
    EXPECT_EQ(Card()._requirementText.Get()->text(), "");
    ASSERT_TRUE(Card()._prestigeButton.Get()->interactable());

    ASSERT_NO_FATAL_FAILURE(Tap("map01PrestigeButton", 5));
    // Five frames, not the default 180, so the change of scene is still under way when IsChanging
    // is checked.
    ASSERT_NO_FATAL_FAILURE(Tap("ConfirmButton", 5));
    ASSERT_TRUE(_scenes->IsChanging());
    ASSERT_NO_FATAL_FAILURE(RunChanges());
    StepFrames(120);

    const nlohmann::json report = QuorVella::ProgressionReportFields();
    EXPECT_EQ(report["prestige_level"], 1);
    EXPECT_EQ(report["maps_open"], 2) << "level 10 opens the second centre";
    for (const auto& [id, instance] : _ledger->PredefinedEntityInstances()) {
        // Other maps' entities are left out, and so is the centre level, which a prestige keeps;
        // pc_map01_01, raised to 4 above, must be back at its InitialLevel.
        if (id.find("map01") == std::string::npos || id.find("center_level") != std::string::npos) {
            continue;
        }
        EXPECT_EQ((*_ledger->PavroEntitiesData().Find(id))->Level, instance.InitialLevel) << id;
    }
    EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetCash(), 0);
    // The stars and the level stay; the cap is the next one.
    EXPECT_EQ(QuorVella::CenterLevelManager::CenterLevel + 1, 10);
    const auto* const levels = General::GameManager::Instance()->GetSystem<QuorVella::CenterLevelManager>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetCurrentMaxLevel(), 20);
}

}  // namespace

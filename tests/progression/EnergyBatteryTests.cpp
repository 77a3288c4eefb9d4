/*
 * Puts the loading of energy cells to the test: the fill button's arithmetic as a plain table,
 * then a battery in a small scene that is bought, loaded and watched. The fixture creates the
 * map's ledger entities before it loads the scene and then waits for the energy manager, so a test
 * begins with a bound but unbought battery. From there the pool is moved through the manager, the
 * cells through the wallet and the load through the panel's buttons. Ledger and kit answers arrive
 * in later frames, which is why frames are stepped between an action and its checks.
 */
#include "centre/interaction_systems/FreeArea.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "progression/CellTransferButton.h"
#include "progression/EnergyBattery.h"
#include "progression/EnergyBatteryUI.h"
#include "progression/EnergySystemManager.h"
#include "tests/progression/ProgressionFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::CellTransferButton;
using QuorVella::EnergyBattery;
using QuorVella::EnergyBatteryUI;
using QuorVella::EnergySystemManager;

TEST(BatteryFill, TheFillButtonLoadsWhatTheGapNeedsAndNeverFewerThanOne) {
    struct Case {
        int32_t cells;
        float   pool;
        float   max;
        int32_t expected;
    };
    // All six rows agree with max(1, min(cells, floor(|max - pool| / 10))). For 5 cells and a pool
    // of 75 the gap of 25 gives 2.5, cut to 2.
    const std::vector<Case> cases = {
        {5, 80, 100, 2},   // the gap of 20 takes two cells of 10
        {5, 95, 100, 1},   // a gap below one cell's power still loads one
        {5, 100, 100, 1},  // a full pool: one
        {5, 120, 100, 2},  // above the maximum the gap counts all the same
        {3, 0, 100, 3},    // the gap is more than every cell gives: all of them
        {5, 75, 100, 2},   // whole cells only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnergyBatteryUI::FillCellCount(c.cells, c.pool, c.max, 10), c.expected)
            << c.cells << " cells, pool " << c.pool << " of " << c.max;
    }
}

// A map scene with the energy manager, the wallet and the seed's battery of map01.
class BatteryTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        _world->CreateMapEntities("map01");
        StepFrames(5);
        // Forget leaves the call unawaited, so the frames after it are what give the new level
        // time to arrive before the scene is loaded.
        _world->ledger->SetEntityLevelAsync("center_level_map01", 2).Forget();
        StepFrames(5);
        // The entity id ties the battery to its ledger entity, and the entity lists EnergyBattery
        // among its components, so binding reaches the battery through PavroManager and then
        // PavroEntity. The reference paths have to match the object names in this text.
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/CenterLevelManager", "component": "CenterLevelManager"},
      {"ref": "GameManager/EnergySystemManager", "component": "EnergySystemManager"}],
      "pavroManager": {"ref": "PavroManager", "component": "PavroManager"}}}],
   "children": [
     {"name": "CenterLevelManager", "components": [{"type": "CenterLevelManager"}]},
     {"name": "EnergySystemManager", "components": [{"type": "EnergySystemManager"}]}]},
  {"name": "PavroManager", "components": [{"type": "PavroManager", "fields": {
      "PavroEntities": [{"ref": "Battery", "component": "PavroEntity"}]}}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "Cell", "active": false},
  {"name": "Battery", "components": [
     {"type": "PavroEntity", "fields": {"_entityId": "energy_battery_map01_01",
        "EntityComponents": [{"ref": "Battery", "component": "EnergyBattery"}]}},
     {"type": "EnergyBattery", "fields": {"cellRef": {"ref": "Cell"},
        "interactableArea": {"ref": "Battery/FreeArea", "component": "FreeArea"},
        "animator": {"ref": "Battery/Model", "component": "Animator"},
        "batteryUI": {"ref": "Battery/Panel", "component": "EnergyBatteryUI"}}}],
   "children": [
     {"name": "Model", "components": [{"type": "Animator", "fields": {
        "runtimeAnimatorController": "Animations/EnergyDevices/EnergyDeviceAnimator"}}, {"type": "BoxCollider"}]},
     {"prefab": "Areas/FreeArea", "name": "FreeArea"},
     {"name": "Panel", "components": [{"type": "EnergyBatteryUI", "fields": {
        "singleTransferButton": {"ref": "Battery/Panel/Single", "component": "CellTransferButton"},
        "maxTransferButton": {"ref": "Battery/Panel/Fill", "component": "CellTransferButton"}}}],
      "children": [
        {"name": "Single", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "CellTransferButton"}]},
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "CellTransferButton"}]}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        _manager = General::GameManager::Instance()->GetSystem<EnergySystemManager>();
        ASSERT_NE(_manager, nullptr);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a null
        // or uninitialised manager.
        ASSERT_TRUE(StepUntil([this] { return _manager->IsInitialized(); }));
        StepFrames(10);
        // The scene's entity manager binds the battery, as on a map.
        _battery = Engine::GameObject::Find("Battery")->GetComponent<EnergyBattery>();
        ASSERT_EQ(_battery->MaxLevel(), 1);
    }

    // Needs the bound battery from SetUp. The cash has to arrive before Upgrade is called, hence
    // the two frames in between; the 120 frames after it, two seconds, let the purchase and the
    // refill finish.
    void Buy() {
        _world->ledger->GrantResources({{"cash_map01", 150}});
        StepFrames(2);
        _battery->Upgrade();
        StepFrames(120);
    }

    static QuorVella::CurrencyManager* Wallet() { return QuorVella::CurrencyManager::Instance(); }
    // The panel hides itself once set up, so its buttons are reached through its references.
    CellTransferButton* Single() const { return _battery->batteryUI.Get()->singleTransferButton.Get(); }
    CellTransferButton* Fill() const { return _battery->batteryUI.Get()->maxTransferButton.Get(); }

    EnergySystemManager* _manager = nullptr;
    EnergyBattery*       _battery = nullptr;
};

TEST_F(BatteryTest, BuyingFillsThePoolAndOffersNothingMore) {
    // Leaves 30 in the pool: one of 100 would spend 70. On a full pool the refill by the purchase
    // could not be seen.
    _manager->SpendEnergy(_manager->CurrentEnergyAmount() - 30);
    StepFrames(10);
    ASSERT_LT(_manager->CurrentEnergyAmount(), _manager->MaxEnergy());
    Quorvella::InteractionSystems::FreeArea* const area =
        Engine::GameObject::Find("Battery/FreeArea")->GetComponent<Quorvella::InteractionSystems::FreeArea>();
    ASSERT_NE(area->Interaction(), nullptr);
    Buy();
    EXPECT_EQ(_battery->CurrentLevel(), 1);
    EXPECT_EQ(_battery->MaxLevel(), 1);
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), _manager->MaxEnergy());
    EXPECT_FALSE(area->gameObject()->activeSelf());
    // Raised by hand after the purchase: another change notice must not bring the area back once
    // the last level is reached.
    _battery->OnEntityUpgradabilityChanged();
    EXPECT_FALSE(area->gameObject()->activeSelf());
}

TEST_F(BatteryTest, TheModelProducesWhileThePoolIsBelowItsMaximum) {
    const Engine::Animator* const model = _battery->animator.Get();
    ASSERT_NE(model, nullptr);
    Buy();
    ASSERT_FLOAT_EQ(_manager->CurrentEnergyAmount(), _manager->MaxEnergy());
    EXPECT_FALSE(model->GetBool(EnergyBattery::ProduceParameter));

    _manager->SpendEnergy(15);
    StepFrames(10);
    EXPECT_TRUE(model->GetBool(EnergyBattery::ProduceParameter));

    // Cells loaded past the maximum keep it still.
    Wallet()->GrantEnergyCell(1);
    StepFrames(5);
    Single()->OnPress();
    StepFrames(10);
    // Guards the check after it: the cell must give back at least the 15 spent, otherwise a still
    // model would prove nothing.
    ASSERT_GE(_manager->CurrentEnergyAmount(), _manager->MaxEnergy());
    EXPECT_FALSE(model->GetBool(EnergyBattery::ProduceParameter));
}

TEST_F(BatteryTest, ALoadTakesTheCellsFirstAndASecondPressDuringItGrantsNothing) {
    Buy();
    const float start = _manager->CurrentEnergyAmount();
    Wallet()->GrantEnergyCell(1);
    StepFrames(5);
    ASSERT_EQ(Wallet()->GetEnergyCellAmount(), 1);
    CellTransferButton* const single = Single();
    ASSERT_TRUE(single->IsInteractable());
    single->OnPress();
    single->OnPress();  // the same frame: the load still runs
    StepFrames(10);
    EXPECT_EQ(Wallet()->GetEnergyCellAmount(), 0);
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), start + _manager->CellPower());
    // The counter is static, so the exact 1 also needs it to start this test at zero.
    EXPECT_EQ(EnergyBattery::CellsLoadedThisRun(), 1);
    // With an empty wallet the button goes dead but still shows an amount of one, the same lower
    // bound as in FillCellCount.
    EXPECT_FALSE(single->IsInteractable());
    EXPECT_EQ(single->CellAmount(), 1);

    // Without the cells the wallet refuses, and nothing is granted.
    EXPECT_FALSE(_battery->ExchangeCell(2));
    // The refusal is answered at once; these frames give a wrong grant time to show before the
    // pool is compared again.
    StepFrames(10);
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), start + _manager->CellPower());
}

TEST_F(BatteryTest, TheFillButtonLoadsAllCellsWhenThePoolIsFarBelowItsMaximum) {
    Buy();
    // Emptied first so that the pool afterwards is exactly the energy of the three loaded cells,
    // with no earlier amount in the sum.
    _manager->SpendEnergy(_manager->CurrentEnergyAmount());
    StepFrames(10);
    Wallet()->GrantEnergyCell(3);
    StepFrames(5);
    CellTransferButton* const fill = Fill();
    ASSERT_EQ(fill->CellAmount(), 3);
    fill->OnPress();
    StepFrames(10);
    EXPECT_EQ(Wallet()->GetEnergyCellAmount(), 0);
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), 3.0f * _manager->CellPower());
    EXPECT_EQ(EnergyBattery::CellsLoadedThisRun(), 3);
}

}  // namespace
}  // namespace ProgressionTests

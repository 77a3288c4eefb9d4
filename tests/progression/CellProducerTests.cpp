/*
 * Binds a cell producer in a small hand-written scene to its ledger entity and checks production,
 * storage, collection, panel and model over simulated time. A test first sets the producer's level
 * and writes the saved stock and period start, then binds, because binding reads them and works
 * out what was made while away. Frames then move the clock on, batches come in, and the results
 * are read from the producer, the preferences, the wallet and the panel. One test without a scene
 * checks the cell layouts by their coordinates.
 */
#include "centre/interaction_systems/FreeArea.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/utils/TriggerHandler.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/CellCollectArea.h"
#include "progression/CellProducer.h"
#include "progression/CellProducerUI.h"
#include "progression/DayNightCycle.h"
#include "tests/progression/ProgressionFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::ArrangementType;
using QuorVella::CellProducer;

constexpr const char* ProducerId = "energy_cell_map01_01";
// The two preferences that carry a producer over a restart: the number of cells in stock, and the
// instant from which the running period is counted.
constexpr const char* StockKey = "ProducedCellAmountMap1";
constexpr const char* TimeKey = "LastProduceTimeMap1";

// Every producer level holds 5 cells and makes 2 each minute.
std::string ProducerConfig() {
    return R"({"data": {"energyUsageTime": 3, "energyUsagePerSec": [0.2, 0.25, 0.3],
        "energyOfBattery": 20, "cellProducerLevelData": [
        {"maxCount": 5, "refillTimeSec": 60, "refillAmount": 2},
        {"maxCount": 5, "refillTimeSec": 60, "refillAmount": 2},
        {"maxCount": 5, "refillTimeSec": 60, "refillAmount": 2}],
        "percentageAmountOfBooster": 0.25}, "enable": true, "minBuildNum": 0})";
}

// A map scene with the bus, the wallet and one producer with its pay area and a cell model,
// bound to the seed's producer of map01 once the test has chosen its level and preferences.
class ProducerTest : public ProgressionFixture {
protected:
    // The order matters. The collected-cells counter is static and would carry over from an
    // earlier test, the config text has to exist before the base set-up, and the ledger needs the
    // map's entities before a producer can be bound to one. The scene text is written last and
    // then loaded.
    void SetUp() override {
        CellProducer::ResetCountersForTests();
        _remoteConfigText = RemoteConfigWith("EnergySystemConfig", ProducerConfig());
        ProgressionFixture::SetUp();
        _world->CreateMapEntities("map01");
        StepFrames(5);
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "Cell", "active": false},
  {"name": "Producer", "components": [
     {"type": "PavroEntity", "fields": {"EntityComponents": [{"ref": "Producer", "component": "CellProducer"}]}},
     {"type": "CellProducer", "fields": {"cellRef": {"ref": "Cell"},
        "freeArea": {"ref": "Producer/FreeArea", "component": "FreeArea"},
        "animator": {"ref": "Producer/Model", "component": "Animator"},
        "producerUI": {"ref": "Producer/Panel", "component": "CellProducerUI"},
        "matHandler": {"TransparentMaterial": "Materials/Devices/DeviceTransparent",
           "EnvironmentMaterial": "Materials/Environment/Props",
           "meshRenderer": {"ref": "Producer/Model", "component": "SkinnedMeshRenderer"}}}}],
   "children": [
     {"name": "Model", "components": [{"type": "Animator"}, {"type": "BoxCollider"},
        {"type": "SkinnedMeshRenderer"}]},
     {"prefab": "Areas/FreeArea", "name": "FreeArea"},
     {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "TriggerHandler"}]},
     {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "CellProducerUI", "fields": {
        "cellAmountText": {"ref": "Producer/Panel/Amount", "component": "TextLabel"},
        "cellTimer": {"ref": "Producer/Panel/Timer", "component": "TextLabel"},
        "slider": {"ref": "Producer/Panel/Slider", "component": "Slider"},
        "cellProducer": {"ref": "Producer", "component": "CellProducer"},
        "triggerHandler": {"ref": "Producer/Zone", "component": "TriggerHandler"},
        "background": {"ref": "Producer/Panel/Background"},
        "buttonsParent": {"ref": "Producer/Panel/Buttons", "component": "RectTransform"}}}],
      "children": [
        {"name": "Background", "components": [{"type": "RectTransform"}]},
        {"name": "Buttons", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}}]},
        {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]},
  {"name": "Holder", "children": [
     {"name": "CollectArea", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "TriggerHandler"}, {"type": "CellCollectArea", "fields": {"time": 1.5,
           "cellProducer": {"ref": "Producer", "component": "CellProducer"}}}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
    }

    // The ledger call is asynchronous and its result is not awaited; the three frames let it
    // finish. Called after Bind, it also drives the bound producer through its purchase or
    // upgrade.
    void SetLevel(int32_t level) {
        _world->ledger->SetEntityLevelAsync(ProducerId, level).Forget();
        StepFrames(3);
    }

    // Call it after the level and the preferences are set: production resumes from them here. The
    // data goes in before Initialize, which works on the entity it describes.
    CellProducer* Bind() {
        Engine::GameObject* const owner = Engine::GameObject::Find("Producer");
        auto* const               entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(_world->ledger->PavroEntitiesData().At(ProducerId));
        entity->Initialize(nullptr, _world->ledger);
        return owner->GetComponent<CellProducer>();
    }

    // Frames of 0.1 s; the UTC clock follows the frame clock.
    static void Pass(double seconds) { StepFrames(static_cast<int>(seconds * 10), 0.1f); }

    static std::string Now() { return Engine::DateTime::UtcNow().ToString("o"); }
    // A saved instant in the past, as if the game had been closed for that long.
    static std::string Ago(double seconds) {
        return Engine::DateTime::UtcNow().AddSeconds(-seconds).ToString("o");
    }

    static int Cells() { return QuorVella::CurrencyManager::Instance()->GetEnergyCellAmount(); }

    static QuorVella::CellProducerUI* Panel() {
        return Engine::GameObject::Find("Producer")->GetComponent<CellProducer>()->producerUI.Get();
    }
    static std::string PanelText(const char* child) {
        return Panel()->transform()->Find(child)->GetComponent<Engine::TextLabel>()->text();
    }
    // Raises the zone's events directly, so no collider has to move; the null argument stands
    // where the entering collider would be.
    static void EnterZone(bool enter) {
        auto* const zone = Engine::GameObject::Find("Producer")->transform()->Find("Zone")->gameObject();
        auto* const handler = zone->GetComponent<QuorVella::Scripts::Areas::TriggerHandler>();
        (enter ? handler->OnEnter : handler->OnExit).Invoke(nullptr);
    }
    static std::string MaterialName(CellProducer* producer) {
        const auto material = producer->matHandler.meshRenderer.Get()->sharedMaterial();
        return material != nullptr ? material->name() : "";
    }
};

TEST_F(ProducerTest, ABatchPastTheLimitStopsProductionAndCollectingGrantsTheWholeStock) {
    SetLevel(1);
    // 4 is below the limit of 5, so production runs. The limit is checked before a batch and not
    // applied to it: 4 + 2 = 6 is kept whole, and then production stops.
    Engine::PlayerPrefs::SetInt(StockKey, 4);
    Engine::PlayerPrefs::SetString(TimeKey, Now());
    Engine::GameObject* const collectArea =
        Engine::GameObject::Find("Holder")->transform()->GetChild(0)->gameObject();
    ASSERT_FALSE(collectArea->activeSelf());  // hidden until the producer is owned and holds cells
    CellProducer* const producer = Bind();
    ASSERT_TRUE(producer->IsProducing());
    EXPECT_EQ(producer->ProducedCellAmount(), 4);
    EXPECT_TRUE(collectArea->activeSelf());
    // One second more than the 60 s period, so the batch has certainly arrived and the next one is
    // far off.
    Pass(61);
    EXPECT_EQ(producer->ProducedCellAmount(), 6);
    EXPECT_FALSE(producer->IsProducing());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(StockKey), 6);
    EXPECT_EQ(producer->CellModelCount(), 6);
    Pass(120);
    EXPECT_EQ(producer->ProducedCellAmount(), 6);  // a full stock makes nothing more

    const int before = Cells();
    producer->CollectCells();
    StepFrames(3);
    EXPECT_EQ(Cells() - before, 6);
    EXPECT_EQ(producer->ProducedCellAmount(), 0);
    EXPECT_EQ(producer->CellModelCount(), 0);
    EXPECT_EQ(CellProducer::CellsCollectedThisRun(), 6);
    // The area scales out before it is hidden, so it is still active right after the collection.
    Pass(1);
    EXPECT_FALSE(collectArea->activeSelf());
}

class ProducerAnalyticsTest : public ProducerTest {
protected:
    void SetUp() override {
        // Has to be set before the base set-up, which is where the analytics are created or left
        // out.
        _withAnalytics = true;
        ProducerTest::SetUp();
    }
};

// A collection reports the stock it took and the time of day by its state's name.
TEST_F(ProducerAnalyticsTest, ACollectionReportsTheStockAndTheStateOfTheDay) {
    SetLevel(1);
    Engine::PlayerPrefs::SetInt(StockKey, 4);
    Engine::PlayerPrefs::SetString(TimeKey, Now());
    CellProducer* const producer = Bind();
    // Takes 4 of 5 cells. As the stock was not full, the period begun at the binding runs on, and
    // 61 s later a new batch is there to collect.
    producer->CollectCells();
    StepFrames(3);
    Pass(61);
    const int32_t second = producer->ProducedCellAmount();
    ASSERT_GT(second, 0);
    // The state is static and does not go away with the fixture, so it is put back to DayTime once
    // the second collection has read it.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    producer->CollectCells();
    StepFrames(3);
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
    _analytics->StepUntilArrived();
    const std::vector<TestSupport::SentAnalytics> collected = _analytics->LiveOps("energyCellCollect");
    ASSERT_EQ(collected.size(), 2u);
    using Properties = std::vector<std::pair<std::string, std::string>>;
    // Compared as a vector of pairs, so the order of the properties counts as well as their
    // values.
    EXPECT_EQ(collected[0].properties,
              (Properties{{"cellCount", "4"}, {"dayState", "DayTime"}, {"mapId", "map01"}}));
    EXPECT_EQ(
        collected[1].properties,
        (Properties{{"cellCount", std::to_string(second)}, {"dayState", "NightTime"}, {"mapId", "map01"}}));
}

TEST_F(ProducerTest, AStoredStockPastWhatAnyLevelHoldsIsHeldToItWithAWarningNamingTheKey) {
    // Every level holds 5 and a batch of 2 may pass that: 7. Two billion would stand a model each.
    SetLevel(1);
    Engine::PlayerPrefs::SetInt(StockKey, 2'000'000'000);
    Engine::PlayerPrefs::SetString(TimeKey, Now());
    // Created before Bind because the warning is logged while the saved stock is read.
    const Engine::LogCapture log;
    CellProducer* const      producer = Bind();
    EXPECT_EQ(producer->ProducedCellAmount(), 7);
    EXPECT_EQ(producer->CellModelCount(), 7);
    // The corrected number is also written back, so the next start does not meet the bad value
    // again.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(StockKey), 7);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning,
                     "The saved \"ProducedCellAmountMap1\" of 2000000000 is outside 0 to 7; 7 is used."));
}

TEST_F(ProducerTest, TheCollectAreaScalesOutWhenTheStockIsTakenAndInWhenCellsCome) {
    SetLevel(1);
    Engine::PlayerPrefs::SetInt(StockKey, 2);
    Engine::PlayerPrefs::SetString(TimeKey, Now());
    Engine::GameObject* const collectArea =
        Engine::GameObject::Find("Holder")->transform()->GetChild(0)->gameObject();
    auto* const         area = collectArea->GetComponent<QuorVella::CellCollectArea>();
    CellProducer* const producer = Bind();
    ASSERT_TRUE(collectArea->activeSelf());
    // Lets the area's first scale-in finish, so the tween looked at below is the one started by
    // the collection.
    Pass(1);

    producer->CollectCells();
    StepFrames(1);
    EXPECT_TRUE(collectArea->activeSelf());  // still scaling out
    EXPECT_FLOAT_EQ(area->ScaleTween().Duration(), QuorVella::CellCollectArea::ScaleSeconds);
    Pass(1);
    EXPECT_FALSE(collectArea->activeSelf());
    EXPECT_FLOAT_EQ(collectArea->transform()->localScale().x, 0.0f);

    // 1 + 1 + 57 s make about 59 s since the binding, so the stock is still empty. Taking 2 of 5
    // cells did not restart the period.
    Pass(57);  // the running period ends a minute after it began, at the binding
    ASSERT_EQ(producer->ProducedCellAmount(), 0);
    // Stops at the first step that finds cells, which catches the area while it is still growing;
    // a fixed wait could miss that.
    ASSERT_TRUE(StepUntil([producer] { return producer->ProducedCellAmount() > 0; }, 240));
    EXPECT_TRUE(collectArea->activeSelf());
    EXPECT_FLOAT_EQ(area->ScaleTween().Duration(), QuorVella::CellCollectArea::ScaleSeconds);
    EXPECT_LT(collectArea->transform()->localScale().x, 1.0f);  // from nothing, not at once
    Pass(1);
    EXPECT_FLOAT_EQ(collectArea->transform()->localScale().x, 1.0f);
}

TEST_F(ProducerTest, TimeAwayGivesOneCellPerWholePeriodAndKeepsThePartOfTheRunningOne) {
    SetLevel(1);
    Engine::PlayerPrefs::SetInt(StockKey, 1);
    // 200 s hold three whole periods of 60 s and 20 s of a fourth. Time away gives one cell a
    // period and not a batch of 2, so the stock is 1 + 3 = 4. The saved instant moves on by 180 s,
    // which keeps the 20 s already run.
    const Engine::DateTime stored = Engine::DateTime::UtcNow().AddSeconds(-200);
    Engine::PlayerPrefs::SetString(TimeKey, stored.ToString("o"));
    CellProducer* const producer = Bind();
    EXPECT_EQ(producer->ProducedCellAmount(), 4);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(TimeKey), stored.AddSeconds(180).ToString("o"));
    // The next batch comes 40 s later, not a full period.
    Pass(38);
    EXPECT_EQ(producer->ProducedCellAmount(), 4);
    // 38 + 3 = 41 s pass the 40 s that were left, and a live batch of 2 makes 4 + 2 = 6.
    Pass(3);
    EXPECT_EQ(producer->ProducedCellAmount(), 6);
}

TEST_F(ProducerTest, TimeAwayEnoughToFillStopsAtTheLimitAndKeepsTheInstant) {
    SetLevel(1);
    Engine::PlayerPrefs::SetInt(StockKey, 1);
    // An hour would give 60 cells; the stock stops at 5. Unlike a live batch, time away does not
    // go past the limit. With the stock full no period is running, so the instant is left as it
    // was.
    const std::string stored = Ago(3600);
    Engine::PlayerPrefs::SetString(TimeKey, stored);
    CellProducer* const producer = Bind();
    EXPECT_EQ(producer->ProducedCellAmount(), 5);
    EXPECT_TRUE(producer->IsFull());
    EXPECT_FALSE(producer->IsProducing());
    EXPECT_EQ(Engine::PlayerPrefs::GetString(TimeKey), stored);
}

TEST_F(ProducerTest, CollectingAFullStockRestartsThePeriodAndAPartialOneKeepsIt) {
    SetLevel(1);
    Engine::PlayerPrefs::SetInt(StockKey, 5);
    Engine::PlayerPrefs::SetString(TimeKey, Ago(30));
    CellProducer* const full = Bind();
    ASSERT_TRUE(full->IsFull());
    Pass(5);
    full->CollectCells();
    // No frame runs between the collection and this check, and the clock moves with the frames, so
    // the two texts can be compared exactly.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(TimeKey), Now());
    // Counted from the collection, 58 s are too short for a batch. Had the old instant been kept,
    // 30 + 5 + 58 = 93 s would already have given one.
    Pass(58);
    EXPECT_EQ(full->ProducedCellAmount(), 0);
    Pass(3);
    EXPECT_EQ(full->ProducedCellAmount(), 2);

    // Partial: the period running since the last batch goes on.
    const std::string periodStart = Engine::PlayerPrefs::GetString(TimeKey);
    Pass(10);
    full->CollectCells();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(TimeKey), periodStart);
    // The period began about a second before the first of these waits, so 1 + 10 + 51 = 62 s
    // complete it. Counted from the collection, 51 s would give nothing.
    Pass(51);
    EXPECT_EQ(full->ProducedCellAmount(), 2);
}

TEST_F(ProducerTest, AnEmptyStockOnlyFlashesThePanel) {
    SetLevel(1);
    CellProducer* const producer = Bind();
    int                 flashes = 0;
    // The event is what an empty collection raises in place of a payment, so it is counted here
    // while the wallet is checked to stay the same.
    producer->OnDoesntHasCell.Subscribe([&flashes] { ++flashes; });
    const int before = Cells();
    producer->CollectCells();
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(Cells(), before);
}

TEST_F(ProducerTest, ProductionResumesAfterTheProducerWasHiddenWhileProducing) {
    SetLevel(1);
    Engine::PlayerPrefs::SetString(TimeKey, Now());
    CellProducer* const producer = Bind();
    ASSERT_TRUE(producer->IsProducing());
    producer->gameObject()->SetActive(false);
    Pass(2);
    producer->gameObject()->SetActive(true);
    EXPECT_TRUE(producer->IsProducing());
    // 2 s hidden and 60 s shown make 62 s since the saved instant: one period, so one batch of 2.
    Pass(60);
    EXPECT_EQ(producer->ProducedCellAmount(), 2);
}

TEST_F(ProducerTest, TheUpgradeIsOfferedOnlyOnceANightStarts) {
    SetLevel(1);
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
    CellProducer* const       producer = Bind();
    Engine::GameObject* const area = producer->FreeArea()->gameObject();
    area->SetActive(false);
    // The centre's level is raised by day, so the upgrade's conditions are already met when the
    // day starts; what is still missing is the night.
    _world->ledger->SetEntityLevelAsync("center_level_map01", 10).Forget();
    StepFrames(3);
    QuorVella::DayNightCycle::OnDayStart.Invoke();
    EXPECT_EQ(producer->FreeArea()->Interaction(), nullptr);
    // The state is set before the event, so that a listener that reads it during the call already
    // sees the night.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    QuorVella::DayNightCycle::OnNightStart.Invoke();
    ASSERT_NE(producer->FreeArea()->Interaction(), nullptr);
    EXPECT_EQ(producer->FreeArea()->Interaction()->interactionType(),
              Quorvella::InteractionSystems::InteractionType::Upgrade);
}

TEST_F(ProducerTest, TheSpeedUpRewardGivesOneCellAndLeavesTheStock) {
    SetLevel(1);
    CellProducer* const producer = Bind();
    const int           before = Cells();
    // Both events have the same name and differ in their text. A gain of exactly one cell shows
    // that the first pays and the second, meant for something else, does not.
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::string("speedUpTheCell"));
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::string("CashMultiplier"));
    StepFrames(3);
    EXPECT_EQ(Cells() - before, 1);
    EXPECT_EQ(producer->ProducedCellAmount(), 0);
}

TEST(CellLayouts, EachLayoutPlacesItsCells) {
    using V = glm::vec3;
    struct Case {
        ArrangementType type;
        int32_t         count;
        float           spacing;
        int32_t         columns;
        std::vector<V>  expected;
    };
    // The side stack fills upwards by 0.55, and after 3 cells goes on 0.6 further along z. The
    // line alternates right and left at 2 and 4 and leaves the middle empty. The pyramid has a row
    // of three, then a narrower one starting at -0.5. The grid centres its 3 columns on 0, and its
    // fourth cell opens a row 0.75 further on.
    const std::vector<Case> cases = {
        {ArrangementType::SideStackedHorizontal,
         5,
         0.75f,
         3,
         {V(1.75f, 0.28f, 0.25f), V(1.75f, 0.83f, 0.25f), V(1.75f, 1.38f, 0.25f), V(1.75f, 0.28f, -0.35f),
          V(1.75f, 0.83f, -0.35f)}},
        {ArrangementType::CenteredLine, 4, 2.0f, 0, {V(2, 0, 0), V(-2, 0, 0), V(4, 0, 0), V(-4, 0, 0)}},
        {ArrangementType::InvertedPyramid, 4, 1.0f, 0, {V(-1, 0, 1), V(0, 0, 1), V(1, 0, 1), V(-0.5f, 0, 2)}},
        {ArrangementType::CustomGrid, 4, 1.0f, 3, {V(-1, 0, 0), V(0, 0, 0), V(1, 0, 0), V(-1, 0, 0.75f)}},
    };
    for (const Case& c : cases) {
        const std::vector<V> got = CellProducer::CalculatePositions(c.count, c.type, c.spacing, c.columns);
        // A wrong size ends the test here, because the loop below indexes the expected list by the
        // size of the result.
        ASSERT_EQ(got.size(), c.expected.size()) << static_cast<int>(c.type);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4) << static_cast<int>(c.type) << " cell " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4) << static_cast<int>(c.type) << " cell " << i;
            EXPECT_NEAR(got[i].z, c.expected[i].z, 1e-4) << static_cast<int>(c.type) << " cell " << i;
        }
    }
}

TEST_F(ProducerTest, ThePanelCountsDownToTheNextBatchAndReadsMaxOnAFullStock) {
    SetLevel(1);
    Engine::PlayerPrefs::SetString(TimeKey, Now());
    CellProducer* const producer = Bind();
    // Pass works in whole frames of 0.1 s and cuts the rest, so this is 100 frames or 10 s. That
    // leaves about 50 s, and the rounding in the summed frame times decides between 00:50 and
    // 00:49.
    Pass(10.05);
    const std::string countdown = PanelText("Timer");
    EXPECT_TRUE(countdown == "00:50" || countdown == "00:49") << countdown;
    EXPECT_NEAR(Panel()->slider.Get()->value(), 10.0f / 60.0f, 1.5f / 60.0f);
    Pass(51);
    EXPECT_EQ(PanelText("Amount"), "2");
    // 10 + 51 + 120 = 181 s since the binding, so batches came at 60, 120 and 180 s: 2, 4, then 6.
    Pass(120);  // the third batch passes the limit of 5
    ASSERT_TRUE(producer->IsFull());
    EXPECT_EQ(PanelText("Timer"), "MAX");
    EXPECT_FLOAT_EQ(Panel()->slider.Get()->value(), 1.0f);
    EXPECT_EQ(PanelText("Amount"), "6");
}

TEST_F(ProducerTest, ThePanelOpensInItsZoneOnlyOnceTheProducerIsOwned) {
    Bind();  // level 0
    StepFrames(2);
    ASSERT_FALSE(Panel()->IsOpen());
    EnterZone(true);
    EXPECT_FALSE(Panel()->IsOpen());

    // Being bought does not open the panel by itself; the player has to enter the zone again, as
    // the earlier entry was ignored.
    SetLevel(1);
    EnterZone(true);
    EXPECT_TRUE(Panel()->IsOpen());
    Pass(0.6);
    EXPECT_FLOAT_EQ(Panel()->background.Get()->localScale().x, 1.0f);
    EnterZone(false);
    EXPECT_TRUE(Panel()->IsOpen());  // the panel shrinks away first
    // Gives the closing animation time to end; IsOpen stays true until then.
    Pass(1.0);
    EXPECT_FALSE(Panel()->IsOpen());
}

TEST_F(ProducerTest, TheModelIsAGhostUntilBoughtAndTakesTheCentresLookWhenItFlips) {
    _world->ledger->SetEntityLevelAsync("center_level_map01", 2).Forget();  // the producer can be bought
    StepFrames(3);
    CellProducer* const producer = Bind();
    EXPECT_EQ(MaterialName(producer), "DeviceTransparent");
    SetLevel(1);  // the ledger's upgrade runs the producer's upgrade step
    Engine::Transform* const model = producer->animator.Get()->transform();
    // A single frame, early enough to catch the turn before the material changes.
    Pass(0.1);
    EXPECT_GT(model->localEulerAngles().y, 10.0f);  // turning into the flip, still the ghost
    EXPECT_EQ(MaterialName(producer), "DeviceTransparent");
    // 0.7 s after the purchase the flip is over: the model has the centre's material and is back
    // at its full size and upright angle, with no rest of the animation left on it.
    Pass(0.6);
    EXPECT_EQ(MaterialName(producer), "Props");
    EXPECT_NEAR(model->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(model->localEulerAngles().y, 0.0f, 1e-2f);
}

}  // namespace
}  // namespace ProgressionTests

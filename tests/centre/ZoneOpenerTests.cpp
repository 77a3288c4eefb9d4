/*
 * Runs zone openers against the real ledger configuration, from the lock on the centre level
 * through paying to the saved counters, events and analytics that an opening leaves behind. A test
 * binds a scene object to a ledger entity with Bind, lifts the lock with RaiseCentreLevel, then
 * either pays frame by frame through PayOn or calls Upgrade directly. ZoneTest switches on saves
 * and supplies the altered seed before the base setup runs, creates the map's entities, and loads
 * the scene last. The recorder listens to four events and keeps their names and payloads in the
 * order raised.
 */
#include "centre/CentreReport.h"
#include "centre/areas/LevelRequirement.h"
#include "centre/devices/ZoneOpener.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/CenterExp.h"
#include "progression/DayNightCycle.h"
#include "tests/centre/CentreFixture.h"

#include <algorithm>
#include <any>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CentreTests {
namespace {

using QuorVella::ZoneOpener;

// The real ledger configuration, with the second zone of City behind centre level 5.
std::string SeedWithLevelFiveZone() {
    std::ifstream  file(std::string(ARCADE_CONTENT_DIR) + "/backend/ledger/config.json");
    nlohmann::json seed = nlohmann::json::parse(file);
    // The nested list becomes a JSON object with one key, {"center_level_map01": 5}. operator[]
    // creates missing keys, so a renamed path in the configuration would not fail here but show up
    // as a zone without its level-5 lock.
    seed["instances"]["zone_map01_02"]["levels"]["1"]["preconditions"]["entity_level_requirements"] = {
        {"center_level_map01", 5}};
    return seed.dump();
}

class ZoneTest : public CentreFixture {
protected:
    void SetUp() override {
        // The flag and the seed are set before CentreFixture::SetUp, since the services asserted
        // on right after it are already up by then.
        _withSaves = true;
        _ledgerSeed = SeedWithLevelFiveZone();
        CentreFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        CreateMapEntities();
        LoadScene();
        SetBalance("cash_map01", 0);
    }

    // Loads the map with three unbound zones. It can be called again to stand in for the next
    // visit: the scene objects are new, the ledger and the saves carry on, and the zones have to
    // be bound afresh.
    void LoadScene() {
        LoadMap(R"({"prefab": "Maps/Zone", "name": "ZoneA", "transform": {"position": [20, 0, 20]}},
                   {"prefab": "Maps/Zone", "name": "ZoneB", "transform": {"position": [30, 0, 20]}},
                   {"prefab": "Maps/Zone", "name": "ZoneC", "transform": {"position": [40, 0, 20]}})");
        // Only these four names are recorded, so an empty recorder says nothing about other
        // events.
        for (const char* event :
             {"ZoneOpened", "OpenNewZone", "FirstMapThirdZoneOpened", "GainCenterLevelExp"}) {
            QuorVella::EventManager::Instance()->AddListener(event, &recorder);
        }
    }

    ZoneOpener* Bind(const std::string& object, const std::string& entityId) {
        Engine::GameObject* const owner = Engine::GameObject::Find(object);
        auto* const               entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
        // The entity gets its data before Initialize connects it to the ledger. The data is looked
        // up by entity id, so a scene object can stand for whichever zone a test names.
        entity->SetData(_ledger->PavroEntitiesData().At(entityId));
        entity->Initialize(nullptr, _ledger);
        // An opened zone's area is hidden by the binding: found through its owner.
        return owner->transform()->Find("PayArea")->gameObject()->GetComponent<ZoneOpener>();
    }
    void RaiseCentreLevel(int32_t level) {
        // The task is not awaited. The frame stepped after it lets the change reach the zones, so
        // callers can test IsLocked straight away.
        _ledger->SetEntityLevelAsync("center_level_map01", level).Forget();
        StepFrames(1);
    }
    void PayOn(ZoneOpener* area, double seconds = 8) {
        area->OnEnter(Player()->GetComponent<Engine::Collider>());
        const double until = Engine::Time::unscaledTimeAsDouble() + seconds;
        // One frame runs before the loop so that the payment can begin; without it InProgress
        // could still be false and the loop would end at once. The time limit keeps a stalled
        // payment from hanging the test.
        StepFrames(1);
        while (area->InProgress() && Engine::Time::unscaledTimeAsDouble() < until) {
            StepFrames(1);
        }
        area->OnExit(Player()->GetComponent<Engine::Collider>());
    }
    // The default of -1 tells a counter that was never written from one that was written as 0; the
    // refused opening below relies on it.
    int32_t PlayerCounter(const char* key) const { return _saves->PlayerData()->GetInt(key, -1); }
    int32_t MapCounter(const char* key) const { return _saves->MapSavedData()->GetInt(key, -1); }

    EventRecorder recorder;
};

TEST_F(ZoneTest, ALockedZoneShowsItsCentreLevelAndUnlocksWhenTheLedgerAllowsIt) {
    ZoneOpener* const zone = Bind("ZoneB", "zone_map01_02");
    EXPECT_EQ(zone->CurrentLevel(), 0);
    EXPECT_EQ(zone->MaxLevel(), 1);
    EXPECT_EQ(zone->Data().starAmount, 5);
    EXPECT_EQ(zone->Data().gamerCoinAmount, 3);
    ASSERT_TRUE(zone->IsLocked());
    EXPECT_FLOAT_EQ(zone->TotalCost(), 400);  // the seed's price of the second zone
    ASSERT_NE(zone->levelRequirement.Get(), nullptr);
    Engine::GameObject* const sign = zone->levelRequirement.Get()->gameObject();
    EXPECT_EQ(sign->GetComponent<Quorvella::CenterLevel::LevelRequirement>()->text.Get()->text(),
              "REACH LEVEL 5");

    // Stepping on the locked area shows the sign and takes nothing.
    SetBalance("cash_map01", 1000);
    StepFrames(40);
    zone->OnEnter(Player()->GetComponent<Engine::Collider>());
    StepFrames(120);
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_EQ(Net("cash_map01"), 1000);
    zone->OnExit(Player()->GetComponent<Engine::Collider>());
    StepFrames(30);
    EXPECT_FALSE(sign->activeSelf());

    // Level 4 is one short of the requirement of 5, which pins the boundary: the zone opens up at
    // 5, not before.
    RaiseCentreLevel(4);
    EXPECT_TRUE(zone->IsLocked());
    RaiseCentreLevel(5);  // no restart needed
    EXPECT_FALSE(zone->IsLocked());
}

TEST_F(ZoneTest, PayingTheOpenerOpensTheZoneCountsItAndTellsTheCentre) {
    ZoneOpener* const zone = Bind("ZoneA", "zone_map01_01");
    ASSERT_TRUE(zone->IsLocked());  // behind centre level 2
    RaiseCentreLevel(2);
    ASSERT_FALSE(zone->IsLocked());
    StepFrames(40);
    // The price is 100, so 150 leaves 50 when it is charged once. Any further step taken from the
    // rest would show in the balance.
    SetBalance("cash_map01", 150);
    PayOn(zone);
    EXPECT_EQ(zone->CurrentLevel(), 1);
    EXPECT_EQ(Net("cash_map01"), 50);  // the price once
    // Paying reserves cash step by step; once the zone is open no reservation may be left, or the
    // net balance would stay too low.
    EXPECT_TRUE(_ledger->PartialTransactions().Count() == 0);
    EXPECT_EQ(PlayerCounter("OpenedZoneCount"), 1);
    EXPECT_EQ(MapCounter("OpenedZoneCountInMap"), 1);
    EXPECT_EQ(PlayerCounter("UnlockProgressData"), 1);
    EXPECT_EQ(recorder.Count("OpenNewZone"), 1);
    EXPECT_EQ(recorder.Count("FirstMapThirdZoneOpened"), 0);
    // The zone's five stars rise from the opener.
    ASSERT_EQ(recorder.Count("GainCenterLevelExp"), 1);
    // events and payloads are parallel lists, so the position of the name gives the index of its
    // payload.
    const auto stars = std::find(recorder.events.begin(), recorder.events.end(), "GainCenterLevelExp");
    const auto exp = std::any_cast<QuorVella::CenterExp>(
        recorder.payloads[static_cast<size_t>(stars - recorder.events.begin())]);
    EXPECT_EQ(exp.starAmount, 5);
    EXPECT_EQ(exp.starPos, zone->transform()->position());
    ASSERT_EQ(recorder.Count("ZoneOpened"), 1);
    // "OpenNewZone" comes before "ZoneOpened".
    ASSERT_EQ(recorder.events.back(), "ZoneOpened");
    // The pointer form of any_cast gives null on a wrong type instead of throwing, which lets the
    // next line report it as a failed assertion.
    const auto* const opened = std::any_cast<ZoneOpener::ZoneOpenedData>(&recorder.payloads.back());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->first);
    EXPECT_EQ(opened->second, "zone_map01_01");
    EXPECT_EQ(QuorVella::CentreReportFields()["zones_opened"], ZoneOpener::ZonesOpenedThisRun());
    // Opened, the zone has nothing left to sell: its pay area is gone from the floor at once.
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    EXPECT_FALSE(zone->InInteract);
    // Further frames after the opening show that nothing is charged late.
    StepFrames(60);
    EXPECT_EQ(Net("cash_map01"), 50);

    // At the next binding an opened zone is neither offered nor locked, and its area stays hidden.
    LoadScene();
    // The old opener went with its scene, so the zone is bound again. Its opened state comes back
    // from the ledger, not from the object.
    ZoneOpener* const again = Bind("ZoneA", "zone_map01_01");
    EXPECT_FALSE(again->IsLocked());
    EXPECT_FLOAT_EQ(again->TotalCost(), 0);
    EXPECT_FALSE(again->gameObject()->activeSelf());
    // A zone still to be opened keeps its area.
    EXPECT_TRUE(Bind("ZoneB", "zone_map01_02")->gameObject()->activeSelf());
}

TEST_F(ZoneTest, TheGamesThirdZoneRaisesItsOnboardingOnce) {
    // With two openings already saved, the next one is the game's third, whichever zone it is.
    // That is why the opener called third is bound to the first zone.
    _saves->PlayerData()->SetData("OpenedZoneCount", QuorVella::SaveValue(int32_t{2}));
    // Level 6 clears both requirements, 2 for the first zone and 5 for the second.
    RaiseCentreLevel(6);
    SetBalance("cash_map01", 10000);
    ZoneOpener* const third = Bind("ZoneA", "zone_map01_01");
    ZoneOpener* const fourth = Bind("ZoneB", "zone_map01_02");
    third->Upgrade();
    EXPECT_EQ(PlayerCounter("OpenedZoneCount"), 3);
    EXPECT_EQ(recorder.Count("FirstMapThirdZoneOpened"), 1);
    fourth->Upgrade();
    EXPECT_EQ(PlayerCounter("OpenedZoneCount"), 4);
    // The map's counter was not seeded, so it stands at 2 while the player's has gone from 2 to 4.
    EXPECT_EQ(MapCounter("OpenedZoneCountInMap"), 2);
    EXPECT_EQ(recorder.Count("FirstMapThirdZoneOpened"), 1);
}

TEST_F(ZoneTest, ARefusedOpeningIsLoggedAndChangesNothing) {
    ZoneOpener* const zone = Bind("ZoneA", "zone_map01_01");
    RaiseCentreLevel(2);
    // The count is static and may include openings from earlier tests in the same process, so it
    // is compared with its value before the call.
    const int32_t opened = ZoneOpener::ZonesOpenedThisRun();
    {
        Engine::LogCapture log;
        // The zone is unlocked and the balance is the 0 from SetUp, so cash is the sole ground for
        // the refusal.
        zone->Upgrade();  // no cash
        StepFrames(1);
        EXPECT_TRUE(log.Contains("not enough resources"));
    }
    EXPECT_EQ(zone->CurrentLevel(), 0);
    EXPECT_EQ(ZoneOpener::ZonesOpenedThisRun(), opened);
    EXPECT_EQ(PlayerCounter("OpenedZoneCount"), -1);
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

class ZoneAnalyticsTest : public ZoneTest {
protected:
    void SetUp() override {
        // Set before ZoneTest::SetUp for the same reason as the other flags: the base setup must
        // find it.
        _withAnalytics = true;
        ZoneTest::SetUp();
    }
};

TEST_F(ZoneAnalyticsTest, AnOpeningReportsTheZoneAndTheUnlockCountWithTheSavedUpgrades) {
    // Saved progress is 2 unlocks and 3 upgrades. The opening raises the unlocks to 3, so
    // progressCount is "3" and totalProgressCount 3 + 3 = "6".
    _saves->PlayerData()->SetData("UnlockProgressData", int32_t{2});
    _saves->PlayerData()->SetData("UpgradeProgressData", int32_t{3});
    _saves->MapSavedData()->SetData("PrestigeLevel", int32_t{2});
    // DayCounter is static, so it is set here rather than taken over from whatever ran before.
    QuorVella::DayNightCycle::DayCounter = 1;
    ZoneOpener* const zone = Bind("ZoneA", "zone_map01_01");
    RaiseCentreLevel(2);
    StepFrames(40);
    SetBalance("cash_map01", 150);
    // The clock is set just before paying, so the event's stamp must fall within the ten seconds
    // (10,000 ms) checked below.
    Engine::WallClock::SetUtcNowMs(1767225700000);
    PayOn(zone);
    ASSERT_EQ(zone->CurrentLevel(), 1);
    _analytics->StepUntilArrived();

    auto sent = _analytics->Sent("live_ops");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "zoneUnlocked");
    EXPECT_EQ(sent[0].properties,
              (std::vector<std::pair<std::string, std::string>>{{"zoneId", "zone_map01_01"},
                                                                {"totalProgressCount", "6"},
                                                                {"dayState", "Day"},
                                                                {"numberOfDay", "1"},
                                                                {"prestigeLevel", "2"},
                                                                {"mapId", "map01"}}));
    EXPECT_EQ(sent[1].name, "unlockProgression");
    // Stamped when the zone opens, a moment into the paying.
    ASSERT_EQ(sent[1].properties.size(), 6u);
    const int64_t stamp = std::stoll(sent[1].properties[2].second);
    EXPECT_GE(stamp, 1767225700000);
    EXPECT_LT(stamp, 1767225710000);
    // The stamp depends on when the payment ended, so it is checked as a range and then removed,
    // leaving the other five properties for an exact comparison. The size check above makes sure
    // that index 2 exists.
    sent[1].properties.erase(sent[1].properties.begin() + 2);
    EXPECT_EQ(sent[1].properties,
              (std::vector<std::pair<std::string, std::string>>{{"progressCount", "3"},
                                                                {"totalProgressCount", "6"},
                                                                {"numberOfDay", "1"},
                                                                {"prestigeLevel", "2"},
                                                                {"mapId", "map01"}}));
}

}  // namespace
}  // namespace CentreTests

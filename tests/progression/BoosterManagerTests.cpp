/*
 * Exercises when and where the booster manager places, returns and awards boosters, in a real
 * scene stepped frame by frame. A test calls SetUpWith with its configuration, optionally sets
 * zones or the day, loads the map and then steps time around two delays: three seconds until the
 * first pass and the kind's ten-second cooldown. Boosters become eligible through opened zones,
 * day conditions or zone conditions, and each placement occupies a spawn point. Many checks
 * therefore count free points, to show that none stays held by a spawn that came to nothing.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "progression/DayNightCycle.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/boosters/BoosterReport.h"
#include "progression/boosters/BoosterSpawnPoint.h"
#include "tests/progression/BoosterFixture.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using Boosters::Booster;
using Managers::BoosterManager;
using QuorVella::BoosterType;
using State = Boosters::Booster::BoosterState;

// The position cooldown of 1000 is far longer than the time any test here steps through, so its
// expiry plays no part in the results.
const BoosterLine kMagnet{"Magnet", 10, 1000, 30};
const BoosterLine kEnergyCell{"EnergyCell", 10, 1000, 60};

class BoosterManagerTest : public BoosterFixture {
protected:
    void SetUpWith(const std::vector<BoosterLine>& lines, bool enabled = true) {
        // The text is stored before the base set-up runs, so that set-up already finds this test's
        // record.
        _remoteConfigText = RemoteConfigWith(BoosterManager::BoostersKey, BoostersRecord(lines, enabled));
        ProgressionFixture::SetUp();
    }
    // GoogleTest calls SetUp before the test body, when the lines are not known yet. It is left
    // empty, and each test runs the real set-up through SetUpWith before touching saves or loading
    // the map.
    void SetUp() override {}

    static void ZoneOpened(const std::string& zoneId) {
        QuorVella::EventManager::Instance()->TriggerEvent(BoosterManager::ZoneOpenedEvent,
                                                          std::pair<bool, std::string>(true, zoneId));
    }
    static void DayStarts(int32_t day) {
        // The counter is changed before the event, so listeners that read it see the new day.
        QuorVella::DayNightCycle::DayCounter = day;
        QuorVella::DayNightCycle::OnDayStart.Invoke();
    }
    // The placed booster of the kind ends its take animation and its countdown (the HUD's end).
    void TakeAndEnd(BoosterType type) {
        Booster* const booster = _manager->GetSpawnedBooster(type);
        ASSERT_NE(booster, nullptr);
        booster->WhenTaken(nullptr);
        // Long enough for the take animation, after which the booster counts as collected; the
        // next check confirms it.
        StepSeconds(1.5f);
        ASSERT_EQ(_manager->GetCollectedBooster(type), booster);
        // Ends the booster directly instead of stepping through its 30 or 60 seconds. The frame
        // after it lets the end take effect before the caller looks.
        booster->TimerOnComplete();
        StepFrames(1);
    }
};

TEST_F(BoosterManagerTest, NoOpenedZoneAndNoConditionPlacesNothing) {
    // With a cooldown of 1 s, a placement would be due after about 4 s, so 20 s leaves ample time
    // for an unwanted one to show. The manager still listens for zones because fewer than three
    // are open.
    SetUpWith({{"Magnet", 1, 1000, 30}, {"EnergyCell", 1, 1000, 60}});
    SetOpenedZones(0);
    LoadMap({{5, 0, 0}, {-5, 0, 0}});
    StepSeconds(20);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
    EXPECT_FALSE(_manager->IsBoosterFirstSpawned(BoosterType::Magnet));
    EXPECT_TRUE(_manager->IsEventSubscribed());
    EXPECT_EQ(_manager->GetAvailableSpawnPointCount(), 2);
}

TEST_F(BoosterManagerTest, ADayConditionMetOnLoadIsPlacedByTheFirstPassAfterItsCooldown) {
    BoosterLine cell = kEnergyCell;
    // The type is spelled in lower case here and as DayCount in the next test; both work. Day 5
    // meets a condition for day 3, so a day already passed is enough.
    cell.conditions = R"([{"ConditionType": "daycount", "ConditionId": "3"}])";
    SetUpWith({kMagnet, cell});
    QuorVella::DayNightCycle::DayCounter = 5;
    LoadMap({{5, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(_manager->IsBoosterFirstSpawned(BoosterType::EnergyCell));
    EXPECT_TRUE(_manager->PendingDayConditions().empty());
    // Three seconds to the first pass plus ten of cooldown make 13. The checks stand on either
    // side: nothing at 12.5 s, placed by 13.5 s.
    StepSeconds(3 + 10 - 0.5f);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
    StepSeconds(1);
    ASSERT_TRUE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
    EXPECT_EQ(PointOf(BoosterType::EnergyCell), 1);  // the nearer point
    EXPECT_FALSE(Point(1)->isAvailable);
    EXPECT_EQ(Managers::BoosterReport::Placed(BoosterType::EnergyCell), 1);
}

TEST_F(BoosterManagerTest, ADayConditionMetLaterIsPlacedAtOnceWhenItsDayBegins) {
    BoosterLine cell = kEnergyCell;
    cell.conditions = R"([{"ConditionType": "DayCount", "ConditionId": "3"}])";
    SetUpWith({kMagnet, cell});
    QuorVella::DayNightCycle::DayCounter = 2;
    LoadMap({{5, 0, 0}});
    // Well past the 13 s at which an eligible kind would appear, so day 2 really does not satisfy
    // the condition for day 3.
    StepSeconds(20);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
    EXPECT_FALSE(_manager->IsBoosterFirstSpawned(BoosterType::EnergyCell));
    DayStarts(3);
    // Two frames are far less than the ten-second cooldown: a condition met during play skips that
    // wait.
    StepFrames(2);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
}

TEST_F(BoosterManagerTest, AZoneConditionFiresForItsSuffixOnceAndNotForAnotherLetterCase) {
    BoosterLine magnet = kMagnet;
    magnet.conditions = R"([{"ConditionType": "Zone", "ConditionId": "_aB"}])";
    BoosterLine cell = kEnergyCell;
    cell.conditions = R"([{"ConditionType": "no such type", "ConditionId": "_02"}])";  // counts as Zone
    SetUpWith({magnet, cell});
    // One zone stays below the three that make the magnet eligible by themselves, so the manager
    // listens and only the zone events can bring a booster.
    SetOpenedZones(1);
    LoadMap({{5, 0, 0}, {6, 0, 0}, {7, 0, 0}});
    ASSERT_TRUE(_manager->IsEventSubscribed());

    ZoneOpened("zone_AB");  // differs in case only
    StepFrames(2);
    EXPECT_FALSE(_manager->IsBoosterFirstSpawned(BoosterType::Magnet));

    ZoneOpened("city_zone_aB");
    StepFrames(2);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    // Only the energy cell's condition is left; the magnet's was removed when it fired.
    EXPECT_EQ(_manager->PendingZoneConditions().size(), 1u);

    // The condition is consumed: a later zone of the same suffix brings no second one.
    TakeAndEnd(BoosterType::Magnet);
    // An ended magnet would normally return after its 10 s cooldown, inside the 15 s stepped
    // below. Clearing the flag stops that, so a magnet seen afterwards could come only from the
    // second zone event.
    _manager->SetBoosterFirstSpawnState(BoosterType::Magnet, false);
    ZoneOpened("other_zone_aB");
    StepSeconds(15);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));

    ZoneOpened("zone_02");
    StepFrames(2);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
    EXPECT_TRUE(_manager->PendingZoneConditions().empty());
}

TEST_F(BoosterManagerTest, ThreeOpenedZonesMakeTheMagnetEligibleAndNothingListensForZones) {
    BoosterLine magnet = kMagnet;
    BoosterLine cell = kEnergyCell;
    cell.conditions = R"([{"ConditionType": "Zone", "ConditionId": "_04"}])";
    SetUpWith({magnet, cell});
    SetOpenedZones(3);
    LoadMap({{5, 0, 0}, {6, 0, 0}});
    // At three opened zones the manager does not subscribe, so the event below cannot fulfil the
    // energy cell's condition even though the suffix matches.
    EXPECT_FALSE(_manager->IsEventSubscribed());
    EXPECT_TRUE(_manager->IsBoosterFirstSpawned(BoosterType::Magnet));
    ZoneOpened("zone_04");
    // Covers the 3 s before the first pass and the 10 s cooldown, with one second to spare.
    StepSeconds(14);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    EXPECT_FALSE(_manager->IsBoosterFirstSpawned(BoosterType::EnergyCell));
}

TEST_F(BoosterManagerTest, EqualDistancesChooseTheEarlierRegisteredPoint) {
    SetUpWith({kMagnet, kEnergyCell});
    SetOpenedZones(3);
    // The distances from the player are 9, 4, 4 and 4. Three points tie, and index 1 is the first
    // of them. The energy cell has no condition and is not made eligible by the zones, so it takes
    // no second point.
    LoadMap({{9, 0, 0}, {0, 0, 4}, {4, 0, 0}, {-4, 0, 0}});
    StepSeconds(14);
    ASSERT_TRUE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    EXPECT_EQ(PointOf(BoosterType::Magnet), 1);
    // Exactly one point is held by the search.
    EXPECT_EQ(_manager->GetAvailableSpawnPointCount(), 3);
}

TEST_F(BoosterManagerTest, AnEndedKindComesBackAfterItsCooldownAtTheNearestFreePoint) {
    SetUpWith({kMagnet, kEnergyCell});
    SetOpenedZones(3);
    LoadMap({{5, 0, 0}, {8, 0, 0}});
    StepSeconds(14);
    ASSERT_EQ(PointOf(BoosterType::Magnet), 0);
    TakeAndEnd(BoosterType::Magnet);
    EXPECT_FALSE(_manager->IsBoosterCollected(BoosterType::Magnet));
    EXPECT_EQ(Managers::BoosterReport::Taken(BoosterType::Magnet), 1);
    // The nearest free point is held through the cooldown.
    EXPECT_FALSE(Point(0)->isAvailable);
    // Brackets the ten-second cooldown: still absent after 9.5 s, back after 10.5 s.
    StepSeconds(9.5f);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    StepSeconds(1);
    EXPECT_EQ(PointOf(BoosterType::Magnet), 0);
}

TEST_F(BoosterManagerTest, AKindEndedBeforeItsTakeAnimationFinishedStillComesBack) {
    SetUpWith({kMagnet, kEnergyCell});
    SetOpenedZones(3);
    LoadMap({{5, 0, 0}});
    StepSeconds(14);
    Booster* const booster = _manager->GetSpawnedBooster(BoosterType::Magnet);
    ASSERT_NE(booster, nullptr);
    booster->WhenTaken(nullptr);
    // Two frames leave the take animation unfinished, since the other tests allow 1.5 s for it.
    StepFrames(2);
    booster->TimerOnComplete();  // ends while still flying, as a short chip rain does
    StepFrames(1);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    StepSeconds(10.5f);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    // The map has a single point, so the return also proves that the early end released it.
    EXPECT_EQ(PointOf(BoosterType::Magnet), 0);
}

TEST_F(BoosterManagerTest, ASpawnThatPlacesNothingHandsItsReservedPointBack) {
    BoosterLine magnet = kMagnet;
    magnet.conditions = R"([{"ConditionType": "DayCount", "ConditionId": "1"}])";
    SetUpWith({magnet, kEnergyCell});
    SetOpenedZones(3);
    LoadMap({{5, 0, 0}, {8, 0, 0}});
    // Falls between the first pass at 3 s and the end of its cooldown at 13 s. That waiting spawn
    // holds no point yet, which is why both are expected free below.
    StepSeconds(3.5f);  // the first pass's magnet spawn waits out its cooldown
    // The day condition's spawn reserves a point, finds the kind's spawn running and hands it back.
    DayStarts(1);
    StepFrames(2);
    EXPECT_EQ(_manager->GetAvailableSpawnPointCount(), 2);
    StepSeconds(10);
    EXPECT_EQ(PointOf(BoosterType::Magnet), 0);
    EXPECT_EQ(_manager->GetAvailableSpawnPointCount(), 1);

    // The return after an end holds the nearest point; a reward meanwhile makes the kind active, so
    // the return places nothing and frees the point.
    TakeAndEnd(BoosterType::Magnet);
    EXPECT_EQ(_manager->GetAvailableSpawnPointCount(), 1);
    // The reward lasts 60 s and so is still active when the return comes due after ten; with 11 s
    // stepped, the return has had its turn.
    _manager->SpawnBoosterForRewards(BoosterType::Magnet, 60, 0);
    StepSeconds(11);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    EXPECT_EQ(_manager->GetAvailableSpawnPointCount(), 2);
}

TEST_F(BoosterManagerTest, ANewPointAfterTheFirstPassStartsOneExtraPass) {
    SetUpWith({kMagnet, kEnergyCell});
    SetOpenedZones(3);
    LoadMap({});
    // The first pass, due at 3 s, runs without any point to use.
    StepSeconds(4);
    EXPECT_TRUE(_manager->IsFirstPassFinished());
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));  // no point to lie on

    auto addPoint = [](const char* name, float x) {
        Engine::GameObject* const object = Engine::GameObject::Create(name);
        // The position is set before the component is added, so the point registers at its final
        // place. Registration happens within AddComponent: the extra pass is expected right after
        // the call, without a frame in between.
        object->transform()->set_position(glm::vec3(x, 0, 0));
        object->AddComponent<Managers::BoosterSpawnPoint>();
        return object;
    };
    addPoint("Late0", 5);
    EXPECT_TRUE(_manager->IsExtraPassStarted());
    // The extra pass has the same 3 s delay and 10 s cooldown as the first.
    StepSeconds(3 + 10 + 0.5f);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::Magnet));

    // No further pass: an ended magnet comes back by its own return, not by a new point.
    Engine::Destroy(_manager->GetSpawnedBooster(BoosterType::Magnet)->gameObject());
    StepFrames(1);
    addPoint("Late1", 6);
    StepSeconds(20);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));
}

TEST_F(BoosterManagerTest, RewardsAddTimeTakeTheFloorBoosterOrTakeAnUnseenOneAfter150Ms) {
    SetUpWith({kMagnet, kEnergyCell});
    SetOpenedZones(3);
    LoadMap({{5, 0, 0}});

    // None in the world: an unseen magnet, taken 150 ms later.
    _manager->SpawnBoosterForRewards(BoosterType::Magnet, 40, 0);
    Booster* const reward = _manager->GetCollectedBooster(BoosterType::Magnet);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->isSpecialSpawn);
    EXPECT_FLOAT_EQ(reward->activityDuration, 40);
    // Frames of 20 ms sample both sides of the delay: 120 ms here, then 200 ms after four more.
    StepFrames(6, 0.02f);  // 120 ms
    EXPECT_NE(reward->CurrentBoosterState(), State::Taken);
    StepFrames(4, 0.02f);
    EXPECT_EQ(reward->CurrentBoosterState(), State::Taken);
    StepSeconds(2.5f);  // the take animation and the countdown's flight
    ASSERT_NE(reward->timerUI.Get(), nullptr);
    EXPECT_TRUE(Player()->isMagnetActive);

    // One active: the seconds are added to it.
    _manager->SpawnBoosterForRewards(BoosterType::Magnet, 10, 0);
    EXPECT_EQ(_manager->GetCollectedBooster(BoosterType::Magnet), reward);
    // Of the 2.5 s stepped above, about one has come off the countdown, so 40 - 1 + 10 gives
    // roughly 49; the tolerance of one second absorbs the exact start of the countdown.
    EXPECT_NEAR(reward->activityDuration, 40 - 1 + 10, 1.0);
    reward->TimerOnComplete();
    StepFrames(1);
    EXPECT_FALSE(Player()->isMagnetActive);

    // One on the floor: it is taken at once with the reward's duration.
    StepSeconds(11);
    Booster* const floor = _manager->GetSpawnedBooster(BoosterType::Magnet);
    ASSERT_NE(floor, nullptr);
    _manager->SpawnBoosterForRewards(BoosterType::Magnet, 25, 0);
    // No frame is stepped in between: a booster on the floor is taken within the call, without the
    // 150 ms wait. It moves from spawned to collected only when its animation is over.
    EXPECT_EQ(floor->CurrentBoosterState(), State::Taken);
    EXPECT_FLOAT_EQ(floor->activityDuration, 25);
    StepSeconds(1.5f);
    EXPECT_EQ(_manager->GetCollectedBooster(BoosterType::Magnet), floor);
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::Magnet));
}

TEST_F(BoosterManagerTest, ARewardEffectRaisesThePlayersBoostFirstAKindWithoutTemplateIsOnlyLogged) {
    SetUpWith({kMagnet, kEnergyCell});
    LoadMap({{5, 0, 0}});
    const float        before = Player()->boostSpeedEffect;
    // The capture has to exist before the reward call, or the warning would be missed.
    Engine::LogCapture log;
    _manager->SpawnBoosterForRewards(BoosterType::Hoverboard, 30, 20);
    // The effect is a percentage: 20 multiplies the speed by 1.2. It applies although the scene
    // has no Hoverboard template and no booster results.
    EXPECT_FLOAT_EQ(Player()->boostSpeedEffect, before * 1.2f);
    EXPECT_FALSE(_manager->IsBoosterCollected(BoosterType::Hoverboard));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Hoverboard"));

    const float radius = Player()->colliderRadius;
    // For the magnet the percentage goes to the pick-up radius instead: 4 becomes 6 with an effect
    // of 50.
    _manager->SpawnBoosterForRewards(BoosterType::Magnet, 30, 50);
    EXPECT_FLOAT_EQ(Player()->colliderRadius, radius * 1.5f);
}

TEST_F(BoosterManagerTest, AKindMissingFromTheRecordIsLoggedAndTheOthersStillAppear) {
    // Created ahead of the set-up and the load, so a warning from either is captured.
    Engine::LogCapture log;
    SetUpWith({kMagnet});
    SetOpenedZones(3);
    LoadMap({{5, 0, 0}});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "EnergyCell"));
    // Forces the eligibility flag, to show that a kind without a line in the record is not placed
    // even then.
    _manager->SetBoosterFirstSpawnState(BoosterType::EnergyCell, true);
    StepSeconds(14);
    EXPECT_TRUE(_manager->IsBoosterSpawned(BoosterType::Magnet));
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
}

TEST_F(BoosterManagerTest, DisablingClearsEligibilityAndStopsListening) {
    SetUpWith({kMagnet, kEnergyCell});
    SetOpenedZones(1);
    LoadMap({{5, 0, 0}});
    // One opened zone does not make the magnet eligible, so the flag is set by hand to give the
    // disabling something to clear.
    _manager->SetBoosterFirstSpawnState(BoosterType::Magnet, true);
    ASSERT_TRUE(_manager->IsEventSubscribed());
    _manager->set_enabled(false);
    EXPECT_FALSE(_manager->IsBoosterFirstSpawned(BoosterType::Magnet));
    EXPECT_FALSE(_manager->IsEventSubscribed());
    SetOpenedZones(3);
    // Enabling evaluates the saved count afresh: with three zones the magnet is eligible at once,
    // and the manager does not subscribe again.
    _manager->set_enabled(true);
    EXPECT_TRUE(_manager->IsBoosterFirstSpawned(BoosterType::Magnet));
    EXPECT_FALSE(_manager->IsEventSubscribed());
}

}  // namespace
}  // namespace ProgressionTests

/*
 * Drives the energy manager against a kit record: spending and granting, loading and burning of
 * machines, centre level changes, reports and failures. The kit counts in hundredths and the
 * manager in units, and the tests compare both sides. A test chooses seed, tick and levels with
 * SetUpWith, then calls LoadMap, then adds FakeEnergyUser machines, which record the grants and
 * spends they receive. The time of day is static state set by hand, and the day, night and level
 * events are raised by hand too. A spend lowers the manager's pool at once, while the kit's answer
 * needs Settle.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "progression/CenterEnergyReport.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergySystemManager.h"
#include "tests/progression/FakeEnergyUser.h"
#include "tests/progression/ProgressionFixture.h"

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {

ENGINE_REGISTER_COMPONENT(FakeEnergyUser);

namespace {

using QuorVella::CenterLevelManager;
using QuorVella::DayNightCycle;
using QuorVella::DayNightEnum;
using QuorVella::EnergySystemManager;

// The first map's energy at `current` of `max` hundredths, without refills; the other centres' as
// shipped.
std::string EnergySeed(int32_t current, int32_t max) {
    std::string others;
    for (const char* id :
         {"summer_center_energy", "cyber_center_energy", "wild_west_center_energy", "candy_center_energy",
          "retro_center_energy", "space_center_energy", "no_ads_energy", "robot_helper_energy"}) {
        others += std::string(R"(, ")") + id + R"(": {"max_count": 10000})";
    }
    return R"({"energies": {"city_center_energy": {"max_count": )" + std::to_string(max) +
           R"(, "start_count": )" + std::to_string(current) +
           R"(, "refill_count": 0, "refill_time_sec": 0})" + others + "}}";
}

// The consumption tick in seconds, everything else as shipped.
std::string EnergyConfig(int32_t tick) {
    return R"({"data": {"energyUsageTime": )" + std::to_string(tick) +
           R"(, "energyUsagePerSec": [0.2], "energyOfBattery": 20, "percentageAmountOfBooster": 0.25},
              "enable": true, "minBuildNum": 0})";
}

// Two levels whose maximums are given.
std::string TwoLevels(int32_t first, int32_t second) {
    // Maximums here are whole units, while EnergySeed takes hundredths: a first level of 100
    // matches a seed maximum of 10000.
    return R"({"data": {"MaxLevelThresholds": [10, 20, 30], "levelDatas": [
        {"target": 5, "energyValues": {"maxEnergy": )" +
           std::to_string(first) + R"(, "refillSec": 60, "refillCount": 1}},
        {"target": 12, "energyValues": {"maxEnergy": )" +
           std::to_string(second) +
           R"(, "refillSec": 60, "refillCount": 1}}]}, "enable": true, "minBuildNum": 0})";
}

// A map scene with the bus and the host with the centre level (when asked) and the energy manager.
class EnergyTest : public ProgressionFixture {
protected:
    void SetUpWith(const std::string& energies, int32_t tick, const std::string& levels = "") {
        _energiesSeed = energies;
        std::string config = RemoteConfigWith(EnergySystemManager::EnergySystemConfigKey, EnergyConfig(tick));
        if (!levels.empty()) {
            const std::string      key = CenterLevelManager::CenterLevelExpKey;
            nlohmann::ordered_json json = nlohmann::ordered_json::parse(config);
            json[key] = nlohmann::ordered_json::parse(levels);
            config = json.dump();
            // The server's copy of the level table follows the test's levels.
            nlohmann::ordered_json table = {{"energies", {"city_center_energy"}},
                                            {"levels", nlohmann::ordered_json::array()}};
            // The server counts in hundredths: a maxEnergy of 150 becomes 15000, the value that
            // the level-up test reads back as KitEnergy().Max.
            for (const auto& level : json[key]["data"]["levelDatas"]) {
                const auto& values = level["energyValues"];
                table["levels"].push_back({{"max_count", values["maxEnergy"].get<int>() * 100},
                                           {"refill_sec", values["refillSec"].get<int>() * 100},
                                           {"refill_count", values["refillCount"].get<int>() * 100}});
            }
            _centerEnergyLevelsSeed = table.dump();
        }
        _remoteConfigText = config;
        ProgressionFixture::SetUp();
    }

    // Left empty so that the body can choose seed, tick and levels first; it must call SetUpWith,
    // which runs the base set-up, before LoadMap.
    void SetUp() override {}

    void LoadMap(bool withCenterLevel = true) {
        // Without this reference the centre level object is still in the scene, but GameManager
        // does not list it as a system, and the maximum stays that of the kit record. The comma
        // belongs to the fragment, so the list stays valid JSON without it.
        const std::string centerRef =
            withCenterLevel
                ? R"({"ref": "GameManager/CenterLevelManager", "component": "CenterLevelManager"},)"
                : "";
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [)" +
                                               centerRef + R"(
      {"ref": "GameManager/EnergySystemManager", "component": "EnergySystemManager"}]}}],
   "children": [
     {"name": "CenterLevelManager", "components": [{"type": "CenterLevelManager"}]},
     {"name": "EnergySystemManager", "components": [{"type": "EnergySystemManager"}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        _manager = General::GameManager::Instance()->GetSystem<EnergySystemManager>();
        ASSERT_NE(_manager, nullptr);
        ASSERT_TRUE(_manager->IsInitialized());
        Settle();
    }

    // Until every kit call has been answered.
    void Settle() { StepFrames(10); }

    // perSecond is the burn rate, energy what the machine already holds, and usable set to false
    // stands for a broken one. The manager does not know the user until AddUser.
    FakeEnergyUser* NewUser(float perSecond, float energy, bool usable = true) {
        auto* const user = Engine::GameObject::Create("user")->AddComponent<FakeEnergyUser>();
        user->perSecond = perSecond;
        user->energy = energy;
        user->usable = usable;
        return user;
    }

    // What the ledger's entity manager announces once the scene's entities are bound.
    static void EntitiesBound() {
        Engine::GameObject* const object = Engine::GameObject::Create("PavroManager");
        TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.Invoke(
            *object->AddComponent<TembuPavro::Core::PavroManager>());
    }

    // Static state that outlives the manager. At night a machine's need is a whole day of 90
    // seconds and not the rest of the current one.
    static void SetNight() { DayNightCycle::CurrentTimeState = DayNightEnum::NightTime; }

    EnergySystemManager* _manager = nullptr;
};

TEST_F(EnergyTest, ThePoolIsTheKitRecordInWholeUnitsAndHundredthsAreDropped) {
    // 12399 hundredths are 123.99, read as 123, and 5050 read as 50. The amount above the maximum
    // is kept, not cut down to it.
    SetUpWith(EnergySeed(12399, 5050), 3);
    LoadMap(false);
    EXPECT_EQ(_manager->CenterEnergyId(), "city_center_energy");
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 123.0f);
    EXPECT_EQ(_manager->MaxEnergy(), 50.0f);
    ASSERT_NE(_manager->CurrentEnergy(), nullptr);
    EXPECT_EQ(_manager->CurrentEnergy()->Current, 12399);
}

TEST_F(EnergyTest, AShortPoolServesTheEarliestUsersFirstWithOneSpend) {
    SetUpWith(EnergySeed(10000, 10000), 1);
    SetNight();
    LoadMap(false);
    // Each needs 45 for a day of 90 s and holds 5: 40 short.
    FakeEnergyUser* const users[] = {NewUser(0.5f, 5), NewUser(0.5f, 5), NewUser(0.5f, 5)};
    for (FakeEnergyUser* const user : users) {
        // The order of adding is the order of service: a pool of 100 gives 40, 40 and the last 20.
        // Adding alone hands out nothing here, as each user ends with a single grant.
        _manager->AddUser(user, false);
    }
    std::vector<int32_t>  kitSeen;
    // The callback runs once on subscribing and then on a change. 10000 followed by 0 therefore
    // means one spend of 100, where a spend per user would show 6000, 2000 and 0.
    MetaKit::Subscription watch = _energies->Subscribe([&kitSeen](MetaKit::EnergiesSystem& system) {
        kitSeen.push_back(system.Find("city_center_energy")->Current);
    });

    EntitiesBound();
    EXPECT_EQ(users[0]->grants, std::vector<float>{40});
    EXPECT_EQ(users[1]->grants, std::vector<float>{40});
    EXPECT_EQ(users[2]->grants, std::vector<float>{20});
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 0.0f);
    Settle();
    EXPECT_EQ(kitSeen, (std::vector<int32_t>{10000, 0}));
    EXPECT_EQ(_manager->DailyConsumption(), 100.0f);
    // The callback holds a reference to the local vector, so it has to be released before the
    // vector goes out of scope.
    watch.Dispose();
}

TEST_F(EnergyTest, AUserNeedsWholeTicksAndTheDaysTotalWholeSeconds) {
    SetUpWith(EnergySeed(10000, 10000), 4);
    SetNight();
    LoadMap(false);
    FakeEnergyUser* const user = NewUser(1.5f, 0);
    FakeEnergyUser* const broken = NewUser(1.5f, 0, false);
    _manager->AddUser(user, false);
    // 90 seconds are 22.5 ticks of 4, rounded up to 23, so the machine needs 92 seconds: 1.5 x 92
    // = 138. The day's total takes the plain 90 seconds: 1.5 x 90 = 135.
    EXPECT_EQ(_manager->GetDailyConsumptionOfUser(*user, false), 138.0f);
    EXPECT_EQ(_manager->GetDailyEnergyConsumption(), 135.0f);
    // A broken machine still counts in the day's total, but is given nothing.
    _manager->AddUser(broken, false);
    EXPECT_EQ(_manager->GetDailyEnergyConsumption(), 270.0f);
    EntitiesBound();
    EXPECT_EQ(user->energy, 100.0f);
    EXPECT_TRUE(broken->grants.empty());
}

TEST_F(EnergyTest, SpendingMoreThanThePoolEmptiesTheKitRecordToo) {
    SetUpWith(EnergySeed(450, 10000), 3);
    LoadMap(false);
    ASSERT_EQ(_manager->CurrentEnergyAmount(), 4.0f);
    _manager->SpendEnergy(10);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 0.0f);
    // The day counts the 10 asked for, although the pool held 4.
    EXPECT_EQ(_manager->DailyConsumption(), 10.0f);
    Settle();
    // Taking just the 4 visible units would leave 50 hundredths in the kit's record; a spend that
    // empties the pool takes that rest as well.
    EXPECT_EQ(KitEnergy().Current, 0);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 0.0f);
}

TEST_F(EnergyTest, TwoSpendsInOneFrameChargeTheKitOnceEach) {
    SetUpWith(EnergySeed(10000, 10000), 3);
    LoadMap(false);
    // With answers held back, two spends share a frame and the third comes while they are still
    // open. A lost or repeated charge would miss 10000 - 1000 - 1000 - 500 = 7500.
    _world->transport->SetStalled(true);
    _manager->SpendEnergy(10);
    _manager->SpendEnergy(10);
    StepFrames(2);
    _manager->SpendEnergy(5);
    _world->transport->SetStalled(false);
    Settle();
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 75.0f);
    EXPECT_EQ(KitEnergy().Current, 7500);
}

TEST_F(EnergyTest, GrantsOfNothingMakeNoKitCallAndRaiseNothing) {
    SetUpWith(EnergySeed(5000, 10000), 3);
    LoadMap(false);
    int changes = 0;
    int kitCalls = 0;
    _manager->OnEnergyAmountChange.Subscribe([&changes](float) { ++changes; });
    MetaKit::Subscription watch = _energies->Subscribe([&kitCalls](MetaKit::EnergiesSystem&) { ++kitCalls; });
    _manager->GrantEnergy(0);
    _manager->GrantEnergy(-3);
    _manager->SpendEnergy(0);
    Settle();
    EXPECT_EQ(kitCalls, 1);  // the subscription's own first call
    EXPECT_EQ(changes, 0);

    _manager->GrantEnergy(12.5f);
    Settle();
    EXPECT_EQ(KitEnergy().Current, 6250);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 62.0f);
    EXPECT_EQ(changes, 1);
    watch.Dispose();
}

// Loading cells reports them with the energy after loading (truncated), the day and the time of day
// by its state's name.
TEST_F(EnergyTest, LoadingCellsReportsTheEnergyAfterItAndTheStateOfTheDay) {
    _withAnalytics = true;
    SetUpWith(EnergySeed(5000, 10000), 3);
    LoadMap(false);
    _manager->ExhangeCell(1);
    Settle();
    const int32_t afterDay = static_cast<int32_t>(_manager->CurrentEnergyAmount());
    SetNight();
    _manager->ExhangeCell(2);
    Settle();
    const int32_t afterNight = static_cast<int32_t>(_manager->CurrentEnergyAmount());
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;
    EXPECT_GT(afterNight, afterDay);
    _analytics->StepUntilArrived();
    const std::vector<TestSupport::SentAnalytics> loads = _analytics->LiveOps("energyCellLoad");
    ASSERT_EQ(loads.size(), 2u);
    const std::string day = std::to_string(DayNightCycle::DayCounter);
    using Properties = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(loads[0].properties, (Properties{{"loadCount", "1"},
                                               {"afterLoading", std::to_string(afterDay)},
                                               {"numberOfDay", day},
                                               {"mapId", "map01"},
                                               {"dayState", "DayTime"}}));
    EXPECT_EQ(loads[1].properties, (Properties{{"loadCount", "2"},
                                               {"afterLoading", std::to_string(afterNight)},
                                               {"numberOfDay", day},
                                               {"mapId", "map01"},
                                               {"dayState", "NightTime"}}));
}

TEST_F(EnergyTest, ALevelUpRefillsToTheNewMaximumAndKeepsWhatWasAbove) {
    // A pool of 120 is 20 above the old maximum of 100; the new 150 plus those 20 gives 170. A
    // pool of 60 is filled to 150.
    const struct {
        int32_t pool;
        float   expected;
    } cases[] = {{12000, 170}, {6000, 150}};
    for (const auto& [pool, expected] : cases) {
        SetUpWith(EnergySeed(pool, 10000), 3, TwoLevels(100, 150));
        LoadMap(true);
        ASSERT_EQ(_manager->MaxEnergy(), 100.0f);
        // The level is an index, so 1 picks the second entry of TwoLevels. It is set before the
        // event is raised, so that a handler finds the new level.
        CenterLevelManager::CenterLevel = 1;
        QuorVella::EventManager::Instance()->TriggerEvent(CenterLevelManager::CenterLevelUpEvent,
                                                          std::any(1));
        Settle();
        EXPECT_EQ(_manager->MaxEnergy(), 150.0f) << pool;
        EXPECT_EQ(_manager->CurrentEnergyAmount(), expected) << pool;
        EXPECT_EQ(KitEnergy().Max, 15000) << pool;
        // Each round builds its own world, so the old one is torn down here. GoogleTest calls
        // TearDown once more after the body, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(EnergyTest, ALowerMaximumAtSetUpTakesOnlyWhatIsAboveIt) {
    // The maximum falls from the record's 100 to 80, a drop of 20. A pool of 50 goes down by that
    // 20 to 30, and a pool of 15, smaller than the drop, stays.
    const struct {
        int32_t pool;
        float   expected;
    } cases[] = {{1500, 15}, {5000, 30}};
    for (const auto& [pool, expected] : cases) {
        SetUpWith(EnergySeed(pool, 10000), 3, TwoLevels(80, 150));
        LoadMap(true);
        EXPECT_EQ(_manager->MaxEnergy(), 80.0f) << pool;
        EXPECT_EQ(_manager->CurrentEnergyAmount(), expected) << pool;
        EXPECT_EQ(KitEnergy().Current, static_cast<int32_t>(expected * 100)) << pool;
        TearDown();
    }
}

TEST_F(EnergyTest, TheLevelSettingsTextIsExact) {
    SetUpWith(EnergySeed(10000, 10000), 3);
    // No scene is needed, as the text is built by a static function. Values become hundredths, 50
    // turning into 5000, and the whole string is compared, so key order and spacing count.
    QuorVella::CenterEnergyValues values;
    values.MaxEnergy = 50;
    values.RefillSec = 60;
    values.RefillCount = 5;
    EXPECT_EQ(
        EnergySystemManager::ModifiersRequestText("city_center_energy", values),
        R"({"modifiers":[)"
        R"({"energy_id":"city_center_energy","operator":"set_max_count","value":5000,"duration_sec":0},)"
        R"({"energy_id":"city_center_energy","operator":"set_refill_sec","value":6000,"duration_sec":0},)"
        R"({"energy_id":"city_center_energy","operator":"set_refill_count","value":500,"duration_sec":0}]})");
}

TEST_F(EnergyTest, TheNotEnoughCheckAnswersOnceADay) {
    SetUpWith(EnergySeed(1000, 10000), 1);
    LoadMap(false);
    // Holding 100, the user needs nothing at day start, so the pool is still 10 when the check is
    // asked again.
    _manager->AddUser(NewUser(1.0f, 100), false);  // needs 90 a day; the pool holds 10
    EXPECT_TRUE(_manager->CanShowNotEnoughEnergy());
    // A true answer uses up the day's check; the day start below allows it again.
    EXPECT_FALSE(_manager->CanShowNotEnoughEnergy());
    DayNightCycle::OnDayStart.Invoke();
    EXPECT_TRUE(_manager->CanShowNotEnoughEnergy());
}

TEST_F(EnergyTest, MachinesBurnInWholeTicksByDayOnlyAndNightLoadsTheNextDay) {
    SetUpWith(EnergySeed(10000, 10000), 3);
    LoadMap(false);
    DayNightCycle::RemainingDayDuration = 90;
    FakeEnergyUser* const user = NewUser(0.2f, 0);
    FakeEnergyUser* const broken = NewUser(0.2f, 5, false);
    _manager->AddUser(user, false);
    _manager->AddUser(broken, false);
    DayNightCycle::OnDayStart.Invoke();
    EXPECT_FLOAT_EQ(user->energy, 18.0f);  // 0.2 x 90 s
    StepFrames(170);                       // 2.8 s: not a whole tick yet
    EXPECT_TRUE(user->spends.empty());
    // 190 frames in all are 3.17 seconds, which completes one tick of 3. The user is told the
    // seconds to burn, 3, and not an energy of 0.6.
    StepFrames(20);
    EXPECT_EQ(user->spends, std::vector<float>{3});
    EXPECT_TRUE(broken->spends.empty());

    SetNight();
    // With no daytime left, a need taken from the remaining time would be zero, so the full 18
    // must come from the length of a whole day.
    DayNightCycle::RemainingDayDuration = 0;
    DayNightCycle::OnNightStart.Invoke();
    EXPECT_FLOAT_EQ(user->energy, 18.0f);  // topped up to a whole day again
    const size_t burnt = user->spends.size();
    StepFrames(600);
    EXPECT_EQ(user->spends.size(), burnt);
}

TEST_F(EnergyTest, EachEndedDayReportsWhatItTookFromThePool) {
    // The day totals are kept outside the manager, so they are cleared before the test and again
    // at its end.
    QuorVella::ResetDayEnergyConsumptionForTests();
    SetUpWith(EnergySeed(10000, 10000), 3);
    LoadMap(false);
    DayNightCycle::DayCounter = 4;
    DayNightCycle::RemainingDayDuration = 90;
    _manager->AddUser(NewUser(0.2f, 0), false);
    DayNightCycle::OnDayStart.Invoke();  // loads the machine: 18 from the pool
    SetNight();
    DayNightCycle::OnNightStart.Invoke();

    nlohmann::json report = {{"days", {{{"day", 3}}, {{"day", 4}}}}};
    QuorVella::AddDayEnergyConsumption(report);
    // Day 3 has no recorded total, so it gets no field at all and not a zero. The report is filled
    // in place, matched by day number.
    EXPECT_FALSE(report["days"][0].contains("energy_consumption"));
    EXPECT_FLOAT_EQ(report["days"][1]["energy_consumption"].get<float>(), 18.0f);
    QuorVella::ResetDayEnergyConsumptionForTests();
}

TEST_F(EnergyTest, AFloatNeedThatAHoldingCoversDrawsNothingAndAFillLeavesTheExactRest) {
    SetUpWith(EnergySeed(10000, 10000), 3);
    LoadMap(false);
    DayNightCycle::RemainingDayDuration = 90;
    // 0.3 a second over 30 ticks of 3 s is 27.0000019 in float: a machine holding 27 has its day.
    FakeEnergyUser* const full = NewUser(0.3f, 27.0f);
    FakeEnergyUser* const lacking = NewUser(0.3f, 0.9f);
    _manager->AddUser(full, false);
    // The tiny float surplus over 27 must not count as a need, or the machine would get a grant
    // and the day's consumption would not be zero.
    DayNightCycle::OnDayStart.Invoke();
    EXPECT_TRUE(full->grants.empty());
    EXPECT_EQ(_manager->DailyConsumption(), 0.0f);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 100.0f);

    _manager->AddUser(lacking, false);
    DayNightCycle::OnDayStart.Invoke();
    EXPECT_TRUE(full->grants.empty());
    EXPECT_EQ(lacking->grants, std::vector<float>{26.1f});
    EXPECT_EQ(_manager->DailyConsumption(), 26.1f);
    Settle();
    // 26.1 x 100 need not come out whole in float; rounding such an error up would take 2611 and
    // leave 7389.
    EXPECT_EQ(KitEnergy().Current, 7390);  // the 2610 hundredths handed out, not one more
}

TEST_F(EnergyTest, AMachineBoughtByDayGetsAWholeDayAndARepairedOneTheRestOfIt) {
    SetUpWith(EnergySeed(10000, 10000), 3);
    LoadMap(false);
    DayNightCycle::RemainingDayDuration = 30;
    FakeEnergyUser* const bought = NewUser(0.5f, 0);
    // The flag true marks a purchase: the machine gets 0.5 x 90 = 45 though 30 seconds remain, and
    // the pool is not charged for it.
    _manager->AddUser(bought, true);
    EXPECT_FLOAT_EQ(bought->energy, 45.0f);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 100.0f);

    FakeEnergyUser* const repaired = NewUser(0.5f, 0, false);
    _manager->AddUser(repaired, false);
    // Becoming usable is what triggers the load. It covers the 30 seconds left, 0.5 x 30 = 15, and
    // this one is taken from the pool.
    repaired->SetUsable(true);
    EXPECT_FLOAT_EQ(repaired->energy, 15.0f);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 85.0f);
}

TEST_F(EnergyTest, KitAndBackendFailuresAreLoggedAndThePoolIsKept) {
    SetUpWith(EnergySeed(5000, 10000), 3, TwoLevels(100, 150));
    LoadMap(true);
    Engine::LogCapture log;
    _world->transport->SetOffline(true);
    _manager->GrantEnergy(10);
    Settle();
    // A grant counts once the kit has confirmed it, so a failed one leaves the pool at 50.
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 50.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "EnergySystemManager: granting energy"));

    CenterLevelManager::CenterLevel = 1;
    QuorVella::EventManager::Instance()->TriggerEvent(CenterLevelManager::CenterLevelUpEvent, std::any(1));
    Settle();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the new centre level's energy settings"));
    // Without the backend's answer the new maximum of 150 is not taken over, nor is the pool
    // refilled.
    EXPECT_EQ(_manager->MaxEnergy(), 100.0f);
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 50.0f);

    _manager->SpendEnergy(5);
    Settle();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "spending energy"));
    // A spend is different: it lowers the pool at once and is not taken back when the kit fails,
    // so 50 - 5 = 45 stays.
    EXPECT_EQ(_manager->CurrentEnergyAmount(), 45.0f);
    _world->transport->SetOffline(false);
}

}  // namespace
}  // namespace ProgressionTests

#include "centre/CentreRunCounters.h"
#include "centre/characters/NpcConfig.h"
#include "centre/customers/BadCustomer.h"
#include "centre/customers/BadCustomerPopUp.h"
#include "centre/customers/CenterCustomer.h"
#include "centre/customers/CustomerPool.h"
#include "centre/customers/CustomerSpawn.h"
#include "centre/customers/RichCustomer.h"
#include "centre/customers/RichCustomerOfferPoint.h"
#include "centre/customers/RichCustomerPopUp.h"
#include "centre/customers/RichCustomerSystem.h"
#include "centre/customers/RichCustomerTrigger.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/IService.h"
#include "centre/devices/Machines.h"
#include "centre/devices/SecondSeatArcadeMachines.h"
#include "centre/interfaces/IRepairable.h"
#include "centre/queue/DeviceQueue.h"
#include "centre/tokens/Token.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Sprite.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "shop/NavigationController.h"
#include "shop/NavigationItem.h"
#include "tests/centre/CustomerFixture.h"
#include "tests/centre/TokenFixture.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CentreTests {

// An arcade machine without a ledger: free unless it plays, announced to the queue whenever it
// checks its status, and a play that a cancellation ends early (the use still finishes and lets its
// customer end his play). It wears only as a bad customer wears it.
class WearingTestMachine final : public QuorVella::ArcadeMachines {
    ENGINE_COMPONENT("CentreTests.WearingTestMachine")

public:
    void Awake() override {
        ArcadeMachines::Awake();
        _currentDurability = 10;
    }
    bool IsAvailable() const override { return !IsWorking(); }
    void CheckMachineStatus() override {
        if (IsAvailable()) {
            Announce();
        }
    }
    void Announce() {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineAvailable",
                                                          static_cast<QuorVella::IService*>(this));
    }
    void  Seat(Engine::Transform* seat) { seatPosition = Engine::Ref<Engine::Transform>(seat); }
    float Durability() const { return CurrentDurability(); }

    int64_t playMs = 1000;
    bool    richPlay = false;  // the last play was a rich customer's

protected:
    void               CheckNewDevicePopup() override {}
    Engine::Task<void> Work(bool isRichCustomer) override {
        richPlay = isRichCustomer;
        try {
            Engine::Task<void> wait = Engine::Delay(playMs, cts->Token());
            co_await wait;
        } catch (const Engine::OperationCanceledException&) {
            if (destroyCancellationToken().IsCancellationRequested()) {
                throw;
            }
        }
    }
};

ENGINE_REGISTER_COMPONENT(WearingTestMachine);

// The second seat of a machine, without a ledger: free unless it plays, announced on demand, a
// play of a second.
class TestSecondSeat final : public QuorVella::SecondSeatArcadeMachines {
    ENGINE_COMPONENT("CentreTests.TestSecondSeat")

public:
    bool IsAvailable() const override { return !IsWorking(); }
    void CheckMachineStatus() override {}
    void Announce() {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineAvailable",
                                                          static_cast<QuorVella::IService*>(this));
    }
    void Seat(Engine::Transform* seat) { seatPosition = Engine::Ref<Engine::Transform>(seat); }
    void BelongTo(QuorVella::ArcadeMachines* machine) {
        mainMachine = Engine::Ref<QuorVella::ArcadeMachines>(machine);
    }

protected:
    Engine::Task<void> Work(bool /*isRichCustomer*/) override {
        try {
            co_await Engine::Delay(1000, cts->Token());
        } catch (const Engine::OperationCanceledException&) {
            if (destroyCancellationToken().IsCancellationRequested()) {
                throw;
            }
        }
    }
};

ENGINE_REGISTER_COMPONENT(TestSecondSeat);

namespace {

using Customers::BadCustomer;
using Customers::CenterCustomer;
using Customers::CustomerSpawn;
using Customers::RichCustomer;
using Customers::RichCustomerSystem::RichCustomerOfferPoint;
using Customers::RichCustomerSystem::RichCustomerPopUp;
using Quorvella::Systems::Pool::PoolType;
namespace RichSystem = Customers::RichCustomerSystem;

constexpr glm::vec3 QueueHead{-10, 0, 0};
constexpr glm::vec3 Entrance{-10, 0, 15};
constexpr glm::vec3 OfferPoint{-15, 0, 8};
constexpr size_t    BadPlaying = 3;
constexpr size_t    RichWaiting = 0, RichPlaying = 2;

// The small map with saves (a machine opened earlier in the game), its red and purple token
// pools, a floor, the queue with its head at (-10, 0, 0) and its far end at the entrance, and
// pools of ordinary and bad customers. The player stands at the origin, away from every path.
class SpecialCustomerTest : public TokenFixture {
protected:
    void SetUp() override {
        _withSaves = true;
        CentreFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        _saves->PlayerData()->SetData("OpenedMachineCount", int32_t{1});
        QuorVella::CenterLevelManager::CenterLevel = 0;
        LoadTokenMap();
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("NavFloor")->AddComponent<Engine::NavMeshSurface>();
        floor->AddRectangle({0, 0, 0}, {80, 80});
        floor->BuildNavMesh();
        Engine::GameObject* const line = Engine::GameObject::Create("Queue");
        line->transform()->set_position(QueueHead);
        queue = line->AddComponent<Queue::DeviceQueue>();
        queue->AssignCustomerLimitPos(Entrance);
        config = std::make_shared<AI::NpcConfig>();
        config->homePoint = Entrance;
        config->speed = 6;
        AddPool<CenterCustomer>(PoolType::Customer, "CustomerTemplate");
        AddPool<BadCustomer>(PoolType::BadCustomer, "BadCustomer");
        for (const char* name :
             {"ShowPopup", "RichCustomerOnOfferPoint", "RichCustomerReset", "RichCustomerSpawned",
              "OnArcadeMachineAvailable", "RichCustomerOfferTimeIsUp"}) {
            QuorVella::EventManager::Instance()->AddListener(name, &events);
        }
        StepFrames(1);
    }

    void TearDown() override {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            for (const auto& [name, count] : events.counts) {
                bus->RemoveListener(name, &events);
            }
        }
        QuorVella::CenterLevelManager::CenterLevel = 0;
        TokenFixture::TearDown();
    }

    template <class T>
    void AddPool(PoolType type, const char* name) {
        Engine::GameObject* const original = Engine::GameObject::Create(name);
        original->SetActive(false);
        original->AddComponent<Engine::NavMeshAgent>();
        auto* const trigger = original->AddComponent<Engine::SphereCollider>();
        trigger->set_isTrigger(true);
        trigger->set_radius(0.6f);
        original->AddComponent<T>()->npcConfig = config;
        auto* const pool =
            Engine::GameObject::Create(std::string(name) + "Pool")->AddComponent<ObjectPools::CustomerPool>();
        pool->poolObject = Engine::Ref<Customers::BaseCustomerAI>(original->GetComponent<T>());
        pool->maxCount = 0;
        pool->Awake();
        Host()->GetSystem<Quorvella::Systems::Pool::PoolManager>()->typeHolder.push_back(
            {type, Engine::Ref<Engine::Component>(static_cast<Engine::Component*>(pool))});
    }

    // A bad customer sent in at the entrance, as the spawner sends one.
    BadCustomer* SendBadCustomer() {
        auto* const pool = Host()
                               ->GetSystem<Quorvella::Systems::Pool::PoolManager>()
                               ->AccessPoolWithType<Customers::BaseCustomerAI>(PoolType::BadCustomer);
        auto* const customer = dynamic_cast<BadCustomer*>(pool->Pool->Get());
        customer->SetActivenessOfNavMeshAgent(false);
        customer->SetHomePoint(Entrance);
        customer->transform()->set_position(Entrance);
        customer->SetActivenessOfNavMeshAgent(true);
        customer->StartAction();
        return customer;
    }

    WearingTestMachine* MakeMachine(const glm::vec3& position) {
        Engine::GameObject* const body = Engine::GameObject::Create("Machine");
        body->transform()->set_position(position);
        Engine::GameObject* const seat = Engine::GameObject::Create("Seat");
        seat->transform()->set_position(position + glm::vec3(0, 0, 1.5f));
        auto* const machine = body->AddComponent<WearingTestMachine>();
        machine->Seat(seat->transform());
        return machine;
    }

    CustomerSpawn* AddSpawner(int32_t probability = 0) {
        Engine::GameObject* const entrance = Engine::GameObject::Create("Spawn");
        entrance->transform()->set_position(Entrance);
        entrance->SetActive(false);
        CustomerSpawn* const spawner = entrance->AddComponent<CustomerSpawn>();
        spawner->badCustomerProbability = probability;
        spawner->richCustomer = Engine::Ref<RichCustomer>(RichTemplate());
        entrance->SetActive(true);
        StepFrames(1);
        return spawner;
    }

    // The rich customer's template (inactive), the offer point and the offer system.
    RichCustomer* RichTemplate() {
        if (_richTemplate != nullptr) {
            return _richTemplate;
        }
        Engine::GameObject* const original = Engine::GameObject::Create("RichCustomerTemplate");
        original->SetActive(false);
        original->AddComponent<Engine::NavMeshAgent>();
        _richTemplate = original->AddComponent<RichCustomer>();
        _richTemplate->npcConfig = config;
        Engine::GameObject* const point = Engine::GameObject::Create("OfferPoint");
        point->transform()->set_position(OfferPoint);
        point->AddComponent<RichCustomerOfferPoint>();
        Engine::GameObject* const popupObject = Engine::GameObject::Create("RichCustomerPopUp");
        popup = popupObject->AddComponent<RichCustomerPopUp>();
        popup->popupRoot = Engine::Ref<Engine::GameObject>(popupObject);
        offers =
            Engine::GameObject::Create("RichCustomerSystem")->AddComponent<RichSystem::RichCustomerSystem>();
        offers->popUp = Engine::Ref<RichCustomerPopUp>(popup);
        offers->offerDuration = 1;
        offers->InitializeSystem();
        return _richTemplate;
    }

    void SetZonesOpenedInMap(int32_t zones) {
        _saves->MapSavedData()->SetData("OpenedZoneCountInMap", zones);
    }
    static void StartDay(int32_t day) {
        QuorVella::DayNightCycle::DayCounter = day;
        QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
    }
    static bool InState(const Customers::BaseCustomerAI* customer, size_t index) {
        return customer->CurrentState() == customer->States()[index].get();
    }
    static QuorVella::CentreRunCounters& Counters() { return QuorVella::CentreRunCounters::Current(); }

    Queue::DeviceQueue*             queue = nullptr;
    std::shared_ptr<AI::NpcConfig>  config;
    EventCounter                    events;
    RichCustomerPopUp*              popup = nullptr;
    RichSystem::RichCustomerSystem* offers = nullptr;
    RichCustomer*                   _richTemplate = nullptr;
};

// --- The bad customer ---

TEST_F(SpecialCustomerTest, ASlapCountsOnlyOnTheWayToTheMachineAndOnlyOnce) {
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(3.5f);  // fifteen units at six per second: in the queue
    ASSERT_TRUE(bad->IsInPlayQueue);
    bad->Slap();
    EXPECT_FALSE(bad->IsSlapped());

    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    StepSeconds(0.3f);
    ASSERT_EQ(bad->AssignedMachine(), machine);
    const int announced = events.Count("OnArcadeMachineAvailable");
    bad->Slap();
    bad->Slap();
    EXPECT_TRUE(bad->IsSlapped());
    EXPECT_EQ(Counters().badCustomersSlapped, 1);
    // Stopped where he stands, and the machine is offered to the queue again at once.
    EXPECT_EQ(events.Count("OnArcadeMachineAvailable"), announced + 1);
    EXPECT_EQ(queue->FreeServices(), 1u);
    const glm::vec3 stoppedAt = bad->transform()->position();
    StepSeconds(2.0f);
    EXPECT_LT(glm::distance(bad->transform()->position(), stoppedAt), 0.05f);
    EXPECT_FALSE(bad->CanReturnHomeForWalk);
    StepSeconds(0.3f);  // the slap's 2.15 s are over: he walks home
    EXPECT_TRUE(bad->CanReturnHomeForWalk);
    StepSeconds(4);
    EXPECT_FLOAT_EQ(machine->Durability(), 10.0f);
    EXPECT_FALSE(machine->IsWorking());
}

TEST_F(SpecialCustomerTest, ASlapWhilePlayingEndsThePlayAndSparesTheMachine) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->playMs = 20000;
    machine->Announce();
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(5);
    ASSERT_TRUE(InState(bad, BadPlaying));
    ASSERT_TRUE(machine->IsWorking());
    bad->Slap();
    StepSeconds(0.1f);
    EXPECT_EQ(Counters().badCustomersSlapped, 1);
    StepSeconds(3);  // his end of play: a face, 250 ms, then 2 s
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_FLOAT_EQ(machine->Durability(), 10.0f);
    EXPECT_TRUE(bad->CanReturnHomeForWalk || bad->CanReturnHome);
}

TEST_F(SpecialCustomerTest, AnUnslappedBadCustomerLeavesHisMachineBroken) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(5);
    ASSERT_TRUE(InState(bad, BadPlaying));
    StepSeconds(1.5f);
    EXPECT_FALSE(machine->CheckDurability());
    EXPECT_GE(machine->Durability(), -2.0f);
    EXPECT_LE(machine->Durability(), -1.0f);
    StepSeconds(2.5f);
    EXPECT_TRUE(bad->CanReturnHomeForWalk);
}

// A second seat has no durability of its own: the machine it belongs to takes the damage.
TEST_F(SpecialCustomerTest, AnUnslappedBadCustomerOnASecondSeatBreaksItsMainMachine) {
    WearingTestMachine* const main = MakeMachine({5, 0, 0});  // never announced: only its seat is offered
    Engine::GameObject* const body = Engine::GameObject::Create("Seat2");
    body->transform()->set_position({-5, 0, 0});
    Engine::GameObject* const place = Engine::GameObject::Create("SeatPlace");
    place->transform()->set_position({-5, 0, 1.5f});
    TestSecondSeat* const seat = body->AddComponent<TestSecondSeat>();
    seat->Seat(place->transform());
    seat->BelongTo(main);
    seat->Announce();
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(5);
    ASSERT_TRUE(InState(bad, BadPlaying));
    ASSERT_EQ(bad->AssignedMachine(), seat);
    StepSeconds(1.5f);
    EXPECT_FALSE(main->CheckDurability());
    EXPECT_GE(main->Durability(), -2.0f);
    EXPECT_LE(main->Durability(), -1.0f);
}

TEST_F(SpecialCustomerTest, SentHomeByTheNightABadCustomerDamagesNothing) {
    BadCustomer* const walking = SendBadCustomer();
    StepSeconds(3.5f);
    BadCustomer* const waiting = SendBadCustomer();
    StepSeconds(3.5f);
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    StepSeconds(0.2f);
    ASSERT_EQ(walking->AssignedMachine(), machine);
    ASSERT_FALSE(InState(walking, BadPlaying));
    ASSERT_TRUE(waiting->IsInPlayQueue);
    const Engine::Ref<BadCustomer> walkingRef(walking);
    const Engine::Ref<BadCustomer> waitingRef(waiting);

    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    QuorVella::DayNightCycle::OnNightStart.Invoke();
    StepSeconds(2.5f);
    for (const Engine::Ref<BadCustomer>& ref : {walkingRef, waitingRef}) {
        const BadCustomer* const customer = ref.Get();
        EXPECT_TRUE(customer == nullptr || customer->CanReturnHomeForWalk ||
                    !customer->gameObject()->activeSelf());
    }
    StepSeconds(6);
    EXPECT_FLOAT_EQ(machine->Durability(), 10.0f);
    EXPECT_FALSE(machine->IsWorking());
}

// Keeps the HUD arrow requests heard on the bus, with their items.
class NavigationRecorder final : public QuorVella::IEventListener {
public:
    NavigationRecorder() {
        for (const char* event : kEvents) {
            QuorVella::EventManager::Instance()->AddListener(event, this);
        }
    }
    ~NavigationRecorder() override {
        QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        for (const char* event : kEvents) {
            if (bus != nullptr && bus->HasEvent(event)) {
                bus->RemoveListener(event, this);
            }
        }
    }
    void OnEvent(std::string_view eventType, const std::any& eventData) override {
        const auto* const item = std::any_cast<std::shared_ptr<QuorVella::NavigationItem>>(&eventData);
        heard.emplace_back(std::string(eventType), item != nullptr ? *item : nullptr);
    }

    static constexpr const char* kEvents[] = {QuorVella::NavigationController::NavigationAlertEvent,
                                              QuorVella::NavigationController::CancelNavigationAlertEvent};
    std::vector<std::pair<std::string, std::shared_ptr<QuorVella::NavigationItem>>> heard;
};

// A bad customer leaves the queue for a machine, asks for the HUD arrow on his way there and
// withdraws the request, once, when `stop` stops him.
class BadCustomerNavigationTest : public SpecialCustomerTest {
protected:
    void HandAMachineThenStop(void (*stop)(BadCustomer* bad), int playMs = 20000, float waitSeconds = 6) {
        NavigationRecorder requests;
        const auto         icon = Engine::Sprite::Create("bad", Engine::Rect{0, 0, 10, 10});
        BadCustomer* const bad = SendBadCustomer();
        bad->iconForNavigation = icon;
        StepSeconds(3.5f);
        ASSERT_TRUE(bad->IsInPlayQueue);
        EXPECT_TRUE(requests.heard.empty()) << "waiting in the queue he asks for nothing";

        WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
        machine->playMs = playMs;
        machine->Announce();
        StepSeconds(0.3f);
        ASSERT_EQ(bad->AssignedMachine(), machine);
        ASSERT_EQ(requests.heard.size(), 1u);
        const std::shared_ptr<QuorVella::NavigationItem> item = requests.heard[0].second;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(requests.heard[0].first, "NavigationAlert");
        EXPECT_EQ(item->itemKey, 0);
        EXPECT_EQ(item->navItemTransform.Get(), bad->transform());
        EXPECT_EQ(item->navItemIcon, icon);
        EXPECT_EQ(item->bgColor, QuorVella::NavigationBackground::Red);

        stop(bad);
        StepSeconds(waitSeconds);  // he walks home and back into the pool
        ASSERT_GE(requests.heard.size(), 2u);
        EXPECT_EQ(requests.heard[1].first, "CancelNavigationAlert");
        EXPECT_EQ(requests.heard[1].second, item) << "withdrawn with the same item";
        EXPECT_EQ(requests.heard.size(), 2u) << "withdrawn once";
    }
};

TEST_F(BadCustomerNavigationTest, SlappedOnHisWayHeWithdrawsHisArrowRequest) {
    HandAMachineThenStop([](BadCustomer* bad) { bad->Slap(); });
}

TEST_F(BadCustomerNavigationTest, SentHomeHeWithdrawsHisArrowRequest) {
    HandAMachineThenStop([](BadCustomer* bad) { bad->ImmediatelyReturnHome(); });
}

TEST_F(BadCustomerNavigationTest, PlayedOutHeWithdrawsHisArrowRequest) {
    HandAMachineThenStop([](BadCustomer*) {}, 1000, 10);
}

// --- The spawner's bad customers ---

TEST_F(SpecialCustomerTest, WithAProbabilityOfAHundredEveryEighthCustomerIsBad) {
    Engine::PlayerPrefs::SetInt("CanSpawnBadCustomer", 1);  // introduced on an earlier day
    Engine::PlayerPrefs::SetInt("BadCustomerTutorialCompleted", 1);
    queue->maxCustomerCountOnQueue = 1000;
    CustomerSpawn* const spawner = AddSpawner(100);
    ASSERT_TRUE(spawner->CanNormalSpawnBadCustomer());
    // Six machines of 60 a minute: a customer every 0.16 s or so.
    for (int i = 0; i < 6; ++i) {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineInit", std::any(int32_t{60}));
    }
    StepSeconds(4);  // the first frame's burst of ordinary customers (1.25 x 6, 350 ms apart) is over
    // In the stream a bad customer comes as the eighth after the last one.
    std::vector<int32_t> badAt;
    const int32_t        badBefore = Counters().badCustomers;
    for (int frame = 0; frame < 60 * 20 && badAt.size() < 3; ++frame) {
        StepFrames(1);
        if (Counters().badCustomers - badBefore > static_cast<int32_t>(badAt.size())) {
            badAt.push_back(Counters().customersSpawned);
        }
    }
    ASSERT_EQ(badAt.size(), 3u);
    EXPECT_EQ(badAt[1] - badAt[0], 8);
    EXPECT_EQ(badAt[2] - badAt[1], 8);
    EXPECT_EQ(spawner->BadCustomerOffset(), 0);
}

TEST_F(SpecialCustomerTest, OnDayFourThePopupComesFirstThenTheBadAndTheRichCustomer) {
    Engine::GameObject* const popupObject = Engine::GameObject::Create("BadCustomerPopUp");
    popupObject->SetActive(false);
    auto* const intro = popupObject->AddComponent<Customers::BadCustomerPopUp>();
    intro->popupRoot = Engine::Ref<Engine::GameObject>(popupObject);
    const Engine::Ref<Customers::BadCustomerPopUp> introRef(intro);
    QuorVella::CenterLevelManager::CenterLevel = 2;  // the displayed level 3
    SetZonesOpenedInMap(3);
    StartDay(4);
    CustomerSpawn* const spawner = AddSpawner();
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("ShowPopup"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CanSpawnBadCustomer"), 1);
    EXPECT_EQ(Counters().badCustomers, 0);
    EXPECT_EQ(Counters().richCustomers, 0);  // the rich customer waits for the popup

    intro->Hide();
    StepFrames(1);
    EXPECT_EQ(Counters().badCustomers, 1);
    EXPECT_EQ(Counters().richCustomers, 1);
    EXPECT_TRUE(spawner->BadCustomerTutorialCompleted());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("BadCustomerTutorialCompleted"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CanRichCustomerTimerStart"), 1);
    EXPECT_EQ(introRef.Get(), nullptr);

    // The next day asks for no popup again, and a later scene removes it at once.
    spawner->OnDayDurationStart();
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("ShowPopup"), 1);
    Engine::GameObject* const again = Engine::GameObject::Create("BadCustomerPopUp2");
    again->AddComponent<Customers::BadCustomerPopUp>();
    const Engine::Ref<Engine::GameObject> againRef(again);
    StepFrames(1);
    EXPECT_EQ(againRef.Get(), nullptr);
}

TEST_F(SpecialCustomerTest, AnIntroductionInterruptedByARestartIsShownAgain) {
    Engine::PlayerPrefs::SetInt("CanSpawnBadCustomer", 1);  // shown, never closed
    Engine::GameObject* const popupObject = Engine::GameObject::Create("BadCustomerPopUp");
    popupObject->SetActive(false);
    popupObject->AddComponent<Customers::BadCustomerPopUp>()->popupRoot =
        Engine::Ref<Engine::GameObject>(popupObject);
    QuorVella::CenterLevelManager::CenterLevel = 2;
    StartDay(6);
    CustomerSpawn* const spawner = AddSpawner();
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("ShowPopup"), 1);
    EXPECT_TRUE(spawner->CanNormalSpawnBadCustomer());
}

TEST_F(SpecialCustomerTest, TheBadCustomerIsNotIntroducedBeforeDayFourOrBelowTheCentreLevel) {
    const struct {
        int32_t day;
        int32_t centreLevel;  // 0-based
    } cases[] = {{3, 2}, {4, 1}};
    CustomerSpawn* const spawner = AddSpawner();
    for (const auto& c : cases) {
        StartDay(c.day);
        QuorVella::CenterLevelManager::CenterLevel = c.centreLevel;
        EXPECT_FALSE(spawner->CanSpecialSpawnBadCustomer()) << "day " << c.day;
        spawner->OnDayDurationStart();
        StepSeconds(1);
        EXPECT_EQ(events.Count("ShowPopup"), 0) << "day " << c.day;
        EXPECT_FALSE(spawner->CanNormalSpawnBadCustomer());
    }
}

// --- The rich customer ---

TEST_F(SpecialCustomerTest, TheDurationTextReadsMinutesFromAMinuteOn) {
    const struct {
        float       seconds;
        const char* text;
    } cases[] = {{90, "1:30 MIN"}, {45, "0:45 SEC"}, {60, "1:00 MIN"}, {59, "0:59 SEC"}, {0, "0:00 SEC"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RichCustomerPopUp::FormatDuration(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(SpecialCustomerTest, AThirdZoneOpenedAtNightSpawnsNoneAndThereIsNeverASecondRichCustomer) {
    CustomerSpawn* const spawner = AddSpawner();
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    QuorVella::EventManager::Instance()->TriggerEvent("FirstMapThirdZoneOpened");
    EXPECT_EQ(Counters().richCustomers, 0);
    StartDay(5);
    QuorVella::EventManager::Instance()->TriggerEvent("FirstMapThirdZoneOpened");
    ASSERT_EQ(Counters().richCustomers, 1);
    RichCustomer* const first = spawner->ActiveRichCustomer();
    spawner->SpawnRichCustomer(true);
    spawner->SpawnRichCustomer(false);
    SetZonesOpenedInMap(3);
    spawner->OnDayDurationStart();
    StepSeconds(1);
    EXPECT_EQ(Counters().richCustomers, 1);
    EXPECT_EQ(spawner->ActiveRichCustomer(), first);
}

TEST_F(SpecialCustomerTest, StandingStillByTheRichCustomerAsksForTheOfferOncePerStop) {
    QuorVella::EventManager::Instance()->AddListener("OpenRichCustomerPopUp", &events);
    auto* const trigger =
        Engine::GameObject::Create("OfferTrigger")->AddComponent<RichSystem::RichCustomerTrigger>();
    Engine::Collider* const player = Player()->gameObject()->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(player, nullptr);
    Engine::GameObject* const stranger = Engine::GameObject::Create("Stranger");
    Engine::Collider* const   other = stranger->AddComponent<Engine::SphereCollider>();

    trigger->OnTriggerStay(player);  // not remembered yet: nothing
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 0);
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerStay(other);
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 0);
    for (int i = 0; i < 3; ++i) {
        trigger->OnTriggerStay(player);
    }
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 1);
    EXPECT_TRUE(trigger->IsLocked());
    trigger->OnTriggerExit(other);  // someone else leaving unlocks nothing
    trigger->OnTriggerStay(player);
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 1);

    trigger->OnTriggerExit(player);
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerStay(player);
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 2);
}

TEST_F(SpecialCustomerTest, TheFirstRichCustomerIsShownByTheCameraAndLaterOnesAreNot) {
    CustomerSpawn* const spawner = AddSpawner();
    StartDay(5);
    spawner->SpawnRichCustomer(true);
    RichCustomer* const first = spawner->ActiveRichCustomer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->CanActivateCamera());
    StepSeconds(2.5f);  // seven units to the offer point, and the turn
    ASSERT_TRUE(first->IsOnOfferPoint());
    EXPECT_EQ(events.Count("RichCustomerOnOfferPoint"), 1);
    EXPECT_FALSE(first->CanActivateCamera());  // the move was asked for

    StepSeconds(1);  // the offer time is up: he walks home and leaves
    StepSeconds(4);
    EXPECT_EQ(spawner->ActiveRichCustomer(), nullptr);
    EXPECT_EQ(events.Count("RichCustomerReset"), 1);
    spawner->SpawnRichCustomer(false);
    ASSERT_NE(spawner->ActiveRichCustomer(), nullptr);
    EXPECT_FALSE(spawner->ActiveRichCustomer()->CanActivateCamera());
}

// Gems, unlike the video, leave the offer timer running: when it ends he goes home even from the
// machine he plays.
TEST_F(SpecialCustomerTest, PaidWithGemsHeTakesABusyMachineAfterTwoSecondsAndLeavesItWhenHisOfferTimeEnds) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->playMs = 30000;
    machine->Announce();
    CustomerSpawn* const spawner = AddSpawner();
    StartDay(5);
    StepSeconds(6.5f);  // the first frame's customer is playing
    Customers::BaseCustomerAI* const player = machine->GetActiveCustomer();
    ASSERT_NE(player, nullptr);

    offers->offerDuration = 8;  // long enough for him to reach the machine first
    spawner->SpawnRichCustomer(true);
    RichCustomer* const rich = spawner->ActiveRichCustomer();
    StepSeconds(2.2f);
    ASSERT_TRUE(rich->IsOnOfferPoint());
    offers->OnGemClick();  // no gems: the offer stays
    EXPECT_FALSE(rich->IsActive());
    EXPECT_EQ(offers->RunningTimers(), 1u);

    Wallet()->GrantGem(3);
    offers->OnGemClick();
    EXPECT_EQ(Wallet()->GetGemAmount(), 0);
    EXPECT_TRUE(rich->IsActive());
    EXPECT_EQ(offers->RunningTimers(), 1u);
    StepSeconds(1.9f);
    EXPECT_EQ(machine->GetActiveCustomer(), player);
    StepSeconds(0.2f);
    EXPECT_NE(machine->GetActiveCustomer(), player);

    StepSeconds(3);
    ASSERT_TRUE(InState(rich, RichPlaying));
    EXPECT_EQ(machine->GetActiveCustomer(), rich);
    EXPECT_TRUE(machine->richPlay);
    EXPECT_EQ(Counters().richCustomersServed, 1);
    EXPECT_EQ(events.Count("RichCustomerOfferTimeIsUp"), 0);
    StepSeconds(3.5f);  // his eight seconds are up while he plays
    EXPECT_EQ(events.Count("RichCustomerOfferTimeIsUp"), 1);
    StepSeconds(2);  // he gets up and walks home
    EXPECT_FALSE(InState(rich, RichPlaying));
    machine->CancelCts();
    StepSeconds(3);
}

// Once the periodic rich customer is on, one comes by day when the period has run out and none is
// in the centre; the next period counts from the moment he left.
TEST_F(SpecialCustomerTest, ThePeriodicRichCustomerComesOncePerPeriodCountedFromTheLastOnesLeaving) {
    Engine::PlayerPrefs::SetInt("CanRichCustomerTimerStart", 1);
    StartDay(5);
    CustomerSpawn* const spawner = AddSpawner();
    spawner->richCustomerSpawnDuration = 5;
    spawner->ResetTimer(3);
    StepSeconds(2.8f);
    EXPECT_EQ(Counters().richCustomers, 0);
    StepSeconds(0.4f);
    ASSERT_EQ(Counters().richCustomers, 1);
    EXPECT_EQ(events.Count("RichCustomerSpawned"), 1);
    ASSERT_NE(spawner->ActiveRichCustomer(), nullptr);

    // He waits out his one-second offer and walks home; no second one comes meanwhile.
    for (int frame = 0; frame < 60 * 20 && spawner->ActiveRichCustomer() != nullptr; ++frame) {
        StepFrames(1);
    }
    ASSERT_EQ(spawner->ActiveRichCustomer(), nullptr);
    EXPECT_EQ(events.Count("RichCustomerReset"), 1);
    EXPECT_EQ(Counters().richCustomers, 1);
    StepSeconds(4.7f);
    EXPECT_EQ(Counters().richCustomers, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(Counters().richCustomers, 2);
}

TEST_F(SpecialCustomerTest, OnHisWayToTheMachineHeDropsAPurpleTokenEveryTwoHundredMilliseconds) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 10});
    machine->playMs = 30000;
    machine->Announce();
    queue->set_CustomerCountCache(1000);
    CustomerSpawn* const spawner = AddSpawner();
    StartDay(5);
    spawner->SpawnRichCustomer(true);
    RichCustomer* const rich = spawner->ActiveRichCustomer();
    rich->dropTokenAmountWhileWalking = 5;
    StepSeconds(2.2f);
    ASSERT_TRUE(rich->IsOnOfferPoint());
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent",
                                                      std::any(std::string("RichCustomer")));
    EXPECT_EQ(offers->RunningTimers(), 0u);
    StepSeconds(2.0f);  // the 2 s wait; he starts walking on the next step
    const auto purpleOut = []() {
        return static_cast<int>(Engine::FindObjectsOfType<Collectables::Token>().size());
    };
    const int before = purpleOut();
    StepSeconds(0.15f);
    EXPECT_EQ(purpleOut(), before);
    StepSeconds(0.1f);
    EXPECT_EQ(purpleOut(), before + 1);
    StepSeconds(0.2f);
    EXPECT_EQ(purpleOut(), before + 2);
    StepSeconds(0.7f);
    EXPECT_EQ(purpleOut(), before + 5);
    StepSeconds(1);
    EXPECT_EQ(purpleOut(), before + 5);
    machine->CancelCts();
    StepSeconds(3);
}

}  // namespace
}  // namespace CentreTests

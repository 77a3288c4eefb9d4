#pragma once

// What the special customers' tests share: test machines that wear as a bad customer wears them,
// and the small map with queue, pools and the rich customer's offer.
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
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "tests/centre/CustomerFixture.h"
#include "tests/centre/TokenFixture.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace CentreTests {

// An arcade machine without a ledger: free unless it plays, announced to the queue whenever it
// checks its status, and a play that a cancellation ends early (the use still finishes and lets its
// customer end his play). It wears only as a bad customer wears it.
class WearingTestMachine final : public QuorVella::ArcadeMachines {
    ENGINE_COMPONENT("CentreTests.WearingTestMachine")

public:
    // The durability is set after the base Awake, so 10 stands whatever the base has put there.
    void Awake() override {
        ArcadeMachines::Awake();
        _currentDurability = 10;
    }
    // Energy, wear and the time of day play no part here, so a worn machine still counts as free.
    bool IsAvailable() const override { return !IsWorking(); }
    void CheckMachineStatus() override {
        if (IsAvailable()) {
            Announce();
        }
    }
    // Announces without asking whether the machine is free; CheckMachineStatus is the guarded way.
    // The cast fixes the type stored in the event's payload, since a listener must ask for exactly
    // that type.
    void Announce() {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineAvailable",
                                                          static_cast<QuorVella::IService*>(this));
    }
    void  Seat(Engine::Transform* seat) { seatPosition = Engine::Ref<Engine::Transform>(seat); }
    float Durability() const { return CurrentDurability(); }

    // In milliseconds, and read when a play begins, so a change affects the next play and not the
    // running one.
    int64_t playMs = 1000;
    bool    richPlay = false;  // the last play was a rich customer's

protected:
    void               CheckNewDevicePopup() override {}
    Engine::Task<void> Work(bool isRichCustomer) override {
        // Set before the wait, so a test can read it while the play is still going on.
        richPlay = isRichCustomer;
        try {
            Engine::Task<void> wait = Engine::Delay(playMs, cts->Token());
            co_await wait;
        } catch (const Engine::OperationCanceledException&) {
            // A play cancelled through cts ends as if its time were up, so a 30000 ms play can be
            // cut short and still finish normally. When the component itself is being destroyed
            // the exception goes on, so that nothing after the play runs on a dying object.
            if (destroyCancellationToken().IsCancellationRequested()) {
                throw;
            }
        }
    }
};

// The second seat of a machine, without a ledger: free unless it plays, announced on demand, a
// play of a second.
class TestSecondSeat final : public QuorVella::SecondSeatArcadeMachines {
    ENGINE_COMPONENT("CentreTests.TestSecondSeat")

public:
    bool IsAvailable() const override { return !IsWorking(); }
    // Checking the status does nothing here, so a seat reaches the queue only when a test calls
    // Announce.
    void CheckMachineStatus() override {}
    void Announce() {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineAvailable",
                                                          static_cast<QuorVella::IService*>(this));
    }
    void Seat(Engine::Transform* seat) { seatPosition = Engine::Ref<Engine::Transform>(seat); }
    // Links the seat to its machine by hand, as there is no ledger property to find it by.
    void BelongTo(QuorVella::ArcadeMachines* machine) {
        mainMachine = Engine::Ref<QuorVella::ArcadeMachines>(machine);
    }

protected:
    Engine::Task<void> Work(bool /*isRichCustomer*/) override {
        try {
            // The play lasts a fixed second, and its cancellation follows the same rule as in
            // WearingTestMachine.
            co_await Engine::Delay(1000, cts->Token());
        } catch (const Engine::OperationCanceledException&) {
            if (destroyCancellationToken().IsCancellationRequested()) {
                throw;
            }
        }
    }
};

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
// These are positions in a customer's States() list, for use with InState. They depend on the
// order of the states in BadCustomer and RichCustomer, so a state put in ahead of them shifts
// them.
constexpr size_t    BadPlaying = 3;
constexpr size_t    RichWaiting = 0, RichPlaying = 2;

// The small map with saves (a machine opened earlier in the game), its red and purple token
// pools, a floor, the queue with its head at (-10, 0, 0) and its far end at the entrance, and
// pools of ordinary and bad customers. The player stands at the origin, away from every path.
class SpecialCustomerTest : public TokenFixture {
protected:
    void SetUp() override {
        _withSaves = true;
        // Goes straight to CentreFixture, past TokenFixture's own SetUp, because the saved machine
        // count and the centre level must be in place before LoadTokenMap. A step added to
        // TokenFixture::SetUp therefore doesn't run for these tests.
        CentreFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        _saves->PlayerData()->SetData("OpenedMachineCount", int32_t{1});
        QuorVella::CenterLevelManager::CenterLevel = 0;
        LoadTokenMap();
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("NavFloor")->AddComponent<Engine::NavMeshSurface>();
        // The floor must cover each spot the customers walk to, from the offer point at x -15 to
        // the entrance at z 15, and it is built before any agent is placed on it.
        floor->AddRectangle({0, 0, 0}, {80, 80});
        floor->BuildNavMesh();
        Engine::GameObject* const line = Engine::GameObject::Create("Queue");
        // The object is placed before it gets its queue component, so the queue starts out with
        // its head in the right spot.
        line->transform()->set_position(QueueHead);
        queue = line->AddComponent<Queue::DeviceQueue>();
        queue->AssignCustomerLimitPos(Entrance);
        // Made before the pools, which hand it to their templates. It is shared, so changing the
        // speed in a test changes it for ordinary, bad and rich customers alike.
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
        // The listener is a member of the fixture, so the bus must not keep its address beyond the
        // test; the bus itself may already be gone.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            for (const auto& [name, count] : events.counts) {
                bus->RemoveListener(name, &events);
            }
        }
        // The level is static and would otherwise carry over into the next test.
        QuorVella::CenterLevelManager::CenterLevel = 0;
        TokenFixture::TearDown();
    }

    template <class T>
    void AddPool(PoolType type, const char* name) {
        Engine::GameObject* const original = Engine::GameObject::Create(name);
        // Switched off before it gets its components, so that the template doesn't act as a
        // customer itself.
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
        // Called by hand because AddComponent came before the template and the count were set.
        // Only then is the pool entered in the manager's list, where SendBadCustomer looks it up
        // by type.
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
        // The agent is off while the customer is moved, since an active one keeps to its own
        // position on the mesh. StartAction comes last, when the home point and the position are
        // both set.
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
        // The seat is 1.5 further along z: a machine at (-5, 0, 0) is played from (-5, 0, 1.5).
        // The machine isn't announced here, so a test can set playMs first.
        seat->transform()->set_position(position + glm::vec3(0, 0, 1.5f));
        auto* const machine = body->AddComponent<WearingTestMachine>();
        machine->Seat(seat->transform());
        return machine;
    }

    CustomerSpawn* AddSpawner(int32_t probability = 0) {
        Engine::GameObject* const entrance = Engine::GameObject::Create("Spawn");
        entrance->transform()->set_position(Entrance);
        // Kept inactive until its fields are filled, so the spawner wakes with its probability and
        // rich customer in place. The step after switching it on runs its first frame, which sees
        // the time of day in force at this call.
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
        // Built once and then reused, so further spawners share one offer point and one offer
        // system.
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
        // One second makes him give up quickly. A test that needs him to stay longer raises it
        // before he is spawned.
        offers->offerDuration = 1;
        offers->InitializeSystem();
        return _richTemplate;
    }

    void SetZonesOpenedInMap(int32_t zones) {
        _saves->MapSavedData()->SetData("OpenedZoneCountInMap", zones);
    }
    static void StartDay(int32_t day) {
        // Changes only the static values and raises no day event, so a test that needs the spawner
        // to react calls its handler itself.
        QuorVella::DayNightCycle::DayCounter = day;
        QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
    }
    static bool InState(const Customers::BaseCustomerAI* customer, size_t index) {
        // Compares the state objects themselves, not their types. The index isn't checked, so it
        // must belong to the class of the customer passed in.
        return customer->CurrentState() == customer->States()[index].get();
    }
    static QuorVella::CentreRunCounters& Counters() { return QuorVella::CentreRunCounters::Current(); }

    Queue::DeviceQueue*             queue = nullptr;
    std::shared_ptr<AI::NpcConfig>  config;
    EventCounter                    events;
    // The popup and the offer system stay null until RichTemplate has run, which AddSpawner sees
    // to.
    RichCustomerPopUp*              popup = nullptr;
    RichSystem::RichCustomerSystem* offers = nullptr;
    RichCustomer*                   _richTemplate = nullptr;
};

}  // namespace CentreTests

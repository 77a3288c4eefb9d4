/*
 * Provides a small queue world without a ledger: a walkable floor, the event bus, a queue and
 * helpers that send in customers and place simple machines. A test spawns customers, announces a
 * machine to offer it, and steps time while the fixture's counter hears how visits turn out. That
 * counter is registered by address, so TearDown takes it off the bus before the engine goes down.
 */
#pragma once

#include "centre/characters/NpcConfig.h"
#include "centre/customers/CenterCustomer.h"
#include "centre/devices/IService.h"
#include "centre/devices/Machines.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "progression/DayNightCycle.h"
#include "tests/support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {

// A machine without a ledger: free unless it plays or is switched off; a play lasts a second.
class QueueTestMachine final : public QuorVella::Machines {
    ENGINE_COMPONENT("CentreTests.QueueTestMachine")

public:
    bool IsAvailable() const override { return on && !IsWorking(); }
    // Empty because IsAvailable works out its answer afresh on each call.
    void CheckMachineStatus() override {}
    void Announce() {
        // Cast to the interface first, because a listener can take the payload out of std::any
        // only as the exact pointer type stored.
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineAvailable",
                                                          static_cast<QuorVella::IService*>(this));
    }
    void Seat(Engine::Transform* seat) { seatPosition = Engine::Ref<Engine::Transform>(seat); }

    bool    on = true;
    int64_t playMs = 1000;

protected:
    void               CheckNewDevicePopup() override {}
    // Reads playMs when the play begins, so a test sets the length beforehand. The delay takes the
    // token of cts, so cancelling that source also reaches a play in progress.
    Engine::Task<void> Work(bool /*isRichCustomer*/) override {
        Engine::Task<void> wait = Engine::Delay(playMs, cts->Token());
        co_await wait;
    }
};

// Counts the events it hears, by name.
class EventCounter final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view eventType, const std::any&) override { ++counts[std::string(eventType)]; }
    int  Count(const std::string& name) const {
         // Looks the name up instead of indexing, which would insert an entry and is not possible
         // in a const method. An unheard event gives 0.
         const auto found = counts.find(name);
         return found != counts.end() ? found->second : 0;
    }
    std::map<std::string, int> counts;
};

// A 40 x 40 floor, the bus, the registry and the queue with its head at the origin, places 1.5
// apart along z up to the entrance at z = 15, where customers come in and go home.
class CustomerFixture : public TestSupport::EngineFixture {
protected:
    static constexpr glm::vec3 Entrance{0, 0, 15};

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
        floor->AddRectangle({0, 0, 0}, {40, 40});
        // The mesh is built before any customer is made, so agents have a floor from the start.
        floor->BuildNavMesh();
        // The bus has to exist before the listeners are added through its instance below.
        Engine::GameObject::Create("EventManager")->AddComponent<QuorVella::EventManager>();
        Engine::GameObject::Create("GameAssets")->AddComponent<General::GameAssets>();
        queue = Engine::GameObject::Create("Queue")->AddComponent<Queue::DeviceQueue>();
        queue->AssignCustomerLimitPos(Entrance);
        // TearDown repeats these names; one added here must be added there too, or the bus would
        // keep a pointer to the counter.
        for (const char* name : {"OnCustomerAvailable", "WhenCustomerHappy", "WhenCustomerAngry"}) {
            QuorVella::EventManager::Instance()->AddListener(name, &events);
        }
        config = std::make_shared<AI::NpcConfig>();
        config->homePoint = Entrance;
        config->speed = 6;
        StepFrames(1);
    }

    void TearDown() override {
        // The bus may already be gone if a test destroyed it, and then there is nothing to
        // unregister.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            for (const char* name : {"OnCustomerAvailable", "WhenCustomerHappy", "WhenCustomerAngry"}) {
                bus->RemoveListener(name, &events);
            }
        }
        EngineFixture::TearDown();
    }

    // A customer that walks in from the entrance, as the spawner sends one.
    Customers::CenterCustomer* Spawn(int maxAnger = 30) {
        Engine::GameObject* const body = Engine::GameObject::Create("Customer");
        // Kept inactive until the position, the agent, the config and the anger limit are set, so
        // the customer wakes at the entrance with its fields filled. The home point and the first
        // action follow once it is active. The config is the fixture's own, handed to each
        // customer spawned here.
        body->SetActive(false);
        body->transform()->set_position(Entrance);
        body->AddComponent<Engine::NavMeshAgent>();
        auto* const customer = body->AddComponent<Customers::CenterCustomer>();
        customer->npcConfig = config;
        customer->maxAngerLevel = maxAnger;
        body->SetActive(true);
        customer->SetHomePoint(Entrance);
        customer->StartAction();
        return customer;
    }

    QueueTestMachine* MakeMachine(const glm::vec3& position) {
        Engine::GameObject* const body = Engine::GameObject::Create("Machine");
        body->transform()->set_position(position);
        Engine::GameObject* const seat = Engine::GameObject::Create("Seat");
        // The seat is a root object, so its position is in world space: a machine at (5, 0, 0) has
        // its seat at (5, 0, 1.5). Nothing is announced here; the test calls Announce when the
        // machine should be offered.
        seat->transform()->set_position(position + glm::vec3(0, 0, 1.5f));
        auto* const machine = body->AddComponent<QueueTestMachine>();
        machine->Seat(seat->transform());
        return machine;
    }

    // Compares identity, not type: the current state must be the very object at that index. The
    // index follows the order of the customer's state list and must lie within it.
    static bool InState(const Customers::BaseCustomerAI* customer, size_t index) {
        return customer->CurrentState() == customer->States()[index].get();
    }
    static void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Queue::DeviceQueue*            queue = nullptr;
    EventCounter                   events;
    std::shared_ptr<AI::NpcConfig> config;
};

}  // namespace CentreTests

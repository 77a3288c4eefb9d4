// Frame cost against the number of customers: walking in from a far entrance, then waiting in the
// queue and playing a third as many machines. Each iteration is one 60 Hz frame with its fixed
// steps, so the figure is the frame time the customers add.
#include "centre/characters/NpcConfig.h"
#include "centre/customers/CenterCustomer.h"
#include "centre/devices/IService.h"
#include "centre/devices/Machines.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "tests/support/GlobalState.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A machine without a ledger whose play lasts as long as the benchmark.
class BenchMachine final : public QuorVella::Machines {
    ENGINE_COMPONENT("Bench.CustomerMachine")

public:
    bool IsAvailable() const override { return !IsWorking(); }
    void CheckMachineStatus() override {}

protected:
    void               CheckNewDevicePopup() override {}
    Engine::Task<void> Work(bool /*isRichCustomer*/) override {
        Engine::Task<void> wait = Engine::Delay(1000000, cts->Token());
        co_await wait;
    }
};
ENGINE_REGISTER_COMPONENT(BenchMachine);

constexpr float kFrame = 1.0f / 60.0f;

// The floor, the bus, the registry and a queue for every customer, the entrance `distance` away.
Queue::DeviceQueue* BuildWorld(int32_t customers, float distance) {
    TestSupport::ResetGlobals();
    Engine::NavMeshSurface* const floor =
        Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
    floor->AddRectangle({0, 0, distance / 2}, {60, distance + 40});
    floor->BuildNavMesh();
    Engine::GameObject::Create("EventManager")->AddComponent<QuorVella::EventManager>();
    Engine::GameObject::Create("GameAssets")->AddComponent<General::GameAssets>();
    Queue::DeviceQueue* const queue = Engine::GameObject::Create("Queue")->AddComponent<Queue::DeviceQueue>();
    queue->maxCustomerCountOnQueue = customers;
    queue->customerDistance = {0, 0, 0.05f};
    queue->AssignCustomerLimitPos({0, 0, distance});
    Engine::Runtime::Step(kFrame);

    auto config = std::make_shared<AI::NpcConfig>();
    config->homePoint = {0, 0, distance};
    for (int32_t i = 0; i < customers; ++i) {
        Engine::GameObject* const body = Engine::GameObject::Create("Customer");
        body->SetActive(false);
        body->transform()->set_position({0, 0, distance});
        body->AddComponent<Engine::NavMeshAgent>();
        auto* const customer = body->AddComponent<Customers::CenterCustomer>();
        customer->npcConfig = config;
        customer->maxAngerLevel = 1000000;
        body->SetActive(true);
        customer->SetHomePoint({0, 0, distance});
        customer->StartAction();
    }
    return queue;
}

void BM_CustomersWalking(benchmark::State& state) {
    const auto customers = static_cast<int32_t>(state.range(0));
    BuildWorld(customers, 300);  // 85 s of walking at the default speed
    for (auto _ : state) {
        Engine::Runtime::Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * customers);
    TestSupport::ResetGlobals();
}
BENCHMARK(BM_CustomersWalking)->Arg(50)->Arg(200)->Arg(500)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_CustomersQueueingAndPlaying(benchmark::State& state) {
    const auto                 customers = static_cast<int32_t>(state.range(0));
    Queue::DeviceQueue* const  queue = BuildWorld(customers, 12);
    std::vector<BenchMachine*> machines;
    for (int32_t i = 0; i < customers / 3; ++i) {
        Engine::GameObject* const body = Engine::GameObject::Create("Machine");
        body->transform()->set_position(
            {-10.0f + static_cast<float>(i % 20), 0, -5.0f - static_cast<float>(i / 20)});
        auto* const machine = body->AddComponent<BenchMachine>();
        machines.push_back(machine);
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineAvailable",
                                                          static_cast<QuorVella::IService*>(machine));
    }
    for (int frame = 0; frame < 60 * 20; ++frame) {  // all in line or seated
        Engine::Runtime::Step(kFrame);
    }
    for (auto _ : state) {
        Engine::Runtime::Step(kFrame);
    }
    state.counters["waiting"] = static_cast<double>(queue->WaitingCustomers());
    state.SetItemsProcessed(state.iterations() * customers);
    // The plays end before the world goes, so that no waiting flow is left behind.
    for (BenchMachine* const machine : machines) {
        machine->CancelCts();
    }
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Engine::Runtime::Step(kFrame);
    }
    TestSupport::ResetGlobals();
}
BENCHMARK(BM_CustomersQueueingAndPlaying)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

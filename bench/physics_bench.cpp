// Cost of the physics step (bodies, solids, trigger detection) and of navigation agents walking.
#include "bench/AllocationCounter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

// Counts what it hears, so the callbacks cost what a light game handler costs.
class TriggerCounter : public Behaviour {
    ENGINE_COMPONENT("BenchTriggerCounter")
public:
    int64_t heard = 0;
    void    OnTriggerEnter(Collider*) override { ++heard; }
    void    OnTriggerStay(Collider*) override { ++heard; }
    void    OnTriggerExit(Collider*) override { ++heard; }
};

// `count` trigger spheres on a square grid two units apart, as pay areas lie on a floor.
void MakeAreas(int64_t count) {
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int64_t i = 0; i < count; ++i) {
        GameObject* area = GameObject::Create("Area");
        area->transform()->set_position(
            {static_cast<float>(i % side) * 2.0f, 0, static_cast<float>(i / side) * 2.0f});
        auto* collider = area->AddComponent<SphereCollider>();
        collider->set_isTrigger(true);
        collider->set_radius(0.8f);
        area->AddComponent<TriggerCounter>();
    }
}

// Walkers over the grid: kinematic bodies with a capsule, as customers are.
std::vector<Transform*> MakeWalkers(int64_t count, bool withAgents) {
    std::vector<Transform*> walkers;
    for (int64_t i = 0; i < count; ++i) {
        GameObject* walker = GameObject::Create("Walker");
        walker->transform()->set_position(
            {static_cast<float>(i % 7) * 1.3f, 0, static_cast<float>(i % 11) * 1.7f});
        walker->AddComponent<Rigidbody>()->set_isKinematic(true);
        walker->AddComponent<CapsuleCollider>();
        if (withAgents) {
            walker->AddComponent<NavMeshAgent>()->set_speed(3);
        }
        walkers.push_back(walker->transform());
    }
    return walkers;
}

// One physics step with N trigger areas and N / 10 bodies moving through them.
void BM_PhysicsStep(benchmark::State& state) {
    Runtime::Reset();
    const int64_t areas = state.range(0);
    MakeAreas(areas);
    std::vector<Transform*> walkers = MakeWalkers(areas / 10, false);
    Physics::Simulate(0.02f);
    float offset = 0;
    for (auto _ : state) {
        offset += 0.05f;
        for (size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->set_position(
                {std::fmod(offset + static_cast<float>(i), 60.0f), 0, static_cast<float>(i % 30)});
        }
        Physics::Simulate(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * areas);
    Runtime::Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000);

// One physics step over N static colliders (trigger areas and solid floor tiles on a square grid,
// as a centre's pay areas and furniture lie) with 10 bodies moving in one corner of it. The statics
// neither move nor change, so each should cost next to nothing per step: the figure to read is
// the time per static collider.
//
// Baseline before the physics caches (Release, one quiet machine): 1,000 static colliders added
// 2.7 M instructions to a frame, 0.39 us each, growing faster than linearly with their number.
void BM_StaticCollidersStep(benchmark::State& state) {
    Runtime::Reset();
    const int64_t statics = state.range(0);
    const auto    side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(statics))));
    for (int64_t i = 0; i < statics; ++i) {
        GameObject* area = GameObject::Create("Static");
        area->transform()->set_position(
            {static_cast<float>(i % side) * 2.0f, 0, static_cast<float>(i / side) * 2.0f});
        if (i % 2 == 0) {
            auto* trigger = area->AddComponent<SphereCollider>();
            trigger->set_isTrigger(true);
            trigger->set_radius(0.8f);
            area->AddComponent<TriggerCounter>();
        } else {
            area->AddComponent<BoxCollider>()->set_size({1.5f, 0.2f, 1.5f});
        }
    }
    std::vector<Transform*> walkers = MakeWalkers(10, false);
    Physics::Simulate(0.02f);
    float          offset = 0;
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        offset += 0.05f;
        for (size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->set_position({std::fmod(offset + static_cast<float>(i), 8.0f), 0,
                                      std::fmod(offset * 0.5f + static_cast<float>(i % 3), 8.0f)});
        }
        Physics::Simulate(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_step", allocationsBefore);
    state.counters["per_static"] =
        benchmark::Counter(static_cast<double>(statics),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Runtime::Reset();
}
BENCHMARK(BM_StaticCollidersStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One physics step with N dynamic bodies resting on one floor (small boxes on a grid a unit apart,
// as dropped tokens lie), ten kinematic walkers crossing them and a few trigger areas among them.
// Every body sinks into the floor and is pushed back out each step, so the figure to read is the
// time per body, which should stay flat as their number grows.
void BM_RestingBodiesStep(benchmark::State& state) {
    Runtime::Reset();
    const int64_t bodies = state.range(0);
    GameObject*   floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({200, 1, 200});
    for (int64_t i = 0; i < bodies; ++i) {
        GameObject* body = GameObject::Create("Body");
        body->transform()->set_position(
            {static_cast<float>(i % 40) - 20.0f, 0.1f, static_cast<float>(i / 40) - 20.0f});
        body->transform()->set_localScale({0.5f, 0.5f, 0.5f});
        body->AddComponent<Rigidbody>();
        body->AddComponent<BoxCollider>()->set_size({0.6f, 0.2f, 0.6f});
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* area = GameObject::Create("Area");
        area->transform()->set_position({static_cast<float>(i) * 8.0f - 16.0f, 0, -10.0f});
        auto* trigger = area->AddComponent<SphereCollider>();
        trigger->set_isTrigger(true);
        trigger->set_radius(1.5f);
        area->AddComponent<TriggerCounter>();
    }
    std::vector<Transform*> walkers = MakeWalkers(10, false);
    for (int i = 0; i < 100; ++i) {
        Physics::Simulate(0.02f);
    }
    float          offset = 0;
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        offset += 0.05f;
        for (size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->set_position({std::fmod(offset + static_cast<float>(i) * 4.0f, 40.0f) - 20.0f, 0,
                                      static_cast<float>(i) * 2.5f - 20.0f});
        }
        Physics::Simulate(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_step", allocationsBefore);
    state.counters["per_body"] =
        benchmark::Counter(static_cast<double>(bodies),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Runtime::Reset();
}
BENCHMARK(BM_RestingBodiesStep)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame holding one fixed step: N trigger areas, and M navigation agents with bodies walking
// between the corners of a floor with a wall and a doorway, as customers cross the centre.
void BM_FrameWithAgents(benchmark::State& state) {
    Runtime::Reset();
    const int64_t areas = state.range(0);
    const int64_t agents = state.range(1);
    auto*         floor = GameObject::Create("Floor")->AddComponent<NavMeshSurface>();
    floor->AddRectangle({-20, 0, 30}, {38, 80});
    floor->AddRectangle({40, 0, 30}, {78, 80});
    floor->AddRectangle({0, 0, 50}, {2, 4});
    floor->BuildNavMesh();
    MakeAreas(areas);
    std::vector<Transform*>    walkers = MakeWalkers(agents, true);
    std::vector<NavMeshAgent*> walking;
    for (Transform* walker : walkers) {
        walking.push_back(walker->GetComponent<NavMeshAgent>());
    }
    const glm::vec3 goals[] = {{-30, 0, 0}, {60, 0, 60}, {-10, 0, 65}, {70, 0, -5}};
    Runtime::Step(0.02f);
    int64_t frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < walking.size(); ++i) {
            if (walking[i]->remainingDistance() <= 0.01f) {
                walking[i]->SetDestination(goals[(i + static_cast<size_t>(frame)) % 4]);
            }
        }
        Runtime::Step(0.02f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * (areas + agents));
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithAgents)->Args({100, 10})->Args({1000, 10})->Args({1000, 100});

}  // namespace

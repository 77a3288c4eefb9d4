// Cost of the arcade framework's building blocks: an interaction area's physics step as more
// interactors stand in it, filling and emptying a stacking grid, and generators cycling.
#include "arcade_components/devices/ResourceGenerator.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "bench/AllocationCounter.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace TembuPavro::Arcade;

// Counts the interactions, as a light device handler would.
class CountingDevice final : public IInteractionHandler {
public:
    int64_t heard = 0;
    void    Interaction(Interactor*, const std::string&) override { ++heard; }
};

// One area with N interactors standing inside it, each served every quarter second; a frame is
// one physics step (the trigger stays of the N bodies included).
void BM_InteractionAreaStep(benchmark::State& state) {
    Engine::Runtime::Reset();
    // The areas log every entry; the benchmark measures the step, not the log.
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    Engine::Time::set_fixedDeltaTime(0.02f);
    Engine::GameObject* const object = Engine::GameObject::Create("Area");
    auto* const               trigger = object->AddComponent<Engine::BoxCollider>();
    trigger->set_size({20, 2, 20});
    trigger->set_isTrigger(true);
    InteractionArea* const area = object->AddComponent<InteractionArea>();
    CountingDevice         device;
    InteractionAreaConfig  config;
    config.MultiInteractors = true;
    config.IgnoreInteractorInsideTheAreaOnEnable = false;
    area->Initialize(&config, "interaction.collect.resources.from.source", &device);

    const auto count = state.range(0);
    int64_t    received = 0;
    for (int64_t i = 0; i < count; ++i) {
        Engine::GameObject* const character = Engine::GameObject::Create("Character");
        character->transform()->set_position(
            {static_cast<float>(i % 16) - 8.0f, 0, static_cast<float>(i / 16 % 16) - 8.0f});
        character->AddComponent<Engine::Rigidbody>()->set_isKinematic(true);
        character->AddComponent<Engine::SphereCollider>()->set_radius(0.3f);
        character->AddComponent<Interactor>()->SubscribeToInteractions(
            [&received](InteractionArea*) { ++received; }, "interaction.collect.resources.from.source");
    }
    for (int i = 0; i < 30; ++i) {
        Engine::Runtime::Step(0.02f);
    }
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_step", allocationsBefore);
    state.counters["recorded"] = static_cast<double>(area->Interactors().Count());
    benchmark::DoNotOptimize(received);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_InteractionAreaStep)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// Fills a grid of N cells item by item and empties it again; the cells exist after the first
// round, so a round only moves, parents and unparents the items.
void BM_GridInsertPop(benchmark::State& state) {
    Engine::Runtime::Reset();
    const auto                       side = static_cast<int32_t>(state.range(0));
    TembuPavro::Utils::Grid3D* const grid =
        Engine::GameObject::Create("Grid")->AddComponent<TembuPavro::Utils::Grid3D>();
    grid->InitializeGrid(side, side, side, 1, 1, 1, 0.1f, false);
    std::vector<Engine::GameObject*> items;
    for (int32_t i = 0; i < grid->CellCount(); ++i) {
        items.push_back(Engine::GameObject::Create("Item"));
    }
    for (auto _ : state) {
        for (Engine::GameObject* const item : items) {
            grid->InsertItem(item, false);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            benchmark::DoNotOptimize(grid->PopItem());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()) * 2);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_GridInsertPop)->Arg(3)->Arg(5)->Arg(10);

// A frame of N generators cycling from nothing: each runs a cycle of 0.5 s (25 frames of 0.02 s)
// and never fills up, so a frame is N progress steps and about N / 25 completions, each writing
// its output and input to the device preferences.
void BM_GeneratorsCycling(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::PlayerPrefs::UseStore(nullptr);
    auto definition = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>();
    definition->Id = "bench_generator";
    definition->Config = R"({"output_id": "unit", "levels": [
        {"output_amount": 1, "process_time": 0.5, "output_capacity": 1000000000}]})";
    definition->MaxLevels = 1;
    const auto                      count = state.range(0);
    std::vector<ResourceGenerator*> generators;
    for (int64_t i = 0; i < count; ++i) {
        auto record = std::make_shared<TembuPavro::Core::PavroEntityData>();
        record->EntityId = "generator_" + std::to_string(i);
        record->EntityType = definition->Id;
        record->Level = 1;
        record->Definition = definition;
        Engine::GameObject* const object = Engine::GameObject::Create(record->EntityId);
        auto* const               entity = object->AddComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        auto* const generator = object->AddComponent<ResourceGenerator>();
        entity->EntityComponents.emplace_back(generator);
        generator->Init(*entity);
        generators.push_back(generator);
    }
    // Spread the cycles over the frames, as generators built at different times would be: a
    // disabled generator gets no frame step, so each starts its first cycle in its own frame.
    for (ResourceGenerator* const generator : generators) {
        generator->set_enabled(false);
    }
    for (int64_t frame = 0; frame < 50; ++frame) {
        for (int64_t i = frame; i < count; i += 25) {
            generators[static_cast<size_t>(i)]->set_enabled(true);
        }
        Engine::Runtime::Step(0.02f);
    }
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", allocationsBefore);
    int64_t cycles = 0;
    for (const ResourceGenerator* const generator : generators) {
        cycles += generator->CyclesCompleted();
    }
    state.counters["cycles_per_frame"] =
        benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kAvgIterations);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_GeneratorsCycling)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

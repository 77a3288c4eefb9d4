// Cost of the arcade framework's building blocks: an interaction area's physics step as more
// interactors stand in it, filling and emptying a stacking grid, generators cycling, line queues
// serving their heads, and farmables regrowing with drops in flight.
#include "arcade_components/devices/ResourceGenerator.h"
#include "arcade_components/farming/FarmableResourceGenerator.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "arcade_components/queues/ILineQueueCharacter.h"
#include "arcade_components/queues/LineQueues.h"
#include "arcade_components/resources/GroundResource.h"
#include "bench/AllocationCounter.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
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

// A queueing character that only keeps its place, as the devices' lines see their characters.
class BenchWalker final : public Engine::Behaviour, public ILineQueueCharacter {
    ENGINE_COMPONENT("Bench.Walker")

public:
    void RefreshQueueTurn(int32_t newTurn) override { turn = newTurn; }
    void RefreshLineQueueRequest(int32_t queueIndex, int32_t newTurn) override {
        line = queueIndex;
        turn = newTurn;
    }
    int32_t line = 0;
    int32_t turn = 0;
};

// Four lines holding N characters between them, and eight walkers pending: each iteration serves
// the head of one line (a release, which moves the line up and re-targets its walkers), and sends
// it back through a request and an acquire to the back of the shortest line.
void BM_LineQueueServe(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    LineQueues queues;
    for (int line = 0; line < 4; ++line) {
        queues.LineQueuePositions().emplace_back(Engine::GameObject::Create("Head")->transform());
    }
    queues.Build();
    const auto                count = state.range(0);
    std::vector<BenchWalker*> walkers;
    for (int64_t i = 0; i < count + 8; ++i) {
        walkers.push_back(Engine::GameObject::Create("Walker")->AddComponent<BenchWalker>());
        queues.RequestLinePosition(walkers.back());
        if (i < count) {
            queues.AcquireLinePosition(walkers.back());
        }
    }
    int32_t next = 0;
    for (auto _ : state) {
        ILineQueueCharacter* const head = queues.QueuedAt(next, 0);
        next = (next + 1) % queues.LineCount();
        if (head == nullptr) {
            continue;
        }
        queues.ReleaseLinePosition(head);
        queues.RequestLinePosition(head);
        queues.AcquireLinePosition(head);
    }
    state.SetItemsProcessed(state.iterations() * 3);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_LineQueueServe)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

// The device's once-a-frame look for destroyed characters over N queued ones, when none died.
void BM_LineQueueDropDestroyedSweep(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    LineQueues queues;
    for (int line = 0; line < 4; ++line) {
        queues.LineQueuePositions().emplace_back(Engine::GameObject::Create("Head")->transform());
    }
    queues.Build();
    for (int64_t i = 0; i < state.range(0); ++i) {
        BenchWalker* const walker = Engine::GameObject::Create("Walker")->AddComponent<BenchWalker>();
        queues.RequestLinePosition(walker);
        queues.AcquireLinePosition(walker);
    }
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        queues.DropDestroyed();
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_sweep", allocationsBefore);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_LineQueueDropDestroyedSweep)->Arg(16)->Arg(512)->Unit(benchmark::kMicrosecond);

// A frame of N farmables regrowing with drops in flight: every farmable was felled and grows back
// one unit every 0.2 s (10 frames of 0.02 s) towards a capacity it never reaches, choosing its
// model each frame; each frame one farmable in eight is farmed for a unit, which flies off for
// 0.5 s (25 frames) and is destroyed on landing, so about 3 N items are in the air.
void BM_FarmablesRegrowingWithDrops(benchmark::State& state) {
    Engine::Runtime::Reset();
    Engine::PlayerPrefs::UseStore(nullptr);
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);  // the wood's template
    auto definition = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>();
    definition->Id = "bench_tree";
    definition->Config = R"({"output_id": "framework_sample_wood", "levels": [
        {"output_amount": 1, "process_time": 0.2, "output_capacity": 1000000000}]})";
    definition->MaxLevels = 1;
    const auto                              count = state.range(0);
    std::vector<FarmableResourceGenerator*> farmables;
    for (int64_t i = 0; i < count; ++i) {
        const std::string name = "tree_" + std::to_string(i);
        auto              record = std::make_shared<TembuPavro::Core::PavroEntityData>();
        record->EntityId = name;
        record->EntityType = definition->Id;
        record->Level = 1;
        record->Definition = definition;
        const std::string text = R"({"objects": [{"name": ")" + name + R"(", "components": [
            {"type": "FarmableResourceGenerator", "fields": {"zeroOutputModel": {"ref": ")" +
                                 name +
                                 R"(/Stump"}, "_modelReplacements": [
                {"Model": {"ref": ")" +
                                 name + R"(/M1"}}, {"Model": {"ref": ")" + name + R"(/M2"}},
                {"Model": {"ref": ")" +
                                 name + R"(/M3"}}, {"Model": {"ref": ")" + name + R"(/M4"}}]}},
            {"type": "PavroEntity"}],
          "children": [{"name": "M1"}, {"name": "M2"}, {"name": "M3"}, {"name": "M4"}, {"name": "Stump"}]}]})";
        Engine::GameObject* const object = Engine::SceneLoader::LoadSceneText(
            text, "bench", Engine::SceneManager::GetActiveScene().handle())[0];
        object->transform()->set_position(
            {static_cast<float>(i % 32) * 3.0f, 0, static_cast<float>(i / 32) * 3.0f});
        auto* const entity = object->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        auto* const farmable = object->GetComponent<FarmableResourceGenerator>();
        entity->EntityComponents.emplace_back(farmable);
        farmable->Init(*entity);
        farmables.push_back(farmable);
    }
    int64_t landed = 0;
    int64_t next = 0;
    // One farm action in eight of the farmables, each frame, round the row.
    const auto farmSome = [&]() {
        for (int64_t k = 0; k < std::max<int64_t>(1, count / 8); ++k) {
            FarmableResourceGenerator* const farmable = farmables[static_cast<size_t>(next)];
            next = (next + 1) % count;
            for (const Engine::Ref<GroundResource>& item : farmable->Farm(1.0f, nullptr)) {
                GroundResource* const dropped = item.Get();
                dropped->OnDropped.Subscribe([dropped, &landed]() {
                    ++landed;
                    Engine::Destroy(dropped->gameObject());
                });
            }
        }
    };
    for (int frame = 0; frame < 60; ++frame) {
        farmSome();
        Engine::Runtime::Step(0.02f);
    }
    const int64_t  landedBefore = landed;
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        farmSome();
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", allocationsBefore);
    state.counters["landed_per_frame"] =
        benchmark::Counter(static_cast<double>(landed - landedBefore), benchmark::Counter::kAvgIterations);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_FarmablesRegrowingWithDrops)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

// --- the framework player's farming and pickups ---------------------------------------------------

#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/farming/FarmingEquipment.h"
#include "arcade_components/player/PlayerFarmingController.h"
#include "arcade_components/player/PlayerResourceController.h"
#include "bench/SignedInLedger.h"
#include "platform/backend/ledger/LedgerServer.h"

#include <filesystem>

namespace {

// A frame of N framework players, each standing at its own tree with its own axe: the axe swings
// twice a second, every swing drops a unit that flies off and lands, and each player's pickup (a
// reach of 3, so every drop is found) credits the ledger every quarter second and flies the items in.
// The swing's animation, the farming loop, the drops' flights and the pickups all run in the frame.
void BM_PlayersFarmingAndPickingUp(benchmark::State& state) {
    Bench::SignedInLedger world([](Backend::BackendServer& server) {
        const auto content = std::filesystem::path(ARCADE_CONTENT_DIR) / "backend" / "ledger";
        return Backend::LedgerServer::InstallFrom(server, content.string());
    });
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);  // the swing, the animator, the wood
    Engine::Time::set_fixedDeltaTime(0.02f);

    auto tree = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>();
    tree->Id = "bench_tree";
    tree->Config =
        R"({"output_id": "framework_sample_wood", "start_with_full_output": true, "equipment_id": "bench_axe",
        "levels": [{"output_amount": 1, "process_time": 1, "output_capacity": 1000000000}]})";
    tree->MaxLevels = 1;
    auto axe = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>();
    axe->Id = "bench_axe";
    axe->Config =
        R"({"levels": [{"num_of_resources_per_action": 1, "num_of_actions_per_sec": 2, "interaction_range": 1.5}]})";
    axe->MaxLevels = 1;
    const auto bind = [](Engine::GameObject* object, const std::string& id,
                         const std::shared_ptr<TembuPavro::Core::PavroEntityConfigDefinition>& definition,
                         TembuPavro::Core::IEntityComponent*                                   component) {
        auto record = std::make_shared<TembuPavro::Core::PavroEntityData>();
        record->EntityId = id;
        record->EntityType = definition->Id;
        record->Level = 1;
        record->Definition = definition;
        auto* const entity = object->AddComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        component->Init(*entity);
    };

    const auto                            count = state.range(0);
    std::vector<GenericCharacterMotor*>   motors;
    std::vector<PlayerFarmingController*> farmers;
    for (int64_t i = 0; i < count; ++i) {
        const std::string name = "player_" + std::to_string(i);
        const glm::vec3   spot(static_cast<float>(i % 16) * 8.0f, 0, static_cast<float>(i / 16) * 8.0f);
        const std::string text = R"({"objects": [{"name": ")" + name + R"(", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "Interactor"},
            {"type": "GenericCharacterMotor", "fields": {"_animator": {"ref": ")" +
                                 name + R"(/Model", "component": "Animator"}}},
            {"type": "PlayerFarmingController", "fields": {"_equipments": [{"ref": ")" +
                                 name + R"(_axe", "component": "FarmingEquipment"}],
                "_animationEventReceiver": {"ref": ")" +
                                 name + R"(/Model", "component": "GenericAnimationEventReceiver"}}},
            {"type": "PlayerResourceController", "fields": {"_groundResourceCollectionRange": 3}}],
          "children": [{"name": "Model", "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorController": "Animations/FrameworkPlayer/FrameworkPlayerAnimator"}},
            {"type": "GenericAnimationEventReceiver"}]}]},
          {"name": ")" + name + R"(_axe", "components": [{"type": "FarmingEquipment", "fields": {
            "_animationClip": "Animations/FrameworkPlayer/AxeSwing", "_animationTriggerName": "Farm",
            "_animationSpeedMultiplierParameterName": "FarmSpeed"}}]},
          {"name": ")" + name + R"(_tree", "layer": 11, "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "FarmableResourceGenerator"}]}]})";
        const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
            text, "bench", Engine::SceneManager::GetActiveScene().handle());
        roots[0]->transform()->set_position(spot);
        roots[2]->transform()->set_position(spot + glm::vec3(1, 0, 0));
        bind(roots[1], name + "_axe", axe, roots[1]->GetComponent<FarmingEquipment>());
        bind(roots[2], name + "_tree", tree, roots[2]->GetComponent<FarmableResourceGenerator>());
        auto* const motor = roots[0]->GetComponent<GenericCharacterMotor>();
        motor->Initialize(5);
        auto* const resources = roots[0]->GetComponent<PlayerResourceController>();
        resources->set_PavroSystem(world.ledger);
        farmers.push_back(roots[0]->GetComponent<PlayerFarmingController>());
        farmers.back()->Initialize();
        resources->Initialize();
        motors.push_back(motor);
    }
    for (GenericCharacterMotor* const motor : motors) {
        motor->Move({1, 0, 0});  // a step and a stop: each player looks for its tree
        motor->Move({0, 0, 0});
    }
    for (int frame = 0; frame < 150; ++frame) {
        Engine::Runtime::Step(0.02f);
    }
    const auto farmedSoFar = [&farmers]() {
        int64_t units = 0;
        for (const PlayerFarmingController* const farmer : farmers) {
            units += farmer->FarmedUnits();
        }
        return units;
    };
    const int64_t  farmedBefore = farmedSoFar();
    const int64_t  woodBefore = world.ledger->Resources().GetValueOrDefault("framework_sample_wood", 0);
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", allocationsBefore);
    const int64_t wood = world.ledger->Resources().GetValueOrDefault("framework_sample_wood", 0) - woodBefore;
    state.counters["farmed_per_frame"] = benchmark::Counter(static_cast<double>(farmedSoFar() - farmedBefore),
                                                            benchmark::Counter::kAvgIterations);
    state.counters["credited_per_frame"] =
        benchmark::Counter(static_cast<double>(wood), benchmark::Counter::kAvgIterations);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_PlayersFarmingAndPickingUp)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

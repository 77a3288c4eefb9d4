// Cost of the arcade framework's building blocks: an interaction area's physics step as more
// interactors stand in it, filling and emptying a stacking grid, generators cycling, line queues
// serving their heads, and farmables regrowing with drops in flight.
#include "arcade_components/characters/CustomerNPC.h"
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/characters/ResourceExchangeNPC.h"
#include "arcade_components/characters/ResourceWorkerNPC.h"
#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/devices/ResourceGenerator.h"
#include "arcade_components/exchange/ResourceExchanger.h"
#include "arcade_components/exchange/ResourceExchangerCheckoutCounter.h"
#include "arcade_components/farming/FarmableResourceGenerator.h"
#include "arcade_components/farming/FarmingEquipment.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "arcade_components/player/PlayerFarmingController.h"
#include "arcade_components/player/PlayerResourceController.h"
#include "arcade_components/queues/ILineQueueCharacter.h"
#include "arcade_components/queues/LineQueues.h"
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/storage/ResourceStand.h"
#include "bench/AllocationCounter.h"
#include "bench/SignedInLedger.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/EntityRecords.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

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
    // The library may call this function several times while it looks for an iteration count, so
    // each call starts from an empty engine and leaves one behind.
    Engine::Runtime::Reset();
    // The areas log every entry; the benchmark measures the step, not the log.
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    // Equal to the step passed to Runtime::Step below, so that a frame holds one physics step.
    Engine::Time::set_fixedDeltaTime(0.02f);
    Engine::GameObject* const object = Engine::GameObject::Create("Area");
    auto* const               trigger = object->AddComponent<Engine::BoxCollider>();
    // Centred on its object, the box reaches 10 units each way along x and z, which covers the
    // characters' spots from -8 to 7.
    trigger->set_size({20, 2, 20});
    trigger->set_isTrigger(true);
    InteractionArea* const area = object->AddComponent<InteractionArea>();
    CountingDevice         device;
    InteractionAreaConfig  config;
    config.MultiInteractors = true;
    config.IgnoreInteractorInsideTheAreaOnEnable = false;
    // Configuration and device are passed by address. Both are locals that live until the function
    // returns, after the closing Reset has removed the area.
    area->Initialize(&config, "interaction.collect.resources.from.source", &device);

    const auto count = state.range(0);
    int64_t    received = 0;
    for (int64_t i = 0; i < count; ++i) {
        Engine::GameObject* const character = Engine::GameObject::Create("Character");
        // Fills a 16 by 16 square one unit apart: character 17 stands at (-7, 0, -7). The largest
        // argument, 256, uses each spot exactly once.
        character->transform()->set_position(
            {static_cast<float>(i % 16) - 8.0f, 0, static_cast<float>(i / 16 % 16) - 8.0f});
        character->AddComponent<Engine::Rigidbody>()->set_isKinematic(true);
        character->AddComponent<Engine::SphereCollider>()->set_radius(0.3f);
        // The callback holds `received` by reference, so that variable must outlive the scene; the
        // Reset at the end comes first.
        character->AddComponent<Interactor>()->SubscribeToInteractions(
            [&received](InteractionArea*) { ++received; }, "interaction.collect.resources.from.source");
    }
    // Thirty steps are 0.6 seconds, longer than two of the quarter-second intervals, so the
    // entries and first services fall outside the measurement.
    for (int i = 0; i < 30; ++i) {
        Engine::Runtime::Step(0.02f);
    }
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_step", allocationsBefore);
    // The number of interactors the area holds at the end, to be compared with the argument: a
    // lower number would mean that some characters were not being served.
    state.counters["recorded"] = static_cast<double>(area->Interactors().Count());
    benchmark::DoNotOptimize(received);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_InteractionAreaStep)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// Fills a grid of N cells item by item and empties it again; the cells exist after the first
// round, so a round only moves, parents and unparents the items.
void BM_GridInsertPop(benchmark::State& state) {
    Engine::Runtime::Reset();
    // The argument is the length of an edge, so 3, 5 and 10 stand for 27, 125 and 1000 cells.
    const auto                       side = static_cast<int32_t>(state.range(0));
    TembuPavro::Utils::Grid3D* const grid =
        Engine::GameObject::Create("Grid")->AddComponent<TembuPavro::Utils::Grid3D>();
    // The grid needs its dimensions before CellCount is asked for below, since that count decides
    // how many items are made.
    grid->InitializeGrid(side, side, side, 1, 1, 1, 0.1f, false);
    std::vector<Engine::GameObject*> items;
    // One item per cell, so each round fills the grid exactly and never inserts into a full one.
    for (int32_t i = 0; i < grid->CellCount(); ++i) {
        items.push_back(Engine::GameObject::Create("Item"));
    }
    for (auto _ : state) {
        for (Engine::GameObject* const item : items) {
            grid->InsertItem(item, false);
        }
        // Pops as often as it inserted, so every round ends with an empty grid and the next starts
        // from the same state. The items themselves are reused, which keeps object creation out of
        // the timing.
        for (size_t i = 0; i < items.size(); ++i) {
            benchmark::DoNotOptimize(grid->PopItem());
        }
    }
    // An item counts twice per round, once for its insertion and once for its removal: 1000 cells
    // give 2000 operations.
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
    // One definition is shared by all the records; only the entity id differs between generators.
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
        // The record goes in before Init, which receives the entity and through it the
        // configuration and level.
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
    // All generators are on after frame 24. Frames 25 to 49 meet only generators already enabled
    // and give the last starters time for a first cycle before the measurement.
    for (int64_t frame = 0; frame < 50; ++frame) {
        // Frame f switches on generators f, f + 25, f + 50 and so on: with 128 of them, frame 3
        // starts 3, 28, 53, 78 and 103. A cycle lasts 25 frames, so this puts an even share of the
        // completions in each frame.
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
    // A change of turn leaves `line` as the last full request set it, since moving up does not
    // change lines.
    void RefreshQueueTurn(int32_t newTurn) override { turn = newTurn; }
    // The walker stores its target instead of walking there, so the benchmark times the queues'
    // bookkeeping and no movement.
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
        // Each head position stands for one line, and all four are added before Build.
        queues.LineQueuePositions().emplace_back(Engine::GameObject::Create("Head")->transform());
    }
    queues.Build();
    const auto                count = state.range(0);
    std::vector<BenchWalker*> walkers;
    // The last eight walkers request a place but do not acquire it, which leaves them pending for
    // the whole run. An argument of 16 makes 24 walkers, 16 queued and 8 pending.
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
        // The order matters: the head gives up its place first, then requests a new one, then
        // takes it. The same number of walkers is queued after an iteration as before it, so the
        // load stays level however long the loop runs.
        queues.ReleaseLinePosition(head);
        queues.RequestLinePosition(head);
        queues.AcquireLinePosition(head);
    }
    // Release, request and acquire are counted as three operations.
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
    // Here every walker also acquires its place, so nobody is pending and the sweep looks at
    // queued characters alone.
    for (int64_t i = 0; i < state.range(0); ++i) {
        BenchWalker* const walker = Engine::GameObject::Create("Walker")->AddComponent<BenchWalker>();
        queues.RequestLinePosition(walker);
        queues.AcquireLinePosition(walker);
    }
    const uint64_t allocationsBefore = Bench::AllocationCount();
    // Nothing is destroyed during the loop, so each pass finds the lines unchanged and costs the
    // same as the one before.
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
        // The name must be unique, because the references in the scene text below are paths that
        // begin with it: tree_7 finds its models as tree_7/M1 to tree_7/M4 and its stump as
        // tree_7/Stump.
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
        // The text holds one root object, so the first element is the tree; its five models come
        // along as children.
        Engine::GameObject* const object = Engine::SceneLoader::LoadSceneText(
            text, "bench", Engine::SceneManager::GetActiveScene().handle())[0];
        // Rows of 32, three units apart: tree 33 stands at (3, 0, 3).
        object->transform()->set_position(
            {static_cast<float>(i % 32) * 3.0f, 0, static_cast<float>(i / 32) * 3.0f});
        auto* const entity = object->GetComponent<TembuPavro::Core::PavroEntity>();
        // The components come from the scene text, but the record does not, so it is set here
        // before the farmable is initialised from its entity.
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
        // The share is at least one farmable, so small counts still farm: 16 trees give 2 actions
        // a frame, 512 give 64.
        for (int64_t k = 0; k < std::max<int64_t>(1, count / 8); ++k) {
            FarmableResourceGenerator* const farmable = farmables[static_cast<size_t>(next)];
            // The position carries over between frames and wraps at the end of the row, so a
            // tree's turn comes round every eight frames with the counts used here.
            next = (next + 1) % count;
            // Runs over whatever the action yielded; a tree with nothing to give returns no items
            // and adds no drops.
            for (const Engine::Ref<GroundResource>& item : farmable->Farm(1.0f, nullptr)) {
                GroundResource* const dropped = item.Get();
                // Destroying each item as it lands keeps the number of live objects bounded;
                // without it the scene would grow with the iterations. The callback holds `landed`
                // by reference, which stays valid because the closing Reset runs before the
                // function returns.
                dropped->OnDropped.Subscribe([dropped, &landed]() {
                    ++landed;
                    Engine::Destroy(dropped->gameObject());
                });
            }
        }
    };
    // Sixty frames are more than two flights of 25 frames, so by the first measured frame items
    // land as well as take off.
    for (int frame = 0; frame < 60; ++frame) {
        farmSome();
        Engine::Runtime::Step(0.02f);
    }
    // Landings of the warm-up are subtracted later, so the reported rate covers the measured
    // frames alone.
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

// A frame of a shop floor of N characters: three in four are customers shopping at four stands
// and paying at two counters, the others exchange characters buying at two exchangers, all walking
// on one floor at 4 units a second. Stands and exchangers never run dry, so after a warm-up of
// twenty seconds the characters are spread over the states of their loops.
void BM_ShopFloorCharacters(benchmark::State& state) {
    // The server is seeded with the crate alone and with no entities. Those on the floor get their
    // records from `bind` below.
    Bench::SignedInLedger world{[](Backend::BackendServer& server) {
        return Backend::LedgerServer::Install(server, Backend::LedgerSeed::Parse(R"({
            "resources": {"framework_sample_crate": {"resource_type": "item"}},
            "definitions": {}, "instances": {}})"));
    }};
    Engine::Debug::SetLevel(Engine::LogLevel::Error);
    Engine::PlayerPrefs::UseStore(nullptr);
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);  // the crate's template
    Engine::Time::set_fixedDeltaTime(0.02f);
    auto* const floor = Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
    floor->AddRectangle({0, 0, 0}, {120, 120});
    // Built once the rectangle is added and before any character exists, so that the agents have a
    // floor to walk on from the start.
    floor->BuildNavMesh();
    auto* const manager =
        Engine::GameObject::Create("Manager")->AddComponent<TembuPavro::Core::PavroManager>();

    // Makes one entity of the scene: an object from its prefab text, placed, given a level 1
    // record with this configuration, listed with the manager and initialised. Later entities name
    // earlier ones by id in their configuration, so stands, counters and exchangers must be bound
    // before the characters that visit them.
    const auto bind = [&](const std::string& prefab, const std::string& id, const std::string& config,
                          const glm::vec3& position, const std::string& parentId = "") {
        Engine::GameObject* const object = Engine::Instantiate(*Engine::Prefab::FromText("Object", prefab));
        object->transform()->set_position(position);
        const auto record = TestSupport::EntityRecord(id, config, 1, "bench_" + id, 1);
        // Only the customers pass a parent; for everything else the property is left out instead
        // of being stored empty.
        if (!parentId.empty()) {
            record->AdditionalProperties.Set("parent_id", parentId);
        }
        auto* const entity = object->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        // Listed before it is initialised, so the manager already knows the entity when its
        // components start up.
        manager->PavroEntities.emplace_back(entity);
        entity->Initialize(manager, world.ledger);
        return object;
    };
    // References to four line heads, to be used together with `heads`: the names L0 to L3 here
    // must match the children defined there. The lines extend from their heads towards negative z.
    const std::string           lines = R"("_linePositions": [{"ref": "L0", "component": "Transform"},
        {"ref": "L1", "component": "Transform"}, {"ref": "L2", "component": "Transform"},
        {"ref": "L3", "component": "Transform"}], "_lineDirection": [0, 0, -1])";
    // Heads two units apart, at x = -3, -1, 1 and 3 and one unit in front of the device.
    const std::string           heads = R"({"name": "L0", "transform": {"position": [-3, 0, -1]}},
        {"name": "L1", "transform": {"position": [-1, 0, -1]}}, {"name": "L2", "transform": {"position": [1, 0, -1]}},
        {"name": "L3", "transform": {"position": [3, 0, -1]}})";
    std::vector<ResourceStand*> stands;
    for (int i = 0; i < 4; ++i) {
        std::string points;
        std::string children;
        // Builds two lists in step, the references to the standing points and the child objects
        // they refer to. Point p stands at x = p - 4, so the eight run from -4 to 3 along the
        // front. The comma is left out for the first entry, as JSON requires.
        for (int p = 0; p < 8; ++p) {
            points += fmt::format(R"({0}{{"ref": "P{1}", "component": "Transform"}})", p == 0 ? "" : ",", p);
            children += fmt::format(R"({0}{{"name": "P{1}", "transform": {{"position": [{2}, 0, -1.5]}}}})",
                                    p == 0 ? "" : ",", p, p - 4);
        }
        // The positional numbers matter: {0} takes the references for the component's field and
        // {1} the child objects themselves.
        Engine::GameObject* const object = bind(
            fmt::format(R"({{"name": "Stand", "components": [
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "ResourceStand"}}]}}}},
                {{"type": "ResourceStand", "fields": {{"_standingPoints": [{0}]}}}}], "children": [{1}]}})",
                        points, children),
            "stand_" + std::to_string(i),
            R"({"resource_id": "framework_sample_crate", "levels": [{"max_capacity": 1000000000, "process_time": 1}]})",
            {static_cast<float>(i) * 12.0f - 18.0f, 0, 14});
        stands.push_back(object->GetComponent<ResourceStand>());
        // 100 million crates against a capacity of 1 billion: the delivery fits, and it is far
        // more than the characters can carry off in a run.
        stands.back()->AddResources({{"framework_sample_crate", 100000000}});
    }
    for (int i = 0; i < 2; ++i) {
        // Counters stand at x = -10 and 10 with z = 6, and the exchangers share these x positions
        // at z = -2, so the two kinds of queue start in different parts of the floor.
        bind(fmt::format(R"({{"name": "Counter", "components": [
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [
                  {{"ref": "", "component": "ResourceExchangerCheckoutCounter"}}]}}}},
                {{"type": "ResourceExchangerCheckoutCounter", "fields": {{{0}}}}}], "children": [{1}]}})",
                         lines, heads),
             "counter_" + std::to_string(i),
             R"({"output_id": "framework_sample_coin", "levels": [{"output_capacity": 1000000000,
                 "rate": {"framework_sample_crate": 2.5}, "process_time": 1}]})",
             {static_cast<float>(i) * 20.0f - 10.0f, 0, 6});
        Engine::GameObject* const exchanger =
            bind(fmt::format(R"({{"name": "Exchanger", "components": [
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "ResourceExchanger"}}]}}}},
                {{"type": "ResourceExchanger", "fields": {{{0}}}}}], "children": [{1}]}})",
                             lines, heads),
                 "exchanger_" + std::to_string(i),
                 R"({"output_id": "framework_sample_coin", "levels": [{"output_capacity": 1000000000,
                     "input_capacity": {"framework_sample_crate": 1000000000},
                     "rate": {"framework_sample_crate": 1.5}, "process_time": 1}]})",
                 {static_cast<float>(i) * 20.0f - 10.0f, 0, -2});
        // The ledger is granted the same number of crates that the exchanger takes as input on the
        // next line, so the balance and the device's stock grow together.
        world.ledger->GrantResources({{"framework_sample_crate", 100000000}});
        exchanger->GetComponent<ResourceExchanger>()->AddResources({{"framework_sample_crate", 100000000}});
    }

    // Shared by both kinds of character: speed 4, a pause of 1 to 3 seconds and 1 to 4 crates per
    // exchange. The ranges let characters drift apart during the warm-up instead of moving in
    // step.
    const std::string levels = R"("levels": [{"speed": 4, "idle_time_min": 1, "idle_time_max": 3,
        "exchange_requirement": {"min": 1, "max": 4}}])";
    // Targets are a list of ids in one string, separated by commas; they must equal the ids given
    // to `bind` above.
    const std::string customerConfig = R"({"target_exchanger_ids": "counter_0, counter_1",
        "target_stands_ids": "stand_0, stand_1, stand_2, stand_3", )" +
                                       levels + "}";
    const std::string buyerConfig = R"({"target_exchanger_ids": "exchanger_0, exchanger_1", )" + levels + "}";
    // Builds the prefab of either kind. The component's name is used twice, for the component
    // itself and for the entity's reference to it, so the two cannot differ. A carrying character
    // also gets the reference to its stack, a column of 1 x 1 x 4 cells, enough for the largest
    // order of 4 crates.
    const auto        character = [](const std::string& component, bool carrying) {
        return fmt::format(R"({{"name": "Character", "components": [
            {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "{0}"}}]}}}},
            {{"type": "NavMeshAgent"}},
            {{"type": "GenericCharacterMotor", "fields": {{"_movementMode": 1,
              "_characterTransform": {{"ref": "Model", "component": "Transform"}}}}}},
            {{"type": "{0}", "fields": {{"_lineGap": 1{1}}}}}],
            "children": [{{"name": "Model"}},
              {{"name": "Stack", "components": [{{"type": "Grid3D", "fields": {{"_width": 1, "_length": 1,
                "_height": 4}}}}]}}]}})",
                                  component,
                           carrying ? R"(, "_stackingGrid": {"ref": "Stack", "component": "Grid3D"})" : "");
    };
    const std::string customerPrefab = character("CustomerNPC", true);
    const std::string buyerPrefab = character("ResourceExchangeNPC", false);
    const auto        count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        // Rows of 32 behind the devices, one unit apart: character 40 starts at (-8, 0, -7). With
        // 512 characters the last row is at z = -21, still on the floor.
        const glm::vec3 home(static_cast<float>(i % 32) - 16.0f, 0, -6.0f - static_cast<float>(i / 32));
        // Indices 3, 7, 11 and so on become buyers, so 16 characters are 12 customers and 4
        // buyers.
        if (i % 4 == 3) {
            bind(buyerPrefab, "buyer_" + std::to_string(i), buyerConfig, home);
        } else {
            bind(customerPrefab, "customer_" + std::to_string(i), customerConfig, home, "generator_01");
        }
    }
    for (int frame = 0; frame < 1000; ++frame) {
        Engine::Runtime::Step(0.02f);
    }
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", allocationsBefore);
    // Over the warm-up and the measured frames.
    int64_t served = 0;
    // Counts customers only; what the buyers exchange is not part of the figure.
    for (const CustomerNPC* const customer : Engine::FindObjectsOfType<CustomerNPC>()) {
        served += customer->ExchangesCompleted();
    }
    state.counters["customers_served"] = static_cast<double>(served);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_ShopFloorCharacters)->Arg(16)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

// --- workers -----------------------------------------------------------------------------------------

// A source that always offers its units, handing each over as one item, and a sink that always
// wants more: the light devices of the workers' benchmark, so that the frame measures the workers.
class BenchWorkerSource final : public Engine::Behaviour, public IResourceSource {
    ENGINE_COMPONENT("BenchWorkerSource")

public:
    // The offer is the same 100 crates at each call, however many were taken before, so a worker
    // never waits for stock.
    ResourceAmounts AvailableResources() const override {
        ResourceAmounts available;
        available.Set("framework_sample_crate", 100);
        return available;
    }
    std::vector<Engine::Ref<GroundResource>> TakeResources(const ResourceAmounts& resources) override {
        std::vector<Engine::Ref<GroundResource>> items;
        // A request that does not name the crate yields 0 and therefore an empty list.
        const int64_t taken = resources.GetValueOrDefault("framework_sample_crate", 0);
        for (int64_t i = 0; i < taken; ++i) {
            Engine::GameObject* const object = Engine::GameObject::Create("Crate");
            // The item starts at the source's own position, which is where its flight to the
            // worker begins.
            object->transform()->set_position(transform()->position());
            auto* const item = object->AddComponent<GroundResource>();
            // One unit per item, so the number of items returned equals the number of units
            // requested.
            item->Configure("framework_sample_crate", 1, true, 0);
            items.emplace_back(item);
        }
        return items;
    }
    Engine::Transform* SourceTransform() const override { return transform(); }
    bool               IsFull() const override { return false; }
};
// Registration makes the type known by name, so the scene text below can create it.
ENGINE_REGISTER_COMPONENT(BenchWorkerSource);

class BenchWorkerSink final : public Engine::Behaviour, public IResourceSink {
    ENGINE_COMPONENT("BenchWorkerSink")

public:
    // The demand does not shrink with deliveries, so a worker finds room at each visit.
    ResourceAmounts RequestedResources() const override {
        ResourceAmounts requested;
        requested.Set("framework_sample_crate", 1000000);
        return requested;
    }
    void AddResources(const ResourceAmounts& resources) override {
        // Deliveries are added up, not shown or stored; the benchmark reads the sum before and
        // after its loop. Other resources add 0.
        Received += resources.GetValueOrDefault("framework_sample_crate", 0);
    }
    Engine::Transform* SinkTransform() const override { return transform(); }
    bool               ConsumptionResponsibility() const override { return true; }

    int64_t Received = 0;
};
ENGINE_REGISTER_COMPONENT(BenchWorkerSink);

// A frame of N workers on one floor, each between its own source and sink 3 units either side:
// capacity 8 at speed 6, so each walks, collects 8 items flying to it one by one, walks back and
// unloads them in growing steps, every flight 0.5 s; about half the workers have items in the air
// at any frame. Frames are 0.02 s.
void BM_WorkersWithItemsInFlight(benchmark::State& state) {
    Bench::SignedInLedger world([](Backend::BackendServer& server) {
        return Backend::LedgerServer::Install(server, Backend::LedgerSeed::Parse(R"({
            "resources": {"framework_sample_crate": {"resource_type": "item"}}, "definitions": {}, "instances": {}})"));
    });
    Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    Engine::PlayerPrefs::UseStore(nullptr);
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);  // the crate's template
    Engine::Time::set_fixedDeltaTime(0.02f);
    const auto                    count = state.range(0);
    const int                     columns = 16;
    Engine::NavMeshSurface* const floor =
        Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
    // The floor grows with the number of workers. The integer division plus one covers at least
    // the rows in use: 64 workers fill 4 rows and the floor is sized for 5.
    floor->AddRectangle({columns * 2.0f, 0, static_cast<float>(count / columns + 1) * 5.0f},
                        {columns * 4.0f + 10, static_cast<float>(count / columns + 1) * 10.0f + 10});
    floor->BuildNavMesh();
    Engine::GameObject* const managerObject = Engine::GameObject::Create("PavroManager");
    // Deactivated before the manager is added, so the component begins inactive. The benchmark
    // needs it as the list of entities in which workers look up their devices by id.
    managerObject->SetActive(false);
    auto* const manager = managerObject->AddComponent<TembuPavro::Core::PavroManager>();

    const auto record = [](const std::string& id, const std::string& config) {
        return TestSupport::EntityRecord(id, config, 1, "bench_device", 1);
    };
    // Wraps the text of one object in a scene, loads it, gives the entity its record and lists it
    // with the manager. It does not initialise the entity: that waits until all are loaded.
    const auto load = [manager](const std::string&                                        text,
                                const std::shared_ptr<TembuPavro::Core::PavroEntityData>& data) {
        Engine::GameObject* const object = Engine::SceneLoader::LoadSceneText(
            R"({"objects": [)" + text + "]}", "bench", Engine::SceneManager::GetActiveScene().handle())[0];
        auto* const entity = object->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(data);
        manager->PavroEntities.emplace_back(entity);
        return object;
    };
    std::vector<BenchWorkerSink*>               sinks;
    std::vector<TembuPavro::Core::PavroEntity*> workers;
    for (int64_t i = 0; i < count; ++i) {
        // Sixteen workers to a row, 4 units apart, with 10 units between rows. Source and sink lie
        // 3 units either side along z, so trips of neighbouring rows do not overlap: worker 17 is
        // at (4, 0, 15), its source at z = 18 and its sink at z = 12.
        const float       x = static_cast<float>(i % columns) * 4.0f;
        const float       z = static_cast<float>(i / columns) * 10.0f + 5.0f;
        const std::string id = std::to_string(i);
        load(fmt::format(R"({{"name": "Source{0}", "transform": {{"position": [{1}, 0, {2}]}},
            "components": [{{"type": "PavroEntity"}}, {{"type": "BenchWorkerSource"}}]}})",
                         id, x, z + 3),
             record("source_" + id, "{}"));
        // The sinks are kept in a list because their totals are the benchmark's measure of work
        // done.
        sinks.push_back(load(fmt::format(R"({{"name": "Sink{0}", "transform": {{"position": [{1}, 0, {2}]}},
            "components": [{{"type": "PavroEntity"}}, {{"type": "BenchWorkerSink"}}]}})",
                                         id, x, z - 3),
                             record("sink_" + id, "{}"))
                            ->GetComponent<BenchWorkerSink>());
        // The index ties the three objects together: source_5 and sink_5 in the configuration of
        // worker 5 are the ids the two devices were given above. The entity's reference also
        // carries the worker's own object name, so it finds this worker and no other.
        Engine::GameObject* const worker = load(
            fmt::format(R"({{"name": "Worker{0}", "transform": {{"position": [{1}, 0, {2}]}}, "components": [
                {{"type": "NavMeshAgent"}},
                {{"type": "GenericCharacterMotor", "fields": {{"_movementMode": 1}}}},
                {{"type": "ResourceWorkerNPC", "fields": {{"_idleTimeBetweenTransitions": 0.2}}}},
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "Worker{0}", "component": "ResourceWorkerNPC"}}]}}}}]}})",
                        id, x, z),
            record(
                "worker_" + id,
                fmt::format(R"({{"resource_id": "framework_sample_crate", "start_objects_ids": "source_{0}",
                            "end_objects_ids": "sink_{0}", "levels": [{{"max_capacity": 8, "speed": 6}}]}})",
                            id)));
        workers.push_back(worker->GetComponent<TembuPavro::Core::PavroEntity>());
    }
    // Only the workers are initialised. Sources and sinks have no entity component to start; their
    // entities serve to make them findable by id.
    for (TembuPavro::Core::PavroEntity* const worker : workers) {
        worker->Initialize(manager, world.ledger);
    }
    // Past the first trips, so every worker is somewhere in its round.
    for (int frame = 0; frame < 300; ++frame) {
        Engine::Runtime::Step(0.02f);
    }
    // Total over all sinks since the start, so a rate needs two readings and their difference.
    const auto delivered = [&sinks]() {
        int64_t total = 0;
        for (const BenchWorkerSink* const sink : sinks) {
            total += sink->Received;
        }
        return total;
    };
    const int64_t  deliveredBefore = delivered();
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", allocationsBefore);
    // Shows that the measured frames did real work: a value near 0 would mean the workers were
    // standing still.
    state.counters["delivered_per_frame"] = benchmark::Counter(
        static_cast<double>(delivered() - deliveredBefore), benchmark::Counter::kAvgIterations);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_WorkersWithItemsInFlight)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

// --- the framework player's farming and pickups ---------------------------------------------------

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
    // The tree begins with its full billion units and loses two a second, so it does not run dry.
    // Its equipment id must equal the id of the axe's definition below, which ties the tree to
    // that tool.
    tree->Config =
        R"({"output_id": "framework_sample_wood", "start_with_full_output": true, "equipment_id": "bench_axe",
        "levels": [{"output_amount": 1, "process_time": 1, "output_capacity": 1000000000}]})";
    tree->MaxLevels = 1;
    auto axe = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>();
    axe->Id = "bench_axe";
    // One unit per action and two actions a second. The range of 1.5 covers the distance of 1 unit
    // at which the tree is placed.
    axe->Config =
        R"({"levels": [{"num_of_resources_per_action": 1, "num_of_actions_per_sec": 2, "interaction_range": 1.5}]})";
    axe->MaxLevels = 1;
    // Gives a loaded object its entity and initialises the component directly, without a manager
    // or a list of components. The record must be set before Init, which is handed the entity.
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
        // Sixteen players to a row, 8 units apart. The nearest neighbour's tree is 7 units away,
        // beyond both the axe's range of 1.5 and the pickup reach of 3, so each player works at
        // its own tree.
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
        // Three roots come back in the order of the text: the player, its axe and its tree. The
        // indices below rely on that order.
        const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
            text, "bench", Engine::SceneManager::GetActiveScene().handle());
        roots[0]->transform()->set_position(spot);
        // One unit beside the player, so it can be farmed without walking.
        roots[2]->transform()->set_position(spot + glm::vec3(1, 0, 0));
        // Axe and tree are initialised before the player's farming controller, which refers to the
        // axe as its equipment.
        bind(roots[1], name + "_axe", axe, roots[1]->GetComponent<FarmingEquipment>());
        bind(roots[2], name + "_tree", tree, roots[2]->GetComponent<FarmableResourceGenerator>());
        auto* const motor = roots[0]->GetComponent<GenericCharacterMotor>();
        motor->Initialize(5);
        auto* const resources = roots[0]->GetComponent<PlayerResourceController>();
        // The ledger is handed over before the controller's Initialize below, since pickups are
        // credited to it.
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
    // Three seconds, or about six swings, so that swings, flights and pickups overlap when the
    // measurement starts.
    for (int frame = 0; frame < 150; ++frame) {
        Engine::Runtime::Step(0.02f);
    }
    // Sum of the units all players have farmed since the start; read twice, like the wood in the
    // ledger, to leave out the warm-up.
    const auto farmedSoFar = [&farmers]() {
        int64_t units = 0;
        for (const PlayerFarmingController* const farmer : farmers) {
            units += farmer->FarmedUnits();
        }
        return units;
    };
    const int64_t  farmedBefore = farmedSoFar();
    // Reads as 0 when the ledger holds no wood yet.
    const int64_t  woodBefore = world.ledger->Resources().GetValueOrDefault("framework_sample_wood", 0);
    const uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::Runtime::Step(0.02f);
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", allocationsBefore);
    const int64_t wood = world.ledger->Resources().GetValueOrDefault("framework_sample_wood", 0) - woodBefore;
    // At two swings a second and 50 frames a second a player farms about 0.04 units a frame, so
    // 128 players come to about 5.
    state.counters["farmed_per_frame"] = benchmark::Counter(static_cast<double>(farmedSoFar() - farmedBefore),
                                                            benchmark::Counter::kAvgIterations);
    // Follows the farmed rate with a delay, as a unit must land and be picked up before it is
    // credited. Credits come in batches, so over a short run the two rates can differ.
    state.counters["credited_per_frame"] =
        benchmark::Counter(static_cast<double>(wood), benchmark::Counter::kAvgIterations);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_PlayersFarmingAndPickingUp)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

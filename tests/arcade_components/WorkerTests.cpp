/*
 * Puts worker characters to work in a small scene stepped frame by frame and checks where the
 * units end up. Units go from a source or a farmable tree to the worker, from there into flight,
 * and then into a sink. The checks compare the worker's counters with what the source lost and the
 * sink received. Devices are made before the worker, because it looks up its start and end ids
 * while it is being initialised. Later suites add a farming tool and a ledger with timed upgrades
 * that hold the worker back.
 */
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/characters/ResourceWorkerNPC.h"
#include "arcade_components/exchange/ResourceExchanger.h"
#include "arcade_components/farming/FarmableResourceGenerator.h"
#include "arcade_components/farming/FarmingEquipment.h"
#include "ledger/timers/TimerSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/arcade_components/WorkerFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace FrameworkTests {

// The fixture's Device writes a component's type name into scene text, and the loader has to turn
// that name back into an object, so both test devices must be registered before a test loads them.
// The registration sits here and not in the header, so that including the header elsewhere does
// not repeat it.
ENGINE_REGISTER_COMPONENT(WorkerTestSource);
ENGINE_REGISTER_COMPONENT(WorkerTestSink);

namespace {

using TembuPavro::Arcade::FarmableResourceGenerator;
using TembuPavro::Arcade::FarmingEquipment;
using TembuPavro::Arcade::ResourceWorkerNPC;
using State = ResourceWorkerNPC::NPCState;

// Gives a levels entry with one level only, for tests that need a capacity other than the 10 and
// 20 of the fixture's own levels. Doubled braces are format escapes: capacity 30 gives "levels":
// [{"max_capacity": 30, "speed": 4}].
std::string OneLevel(int32_t capacity) {
    return fmt::format(R"("levels": [{{"max_capacity": {0}, "speed": 4}}])", capacity);
}

// Takes the whole levels member as text, key included, as OneLevel returns it. The text goes in as
// an argument, so its single braces are not read as format fields.
std::string ConfigWithLevels(const std::string& startIds, const std::string& endIds,
                             const std::string& levels) {
    return fmt::format(
        R"({{"resource_id": "unit", "start_objects_ids": "{0}", "end_objects_ids": "{1}", {2}}})", startIds,
        endIds, levels);
}

float Distance(const Engine::Component* a, const Engine::Component* b) {
    return glm::distance(a->transform()->position(), b->transform()->position());
}

class WorkerTest : public WorkerFixture {};

// With a capacity of 10 the worker first finds 4 units and later 6, so it has to visit the source
// twice before it is full, and only then goes to the sink.
TEST_F(WorkerTest, CollectsWhatTheSourceHoldsWaitsThereAndUnloadsOnlyWhenFull) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    auto* const sink = Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 4;
    ResourceWorkerNPC* const worker = Worker(Config("src", "sink"), 1);
    ASSERT_TRUE(worker->IsInitialized());
    ASSERT_TRUE(worker->WorkLoopRunning());
    EXPECT_EQ(worker->TimedEntitiesToPauseOn(), (std::vector<std::string>{"src", "sink"}));

    ASSERT_TRUE(StepUntil([&] { return worker->ResourcesCount() == 4; }));
    EXPECT_EQ(source->Available, 0);
    // The worker's count can reach 4 before the item objects have gone, so a second passes before
    // looking for leftovers by name.
    StepFor(1);
    EXPECT_EQ(Engine::GameObject::Find("Item"), nullptr) << "collected items are destroyed on arrival";

    // Not full: it stays at the source, which still draws it, and delivers nothing.
    StepFor(5);
    EXPECT_EQ(worker->ResourcesCount(), 4);
    EXPECT_TRUE(sink->Deliveries.empty());
    EXPECT_LT(Distance(worker, source), 0.5f);

    // 4 + 6 fills the capacity of 10 exactly, which is what sends the worker off. The totals below
    // cover both pickups, while the carried count drops back to 0.
    source->Available = 6;
    ASSERT_TRUE(StepUntil([&] { return sink->Held == 10; }));
    EXPECT_EQ(worker->ResourcesCount(), 0);
    EXPECT_EQ(worker->TakenCount(), 10);
    EXPECT_EQ(worker->DeliveredCount(), 10);
    EXPECT_LT(Distance(worker, sink), 0.5f);
}

// The drop size grows during one unload: nine drops of 1, four of 2, three of 3 and a last one of
// 4 make 9 + 8 + 9 + 4 = 30 units in 17 drops.
TEST_F(WorkerTest, UnloadingThirtyTakesSeventeenGrowingSteps) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    auto* const sink = Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 30;
    ResourceWorkerNPC* const worker = Worker(ConfigWithLevels("src", "sink", OneLevel(30)), 1);

    ASSERT_TRUE(StepUntil([&] { return !sink->Deliveries.empty(); }));
    // Read right after the frame in which the first drop landed, so the span measured from here
    // holds the 16 pauses between 17 drops and not the walk or the first flight.
    const float firstLanded = Engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return sink->Held == 30; }));
    EXPECT_EQ(sink->Deliveries, (std::vector<int64_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4}));
    // A drop every 0.15 s, each pause ending on the first frame at or after its due time.
    const float spread = Engine::Time::time() - firstLanded;
    // The bounds are 16 × 0.15 = 2.4 s and, with up to one 0.03 s frame lost per pause, 16 × 0.18
    // = 2.88 s. The 0.01 s on either side absorbs float rounding.
    EXPECT_GE(spread, 16 * 0.15f - 0.01f);
    EXPECT_LE(spread, 16 * (0.15f + kStep) + 0.01f);
    EXPECT_EQ(worker->ResourcesCount(), 0);
}

// The worker arrives with 12 units at a sink with room for 5, so 7 must stay with it. The test
// sink accepts whatever it is given, which means the limit has to come from the worker.
TEST_F(WorkerTest, ASinkReceivesNoMoreThanItWantsAndTheWorkerKeepsTheRest) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    auto* const sink = Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 12;
    sink->Capacity = 5;
    ResourceWorkerNPC* const worker = Worker(ConfigWithLevels("src", "sink", OneLevel(12)), 1);

    // Units in the air count against what the sink wants: nothing is ever sent beyond it.
    int64_t promised = 0;
    // The condition also records the peak of landed plus flying units. StepUntil evaluates it
    // before each frame and once more at the end, so a brief excess between frames is caught too.
    ASSERT_TRUE(StepUntil([&] {
        promised = std::max(promised, sink->Held + worker->InFlightCount());
        return sink->Held == 5;
    }));
    // Gives any surplus unit time to land, since it would push Held above 5. Once nothing is in
    // flight, every unit taken is either delivered or carried: 12 = 5 + 7.
    StepFor(3);
    EXPECT_EQ(promised, 5);
    EXPECT_EQ(sink->Held, 5);
    EXPECT_EQ(sink->Total(), 5);
    EXPECT_EQ(worker->ResourcesCount(), 7);
    EXPECT_EQ(worker->InFlightCount(), 0);
    EXPECT_EQ(worker->TakenCount(), worker->DeliveredCount() + worker->ResourcesCount());
}

// Room that existed when a unit was sent may be gone when it arrives, so the worker has to ask the
// sink again on landing. Here 12 units are carried, some are launched, and all 12 must be back in
// the end.
TEST_F(WorkerTest, UnitsASinkRefusesOnLandingGoBackToTheWorker) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    auto* const sink = Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 12;
    sink->Capacity = 5;
    ResourceWorkerNPC* const worker = Worker(ConfigWithLevels("src", "sink", OneLevel(12)), 1);

    // Two units are in the air and none has landed yet; a landing before this point would leave an
    // entry in Deliveries and fail the check below.
    ASSERT_TRUE(StepUntil([&] { return worker->InFlightCount() >= 2; }));
    // Setting Held directly makes the sink request 5 - 5 = 0 units without adding to Deliveries,
    // so that list still shows only what the worker handed over.
    sink->Held = sink->Capacity;  // another supplier filled it meanwhile
    StepFor(3);
    EXPECT_TRUE(sink->Deliveries.empty());
    EXPECT_EQ(worker->InFlightCount(), 0);
    EXPECT_EQ(worker->ResourcesCount(), 12);
    EXPECT_EQ(worker->DeliveredCount(), 0);
}

// A worker's units were never in the ledger: the exchanger spends every delivery it keeps, the
// ledger refuses with its own message, and the exchanger keeps the delivery all the same. What the
// exchanger has no room for stays with the worker.
TEST_F(WorkerTest, AnExchangerKeepsAWorkersDeliveryTheLedgerCannotCoverAndTheRestStaysWithTheWorker) {
    // The resource id has to be the same in the source, the worker's configuration and the
    // exchanger's input capacity, as amounts are looked up by that id.
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    source->ResourceId = "gem";
    source->Available = 8;
    Engine::GameObject* const object = LoadEntity(
        R"({"name": "exch", "transform": {"position": [-6, 0, 0]}, "components": [
          {"type": "PavroEntity", "fields": {"EntityComponents": [{"ref": "exch", "component": "ResourceExchanger"}]}},
          {"type": "ResourceExchanger", "fields": {
            "_linePositions": [{"ref": "exch/Line0", "component": "Transform"}],
            "_sinkInteractionArea": {"ref": "exch/Sink", "component": "InteractionArea"},
            "_sourceInteractionArea": {"ref": "exch/Source", "component": "InteractionArea"}}}],
          "children": [{"name": "Line0", "transform": {"position": [0, 0, -2]}},
            {"name": "Sink", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "InteractionArea"}]},
            {"name": "Source", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "InteractionArea"}]}]})",
        Record("exch", R"({"output_id": "player_coin", "levels": [{"output_capacity": 100,
            "input_capacity": {"gem": 5}, "rate": {"gem": 1}, "process_time": 0.1}]})",
               1));
    // LoadEntity only binds the record. The exchanger is set up through its entity, which lists it
    // in EntityComponents, and this must happen before its requested amounts are read.
    object->GetComponent<TembuPavro::Core::PavroEntity>()->Initialize(_manager, _ledger);
    auto* const exchanger = object->GetComponent<TembuPavro::Arcade::ResourceExchanger>();
    // Both preconditions matter: room for exactly 5 of the 8 gems, and no gems in the ledger,
    // since a ledger that could pay would not log the expected error.
    ASSERT_EQ(exchanger->RequestedResources().GetValueOrDefault("gem", 0), 5);
    ASSERT_EQ(_ledger->Resources().GetValueOrDefault("gem", 0), 0);

    ResourceWorkerNPC* const worker = Worker(
        R"({"resource_id": "gem", "start_objects_ids": "src", "end_objects_ids": "exch",
            "levels": [{"max_capacity": 8, "speed": 4}]})",
        1);
    ASSERT_TRUE(StepUntil([&] { return exchanger->InputStorage().At("gem") == 5; }));
    StepFor(3);
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 5);
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, "Not enough resources to consume"));
    EXPECT_EQ(worker->DeliveredCount(), 5);
    // Carried and flying units are added together, so the check holds even if a unit is in the air
    // at this moment: 8 taken - 5 delivered = 3.
    EXPECT_EQ(worker->ResourcesCount() + worker->InFlightCount(), 3);
    EXPECT_EQ(worker->TakenCount(), 8);

    // The kept goods serve a customer as any others.
    Engine::Task<void> exchange = exchanger->Exchange("gem", 2, {});
    // Two of the five stored gems are exchanged at a rate of 1, which gives 2 units of output,
    // well within the output capacity of 100.
    ASSERT_TRUE(StepUntil([&] { return exchange.IsCompleted(); }, 2));
    EXPECT_EQ(exchanger->ExchangesCompleted(), 1);
    EXPECT_EQ(exchanger->OutputCount(), 2);
}

TEST_F(WorkerTest, ADestroyedWorkerLeavesNoFlightToCreditTheSink) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    auto* const sink = Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 10;
    ResourceWorkerNPC* const worker = Worker(Config("src", "sink"), 1);

    ASSERT_TRUE(StepUntil([&] { return worker->InFlightCount() >= 2; }));
    // Taken while at least two units are still flying. If their flights outlived the worker, the
    // sink's total would rise above this value during the next two seconds.
    const int64_t credited = sink->Total();
    Engine::Destroy(worker->gameObject());
    StepFor(2);
    EXPECT_EQ(sink->Total(), credited);
    // Flying units are objects made from the "Unit" template, so neither the template's name nor
    // its clone name may be left in the scene.
    EXPECT_EQ(Engine::GameObject::Find("Unit(Clone)"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Unit"), nullptr);
}

TEST_F(WorkerTest, ALevelChangeKeepsTheOneLoopAtTheNewSpeedAndCapacity) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 100;
    ResourceWorkerNPC* const          worker = Worker(Config("src", "sink"), 1);
    const Engine::NavMeshAgent* const agent = worker->CharacterMotor()->NavMeshAgent();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), 4.0f);
    // The handle's id tells one loop from another, so an equal id after the level change proves
    // that the loop was kept and not stopped and started again.
    const uint64_t loop = worker->WorkLoopHandle().id;

    // The level is written to the record first and the worker is then told, as it takes its new
    // values from that record. The speed is checked with no frame in between, so it has to change
    // within the call.
    worker->PavroEntity()->PavroEntityData()->Level = 2;
    worker->OnEntityUpgraded();
    EXPECT_FLOAT_EQ(agent->speed(), 6.0f);
    EXPECT_EQ(worker->WorkLoopHandle().id, loop);
    EXPECT_TRUE(worker->WorkLoopRunning());
    // No frame has run before the level change, so the first pickup already uses the capacity of
    // 20 and leaves 100 - 20 = 80. A second loop would be able to take more than that.
    ASSERT_TRUE(StepUntil([&] { return worker->ResourcesCount() == 20; }));
    EXPECT_EQ(source->Available, 80) << "one loop collects once per visit";
}

// The entity is initialised while the object is switched off. The worker must remember that
// request instead of dropping it, and carry it out inside SetActive, because no frame runs before
// the checks that follow.
TEST_F(WorkerTest, AWorkerOnAnInactiveObjectInitialisesWhenEnabled) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    Device<WorkerTestSink>("sink", {-6, 0, 0});
    source->Available = 3;
    ResourceWorkerNPC* const worker = Worker(Config("src", "sink"), 1, {0, 0, 0}, "", false);
    EXPECT_FALSE(worker->IsInitialized());
    EXPECT_TRUE(worker->ShouldInitialize());
    StepFor(2);
    EXPECT_FALSE(worker->WorkLoopRunning());

    worker->gameObject()->SetActive(true);
    EXPECT_TRUE(worker->IsInitialized());
    EXPECT_FALSE(worker->ShouldInitialize());
    EXPECT_TRUE(worker->WorkLoopRunning());
    EXPECT_TRUE(StepUntil([&] { return worker->ResourcesCount() == 3; }));
}

TEST_F(WorkerTest, TargetsAreTheNearestQualifyingWithTiesInListOrderAndTheNearestAsFallback) {
    auto* const              a = Device<WorkerTestSource>("a", {3, 0, 0});
    auto* const              b = Device<WorkerTestSource>("b", {0, 0, 3});  // as near as a
    auto* const              c = Device<WorkerTestSource>("c", {6, 0, 0});
    auto* const              near = Device<WorkerTestSink>("near", {0, 0, -2});
    auto* const              far = Device<WorkerTestSink>("far", {0, 0, -8});
    // A worker that does not work stays at the origin, so the distances stay fixed: 3 for a and b,
    // 6 for c, 2 for near and 8 for far. The uneven spaces in the id list check that ids are
    // trimmed.
    ResourceWorkerNPC* const worker = Worker(Config("a, b ,c", "near,far"), 0);  // level 0: not working
    ASSERT_TRUE(worker->IsInitialized());
    ASSERT_FALSE(worker->WorkLoopRunning());

    struct Case {
        int64_t           a, b, c;
        bool              fallback;
        WorkerTestSource* expected;
    };
    const Case cases[] = {
        {0, 0, 5, true, c},        // the only qualifying one, though farthest
        {5, 5, 5, true, a},        // a tie keeps list order
        {0, 5, 5, true, b},        // the nearest qualifying
        {0, 0, 0, true, a},        // none qualifies: the nearest, ties in list order
        {0, 0, 0, false, nullptr}  // none qualifies, no fallback
    };
    for (const Case& test : cases) {
        a->Available = test.a;
        b->Available = test.b;
        c->Available = test.c;
        EXPECT_EQ(worker->GetNextCollectableTarget(test.fallback), test.expected)
            << test.a << "/" << test.b << "/" << test.c << " fallback " << test.fallback;
    }

    EXPECT_EQ(worker->GetNextEndObject(true), near);
    // A full sink requests 0 and no longer qualifies, so the farther one is chosen. With both
    // full, only the fallback still returns a sink, again the nearest.
    near->Held = near->Capacity;
    EXPECT_EQ(worker->GetNextEndObject(true), far);
    far->Held = far->Capacity;
    EXPECT_EQ(worker->GetNextEndObject(true), near);
    EXPECT_EQ(worker->GetNextEndObject(false), nullptr);
    EXPECT_EQ(worker->GetNextFarmableTarget(true), nullptr) << "no farmable start object";
}

TEST_F(WorkerTest, StartAndEndObjectsThatCannotServeAreNamedAndTheWorkerNeverStarts) {
    Device<WorkerTestSource>("src", {6, 0, 0});
    Device<WorkerTestSink>("sink", {-6, 0, 0});
    struct Case {
        std::string              start, end;
        std::vector<std::string> errors;
    };
    // "ghost" belongs to no entity and so appears only in the summary error, while an object that
    // exists but has the wrong kind gets an error of its own.
    const std::vector<Case> cases = {
        {"sink, ghost",
         "sink",
         {"ResourceWorkerNPC [worker_01]: Start Object [sink] is not an IFarmable nor IResourceSource",
          "ResourceWorkerNPC [worker_01]: No start objects found, Config Specifies [sink, ghost]"}},
        {"src",
         "src",
         {"ResourceWorkerNPC [worker_01]: End Object [src] is not an IResourceSink",
          "ResourceWorkerNPC [worker_01]: No end objects found, Config Specifies [src]"}},
    };
    for (const Case& test : cases) {
        // Each case has its own capture, opened before the worker is made, because the errors are
        // logged during its initialisation and must not count for the next case.
        Engine::LogCapture       log;
        ResourceWorkerNPC* const worker = Worker(Config(test.start, test.end), 1);
        for (const std::string& error : test.errors) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, error)) << error;
        }
        EXPECT_FALSE(worker->IsInitialized());
        EXPECT_FALSE(worker->WorkLoopRunning());
        Engine::DestroyImmediate(worker->gameObject());
        // LoadEntity appended the worker's entity last, so removing the last entry drops the
        // destroyed worker and keeps the two devices for the next case.
        _manager->PavroEntities.pop_back();
    }
}

// --- farming ----------------------------------------------------------------------------------------

class WorkerFarmingTest : public WorkerFixture {
protected:
    static constexpr const char* kAxe = R"({"resource_ids": "unit", "levels": [
        {"num_of_resources_per_action": 2, "num_of_actions_per_sec": 2, "interaction_range": 1}]})";
    // Starts with a comma because Worker puts it directly after the "Model" child; the field text
    // below starts with one for the same reason. The reference "worker_01/Axe" depends on the
    // fixed name Worker gives its object.
    static constexpr const char* kAxeChild = R"(, {"name": "Axe", "components": [{"type": "PavroEntity"},
        {"type": "FarmingEquipment", "fields": {"_animationClip": "Clips/Swing", "_animationTriggerName": "Farm",
         "_animationSpeedMultiplierParameterName": "FarmSpeed"}}], "children": [{"name": "Blade"}]})";
    static constexpr const char* kAxeField =
        R"(, "_farmingEquipment": {"ref": "worker_01/Axe", "component": "FarmingEquipment"})";

    // A farmable "tree" of `units`, farmed with the equipment type "axe", growing back slowly.
    FarmableResourceGenerator* Tree(int32_t units, const glm::vec3& position = {6, 0, 0}) {
        auto* const tree = Device<FarmableResourceGenerator>(
            "tree", position,
            Record(
                "tree",
                fmt::format(R"({{"output_id": "unit", "start_with_full_output": true, "equipment_id": "axe",
                       "levels": [{{"output_amount": 1, "process_time": 100, "output_capacity": {0}}}]}})",
                            units),
                1));
        // Device binds the record but does not initialise the entity, so the generator is
        // initialised by hand here. It starts full, and with a process time of 100 it regrows
        // nothing during the few seconds a test runs.
        tree->Init(*tree->GetComponent<TembuPavro::Core::PavroEntity>());
        tree->OnFarmed().Subscribe([this] { ++_farmed; });
        return tree;
    }

    // A worker holding an axe of the type `axeType` at `axeLevel`.
    ResourceWorkerNPC* Farmer(const std::string& axeType = "axe", int32_t axeLevel = 1) {
        // LoadEntity binds only the root's entity, so the axe, an entity of its own on a child,
        // gets its record and Init in the hook. That runs before the worker initialises and looks
        // at its equipment.
        return Worker(Config("tree", "sink"), 1, {0, 0, 0}, kAxeField, true, kAxeChild,
                      [axeType, axeLevel](Engine::GameObject* object) {
                          Engine::GameObject* const axe = object->transform()->Find("Axe")->gameObject();
                          auto* const entity = axe->GetComponent<TembuPavro::Core::PavroEntity>();
                          entity->SetData(Record("axe_01", kAxe, axeLevel, axeType));
                          axe->GetComponent<FarmingEquipment>()->Init(*entity);
                      });
    }

    int _farmed = 0;
};

TEST_F(WorkerFarmingTest, ThreeUnitsAtTwoPerSwingAreHarvestedAsTwoThenOneAndTheRoutineEnds) {
    FarmableResourceGenerator* const tree = Tree(3);
    Device<WorkerTestSink>("sink", {-6, 0, 0});
    ResourceWorkerNPC* const  worker = Farmer();
    Engine::GameObject* const axe = worker->transform()->Find("Axe")->gameObject();
    EXPECT_TRUE(axe->activeSelf()) << "the worker shows its equipment";
    auto* const animator = worker->GetComponent<Engine::Animator>();

    // The worker starts at x = 0 and the tree stands at x = 6, so a position near 5.5 means it
    // stopped short of the trunk.
    ASSERT_TRUE(StepUntil([&] { return worker->CurrentState() == State::FarmingResources; }));
    // Beside the tree, on the side it came from.
    EXPECT_NEAR(worker->transform()->position().x, 5.5f, 0.3f);
    ASSERT_TRUE(StepUntil([&] { return _farmed == 1; }));
    EXPECT_EQ(worker->ResourcesCount(), 2);
    EXPECT_EQ(tree->ResourceAmount(), 1);
    // The clip of 0.4 s plays twice a second.
    EXPECT_FLOAT_EQ(animator->GetFloat("FarmSpeed"), 0.8f);
    ASSERT_TRUE(StepUntil([&] { return _farmed == 2; }));
    EXPECT_EQ(worker->ResourcesCount(), 3);
    EXPECT_EQ(tree->ResourceAmount(), 0);

    // Four seconds would allow about eight more swings at two a second, so a routine that kept
    // running would show up. Holding 3 of 10 units, the worker is not full and keeps them.
    StepFor(4);
    EXPECT_EQ(_farmed, 2) << "an empty farmable ends the routine";
    EXPECT_FALSE(animator->GetBool("Farm"));
    EXPECT_EQ(worker->ResourcesCount(), 3);
    EXPECT_EQ(worker->TakenCount(), 3);
    EXPECT_EQ(Engine::GameObject::Find("Unit(Clone)"), nullptr) << "harvested items end at the worker";
    EXPECT_EQ(Engine::GameObject::Find("Unit"), nullptr);
}

// Three reasons lead to the same result: no tool at all, a tool at level 0, and a tool whose type
// "saw" differs from the "axe" the tree asks for. Four seconds of work loop must still give a
// single warning.
TEST_F(WorkerFarmingTest, AWorkerThatCannotFarmSkipsItsFarmablesWithOneWarning) {
    struct Case {
        const char* name;
        std::string axeType;
        int32_t     axeLevel;
        bool        withAxe;
    };
    const Case cases[] = {
        {"no equipment", "axe", 1, false},
        {"equipment not built", "axe", 0, true},
        {"equipment of another type", "saw", 1, true},
    };
    for (const Case& test : cases) {
        Engine::LogCapture log;
        Tree(3);
        Device<WorkerTestSink>("sink", {-6, 0, 0});
        // The counter belongs to the fixture and every tree adds to it, so it is reset for each
        // case.
        _farmed = 0;
        ResourceWorkerNPC* const worker =
            test.withAxe ? Farmer(test.axeType, test.axeLevel) : Worker(Config("tree", "sink"), 1);
        StepFor(4);
        EXPECT_EQ(_farmed, 0) << test.name;
        EXPECT_EQ(worker->CurrentState(), State::Idle) << test.name;
        size_t warnings = 0;
        for (const Engine::LogEntry& entry : log.Entries()) {
            warnings +=
                entry.message.find("so it skips its farmable start objects") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(warnings, 1u) << test.name;
        // Every case builds its own tree, sink and worker under the same names. The old ones are
        // destroyed at once and the manager's list is emptied, so that the next worker cannot find
        // them by id.
        for (Engine::GameObject* const object :
             {worker->gameObject(), Engine::GameObject::Find("tree"), Engine::GameObject::Find("sink")}) {
            Engine::DestroyImmediate(object);
        }
        _manager->PavroEntities.clear();
    }
}

// --- the upgrade watch --------------------------------------------------------------------------------

// The ledger with a timer system, which the running game does not build: the ledger's "timed"
// machine takes 60 seconds to reach level 2.
class WorkerUpgradeWatchTest : public WorkerFixture {
protected:
    void SetUp() override {
        WorkerFixture::SetUp();
        _timers = std::make_shared<TembuPavro::Systems::TimerSystem>(_logger, false);
        Restart();
        Create({LedgerTests::Creation("timed", "machine", 1)});
        _ledger->GrantResources({{"cash_map01", 20}});
    }

    // Runs the timers once at the current wall-clock time. The test calls this by hand, since the
    // upgrade depends on that clock and not on the 0.03 s frames.
    void Tick() { _timers->OnTick(Engine::WallClock::UtcNowSeconds()); }
};

TEST_F(WorkerUpgradeWatchTest, AWorkerFinishesItsUnloadDuringAnUpgradeAndWaitsUntilItIsClaimed) {
    auto* const source = Device<WorkerTestSource>("src", {6, 0, 0});
    // The sink is bound to the ledger's own record for "timed", not a hand-made one, so upgrading
    // that id in the ledger concerns the very device the worker delivers to.
    auto* const sink = Device<WorkerTestSink>("timed", {-6, 0, 0}, _ledger->PavroEntitiesData().At("timed"));
    source->Available = 10;
    ResourceWorkerNPC* const worker = Worker(Config("src, ghost", "timed"), 1);
    EXPECT_FALSE(worker->Paused()) << "an id the ledger does not hold is not under upgrade";

    // The upgrade has to start in the middle of an unload, so the test waits for the first drop
    // and not for the full 10.
    ASSERT_TRUE(StepUntil([&] { return !sink->Deliveries.empty(); }));
    Await(_ledger->UpgradeEntityAsync("timed"));
    EXPECT_TRUE(worker->Paused());
    ASSERT_TRUE(StepUntil([&] { return sink->Held == 10; })) << "the unload in progress goes on";

    // The refilled source tempts the worker: if it were not held, it would leave the sink and take
    // these units within the five seconds.
    source->Available = 10;
    StepFor(5);
    EXPECT_EQ(worker->CurrentState(), State::Idle);
    EXPECT_EQ(source->Available, 10);
    EXPECT_LT(Distance(worker, sink), 0.5f);

    // The clock jumps by exactly the 60 seconds the upgrade takes, with a tick on either side.
    // That makes the upgrade claimable but not claimed, and the worker is released only by the
    // claim.
    Tick();
    Engine::WallClock::AdvanceMs(60 * 1000);
    Tick();
    ASSERT_TRUE(_ledger->PavroEntitiesData().At("timed")->IsTimedUpgradeClaimable);
    EXPECT_TRUE(worker->Paused()) << "a claimable upgrade still holds the worker";

    _ledger->ClaimTimedEntityUpgrade("timed");
    EXPECT_FALSE(worker->Paused());
    EXPECT_TRUE(StepUntil([&] { return worker->ResourcesCount() == 10; }));

    // After Cleanup the pause is set by hand and the ledger then changes the same entity. No
    // upgrade is running by then, so a watch that was still active could clear the pause; it has
    // to stay set.
    worker->Cleanup();
    worker->Pause(true);
    Await(_ledger->SetEntityLevelAsync("timed", 3));
    EXPECT_TRUE(worker->Paused()) << "the watch ended with Cleanup";
}

}  // namespace
}  // namespace FrameworkTests

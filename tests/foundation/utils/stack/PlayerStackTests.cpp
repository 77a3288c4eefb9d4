/*
 * Checks how items travel from a source onto a carried stack and on into a sink, through direct
 * calls and through physics triggers. Collect moves a source's newest item onto the stack at once,
 * while Drop hands over one item immediately and leaves a routine that goes on as the clock is
 * stepped. The handler tells that routine whether the player is still in drop range. Callbacks
 * write into one shared list, which shows their order. MakePlayer has to run before the handler or
 * the carry point is used.
 */
#include "foundation/events_and_popups/tasks/DefaultObjectRepository.h"
#include "foundation/utils/stack/CollisionHandler.h"
#include "foundation/utils/stack/ICollectable.h"
#include "foundation/utils/stack/PlayerStackBase.h"
#include "foundation/utils/stack/PlayerStackExample.h"
#include "foundation/utils/stack/StackReplacer.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/foundation/utils/stack/StackFixtures.h"
#include "tests/support/EngineFixture.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace PlayerStackTests {
namespace {

using Engine::GameObject;
using Engine::Transform;
using QuorVella::DefaultObjectRepository;
using QuorVella::Scripts::StackSystem::ICollectable;
using QuorVella::Scripts::StackSystem::IItemGiveAble;
using QuorVella::Scripts::StackSystem::IItemTakeAble;
using QuorVella::Scripts::StackSystem::PlayerStackBase;
using QuorVella::Scripts::StackSystem::PlayerStackExample;
using QuorVella::Scripts::StackSystem::StackReplacer;
using StackFixtures::Kind;
using StackFixtures::MakeSlots;
using StackFixtures::TestHandler;
using StackFixtures::TestItem;
using StackFixtures::TestSink;
using StackFixtures::TestSource;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A stack that adds its own handler and records what the handler hands it.
class RecordingStack final : public PlayerStackBase<TestHandler> {
public:
    void Collect(const std::any& giveAble) override {
        // The cast asks for exactly std::string; a payload of another type, even a string literal,
        // throws std::bad_any_cast.
        collected.push_back(std::any_cast<std::string>(giveAble));
    }
    void Drop(const std::any& takeAble) override { dropped.push_back(std::any_cast<std::string>(takeAble)); }

    std::vector<std::string> collected;
    std::vector<std::string> dropped;
};

// MakePlayer fills carry and handler and wires the stack into the events list, so two players in
// one test would share all three.
class PlayerStackTest : public TestSupport::EngineFixture {
protected:
    // The example stack on a player, with the concrete handler it needs already on the object.
    PlayerStackExample* MakePlayer() {
        GameObject* const player = GameObject::Create("Player");
        carry = GameObject::Create("Carry", player->transform())->transform();
        // The player stays inactive while it is put together, so the stack wakes with its handler
        // and parentObj in place. On an active object the handler check already runs inside
        // AddComponent, as the test with the bare object shows.
        player->SetActive(false);
        handler = player->AddComponent<TestHandler>();
        PlayerStackExample* const stack = player->AddComponent<PlayerStackExample>();
        stack->parentObj = carry;
        stack->SetMaxStackCount(10);
        player->SetActive(true);
        // The callbacks capture the fixture and write into its list, so it must outlive the
        // events. An entry reads like "collect-begin First".
        stack->OnCollectBegin.Subscribe(
            [this](ICollectable* item) { events.push_back("collect-begin " + Name(item)); });
        stack->OnCollectEnd.Subscribe(
            [this](ICollectable* item) { events.push_back("collect-end " + Name(item)); });
        stack->OnDropBegin.Subscribe(
            [this](ICollectable* item) { events.push_back("drop-begin " + Name(item)); });
        stack->OnDropEnd.Subscribe(
            [this](ICollectable* item) { events.push_back("drop-end " + Name(item)); });
        return stack;
    }

    TestItem* MakeItem(const std::string& name, int kind, float distance = 0.5f) {
        auto* const item = GameObject::Create(name)->AddComponent<TestItem>();
        item->type = Kind(kind);
        item->distance = distance;
        return item;
    }

    // A source whose repository holds the items, the last one newest.
    TestSource* MakeSource(const std::vector<TestItem*>& items) {
        auto* const source = GameObject::Create("Source")->AddComponent<TestSource>();
        source->repo = std::make_shared<DefaultObjectRepository>(MakeSlots("SourceSlot", 5));
        for (TestItem* const item : items) {
            source->repo->Add(item->gameObject());
        }
        return source;
    }

    TestSink* MakeSink(const std::vector<int>& kinds) {
        auto* const sink = GameObject::Create("Sink")->AddComponent<TestSink>();
        for (const int kind : kinds) {
            sink->takes.insert(Kind(kind));
            // The kind goes into both takes and repos because the sink answers the two questions
            // separately; a test can withdraw the first and keep the second.
            sink->repos[Kind(kind)] = std::make_shared<DefaultObjectRepository>(MakeSlots("SinkSlot", 5));
        }
        return sink;
    }

    // Collects every item of a fresh source, first to last.
    void CollectAll(PlayerStackExample* stack, const std::vector<TestItem*>& items) {
        // A source gives out its newest object first, so the list is loaded backwards: {A, B, C}
        // is added as C, B, A, and A is collected first and lies at the bottom.
        std::vector<TestItem*> reversed(items.rbegin(), items.rend());
        TestSource* const      source = MakeSource(reversed);
        for (size_t i = 0; i < items.size(); ++i) {
            // std::any remembers the exact type it was given. Without the cast it would hold a
            // TestSource*, which a cast to IItemGiveAble* does not match.
            stack->Collect(std::any(static_cast<IItemGiveAble*>(source)));
        }
    }

    // Cross-casts from the interface to the component side of the same object, so the item must be
    // non-null and also an Engine::Component.
    static std::string Name(const ICollectable* item) {
        return dynamic_cast<const Engine::Component*>(item)->gameObject()->name();
    }
    static std::vector<std::string> Names(const std::vector<ICollectable*>& items) {
        std::vector<std::string> names;
        for (const ICollectable* item : items) {
            names.push_back(Name(item));
        }
        return names;
    }
    // Keeps the order of GetAll, oldest first: Top dropped before Bottom is listed as Top, Bottom.
    static std::vector<std::string> Names(DefaultObjectRepository& repo) {
        std::vector<std::string> names;
        for (const Engine::Ref<GameObject>& object : repo.GetAll()) {
            names.push_back(object->name());
        }
        return names;
    }
    // Steps frames of 10 ms until the engine's clock has advanced by `ms`.
    static void StepMs(int ms) {
        // The end time is fixed once and compared with the clock, so rounding in 0.01f may cost an
        // extra frame but cannot end the wait early.
        const int64_t target = Engine::Scheduler::Main().NowMs() + ms;
        while (Engine::Scheduler::Main().NowMs() < target) {
            Engine::Runtime::Step(0.01f);
        }
    }

    Transform*               carry = nullptr;
    TestHandler*             handler = nullptr;
    std::vector<std::string> events;
};

TEST_F(PlayerStackTest, StackReplacerLaysItemsOutBottomUp) {
    TestItem* const a = MakeItem("A", 0, 0.5f);
    TestItem* const b = MakeItem("B", 0, 0.5f);
    TestItem* const c = MakeItem("C", 0, 0.5f);
    // A wrong position on one item and a wrong height on another show that Apply overwrites both
    // values and does not build on old ones.
    a->transform()->set_localPosition({3, 3, 3});
    b->targetY = 7;
    // The running height starts at 0 and grows by each item's distance: A at 0, B at 0.5, C at
    // 1.0.
    StackReplacer::Apply({a, b, c});
    EXPECT_EQ(a->transform()->localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(b->transform()->localPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(c->transform()->localPosition(), glm::vec3(0, 1.0f, 0));
    EXPECT_FLOAT_EQ(a->targetY, 0.0f);
    EXPECT_FLOAT_EQ(b->targetY, 0.5f);
    EXPECT_FLOAT_EQ(c->targetY, 1.0f);

    // Each height adds the height of the item below it.
    TestItem* const tall = MakeItem("Tall", 0, 2.0f);
    // A now rests on an item 2.0 high, and its own 0.5 counts for B: 2.0 + 0.5 = 2.5.
    StackReplacer::Apply({tall, a, b});
    EXPECT_FLOAT_EQ(a->targetY, 2.0f);
    EXPECT_FLOAT_EQ(b->targetY, 2.5f);
}

TEST_F(PlayerStackTest, CollectTakesTheNewestObjectOfTheSourceOntoTheTop) {
    PlayerStackExample* const stack = MakePlayer();
    TestItem* const           first = MakeItem("First", 0, 0.5f);
    TestItem* const           second = MakeItem("Second", 0, 0.75f);
    // First is added last, so it is the newest and has to come out before Second.
    TestSource* const         source = MakeSource({second, first});
    EXPECT_FLOAT_EQ(stack->DistanceBetweenObjects(), 0.0f);

    stack->Collect(std::any(static_cast<IItemGiveAble*>(source)));
    EXPECT_FLOAT_EQ(first->targetY, 0.0f);
    EXPECT_FLOAT_EQ(stack->DistanceBetweenObjects(), 0.5f);
    stack->Collect(std::any(static_cast<IItemGiveAble*>(source)));
    EXPECT_FLOAT_EQ(second->targetY, 0.5f);  // the first item's TargetY plus its DistanceValue

    EXPECT_THAT(Names(stack->CollectedObjects()), ElementsAre("First", "Second"));
    EXPECT_FALSE(source->repo->HasItem());
    EXPECT_THAT(first->collectedInto, ElementsAre(carry));
    // One item's begin and end are both raised before the next item starts, with no frame stepped,
    // because the item returns a finished task.
    EXPECT_THAT(events, ElementsAre("collect-begin First", "collect-end First", "collect-begin Second",
                                    "collect-end Second"));
    EXPECT_TRUE(stack->HasObject());
}

TEST_F(PlayerStackTest, CollectIgnoresAnythingButASourceAndNeverChecksTheCapacity) {
    PlayerStackExample* const stack = MakePlayer();
    // A wrong type and an empty any are both passed over silently, whereas Drop throws for the
    // same payloads.
    stack->Collect(std::any(std::string("not a source")));
    stack->Collect(std::any());
    EXPECT_FALSE(stack->HasObject());

    // With a limit of 1, two items still go in. A caller that wants the limit kept has to ask
    // CanCollect before calling Collect.
    stack->SetMaxStackCount(1);
    CollectAll(stack, {MakeItem("A", 0), MakeItem("B", 0)});
    EXPECT_EQ(stack->CollectedObjects().size(), 2u);
    EXPECT_FALSE(stack->CanCollect());
}

TEST_F(PlayerStackTest, CollectFromAnEmptySourceOrOfANonItemFailsAndChangesNothing) {
    PlayerStackExample* const stack = MakePlayer();
    TestSource* const         empty = MakeSource({});
    EXPECT_THROW(stack->Collect(std::any(static_cast<IItemGiveAble*>(empty))),
                 Engine::IndexOutOfRangeException);

    TestSource* const source = MakeSource({});
    source->repo->Add(GameObject::Create("Rock"));
    // A try block replaces EXPECT_THROW because the message has to name the offending object. FAIL
    // is reached when nothing was thrown.
    try {
        stack->Collect(std::any(static_cast<IItemGiveAble*>(source)));
        FAIL() << "an object without ICollectable was collected";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Rock"));
    }
    EXPECT_THAT(Names(*source->repo), ElementsAre("Rock"));  // put back, not lost
    EXPECT_FALSE(stack->HasObject());
    // Neither begin nor end was raised, so the object is checked before listeners hear of it.
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PlayerStackTest, DropSkipsWhatTheSinkRefusesAndPollsEvery50MsWhileInRange) {
    PlayerStackExample* const stack = MakePlayer();
    TestItem* const           bottom = MakeItem("Bottom", 1);
    TestItem* const           middle = MakeItem("Middle", 2);
    TestItem* const           top = MakeItem("Top", 1);
    CollectAll(stack, {bottom, middle, top});
    events.clear();
    // Both kinds get a repository, then kind 2 is withdrawn from takes. The refusal thus comes
    // from CheckRepo, and the repository is ready when the kind is accepted again below.
    TestSink* const sink = MakeSink({1, 2});
    sink->takes.erase(Kind(2));
    handler->set_IsPlayerInDropRange(true);

    stack->Drop(std::any(static_cast<IItemTakeAble*>(sink)));
    // The first step runs at once, with the topmost item the sink takes.
    EXPECT_THAT(Names(stack->CollectedObjects()), ElementsAre("Bottom", "Middle"));
    EXPECT_TRUE(stack->IsDropping());
    // The payload is a null Transform*, stored as that type; a plain nullptr in the any would make
    // the item's cast throw.
    EXPECT_THAT(top->droppedInto, ElementsAre(nullptr));
    EXPECT_EQ(top->transform()->parent(), nullptr);  // detached to the top level of the scene

    StepMs(50);
    // Middle is refused, so Bottom goes; Middle is laid out again at the bottom.
    EXPECT_THAT(Names(stack->CollectedObjects()), ElementsAre("Middle"));
    EXPECT_EQ(middle->transform()->localPosition(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(middle->targetY, 0.0f);
    EXPECT_THAT(Names(*sink->repos[Kind(1)]), ElementsAre("Top", "Bottom"));

    StepMs(200);  // nothing matches, but the routine keeps polling
    EXPECT_TRUE(stack->IsDropRoutineRunning());
    EXPECT_FALSE(stack->IsDropping());
    // No new Drop call is needed, since the running routine asks the sink again when it polls.
    sink->takes.insert(Kind(2));
    StepMs(50);
    EXPECT_FALSE(stack->HasObject());
    EXPECT_THAT(Names(*sink->repos[Kind(2)]), ElementsAre("Middle"));
    StepMs(50);
    EXPECT_FALSE(stack->IsDropRoutineRunning());  // an empty stack ends it
    EXPECT_THAT(events, ElementsAre("drop-begin Top", "drop-end Top", "drop-begin Bottom", "drop-end Bottom",
                                    "drop-begin Middle", "drop-end Middle"));
}

TEST_F(PlayerStackTest, LeavingTheDropRangeEndsTheDropRoutine) {
    PlayerStackExample* const stack = MakePlayer();
    CollectAll(stack, {MakeItem("A", 1), MakeItem("B", 1), MakeItem("C", 1)});
    TestSink* const sink = MakeSink({1});
    handler->set_IsPlayerInDropRange(true);
    // C leaves inside this call, before the range is switched off; later polls see the player
    // outside, so A and B stay.
    stack->Drop(std::any(static_cast<IItemTakeAble*>(sink)));
    handler->set_IsPlayerInDropRange(false);
    StepMs(200);
    EXPECT_THAT(Names(stack->CollectedObjects()), ElementsAre("A", "B"));
    EXPECT_FALSE(stack->IsDropRoutineRunning());

    // Out of range from the start: nothing is dropped at all.
    stack->Drop(std::any(static_cast<IItemTakeAble*>(sink)));
    EXPECT_EQ(stack->CollectedObjects().size(), 2u);
}

TEST_F(PlayerStackTest, ASecondDropWhileOneRunsRetargetsItInsteadOfDoublingIt) {
    PlayerStackExample* const stack = MakePlayer();
    CollectAll(stack, {MakeItem("A", 1), MakeItem("B", 1), MakeItem("C", 1), MakeItem("D", 1)});
    TestSink* const first = MakeSink({1});
    TestSink* const second = MakeSink({1});
    handler->set_IsPlayerInDropRange(true);
    stack->Drop(std::any(static_cast<IItemTakeAble*>(first)));
    // D has already gone to the first sink; this call changes the target, and C goes to the second
    // sink at the next poll. If it also dropped an item at once, fewer than three would be left
    // here.
    stack->Drop(std::any(static_cast<IItemTakeAble*>(second)));
    EXPECT_TRUE(stack->IsDropRoutineRunning());
    EXPECT_EQ(stack->CollectedObjects().size(), 3u);  // still one item per step

    StepMs(50);
    EXPECT_EQ(stack->CollectedObjects().size(), 2u);
    EXPECT_THAT(Names(*first->repos[Kind(1)]), ElementsAre("D"));
    EXPECT_THAT(Names(*second->repos[Kind(1)]), ElementsAre("C"));
}

TEST_F(PlayerStackTest, DropNeedsASink) {
    PlayerStackExample* const stack = MakePlayer();
    EXPECT_THROW(stack->Drop(std::any(std::string("nowhere"))), Engine::ArgumentException);
    EXPECT_THROW(stack->Drop(std::any()), Engine::ArgumentException);
    EXPECT_FALSE(stack->IsDropRoutineRunning());
}

TEST_F(PlayerStackTest, DestroyingTheStackEndsARunningDropRoutine) {
    PlayerStackExample* const stack = MakePlayer();
    // The sink refuses B and the player stays in range, so neither an empty stack nor leaving the
    // range can end the routine. Destroying the stack has to do it.
    CollectAll(stack, {MakeItem("A", 1), MakeItem("B", 2)});
    TestSink* const sink = MakeSink({1});
    handler->set_IsPlayerInDropRange(true);
    stack->Drop(std::any(static_cast<IItemTakeAble*>(sink)));
    Engine::DestroyImmediate(stack->gameObject());
    StepMs(200);
    EXPECT_THAT(Names(*sink->repos[Kind(1)]), ElementsAre("A"));
}

TEST_F(PlayerStackTest, TheExampleNeedsAConcreteHandlerOnItsObject) {
    // The capture has to exist before AddComponent, which logs the complaint while it runs.
    Engine::LogCapture capture;
    GameObject* const  player = GameObject::Create("Bare");
    player->AddComponent<PlayerStackExample>();
    EXPECT_TRUE(capture.Contains("needs a concrete collision handler"));
}

TEST_F(PlayerStackTest, TheStackAddsItsHandlerAndAnswersItsTriggerEvents) {
    // The player: a kinematic body with a trigger box; the stack adds its handler itself.
    GameObject* const player = GameObject::Create("Player");
    player->AddComponent<Engine::Rigidbody>()->set_isKinematic(true);
    auto* const box = player->AddComponent<Engine::BoxCollider>();
    // The box reaches 0.5 from its centre and the sphere has radius 0.25, so they overlap at the
    // origin and are far apart at x = 10.
    box->set_size({1, 1, 1});
    box->set_isTrigger(true);
    RecordingStack* const stack = player->AddComponent<RecordingStack>();
    TestHandler* const    added = stack->collisionHandler();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject(), player);

    GameObject* const area = GameObject::Create("Area");
    area->AddComponent<Engine::SphereCollider>()->set_radius(0.25f);
    area->transform()->set_position({10, 0, 0});
    added->collectAnswer = true;
    added->collectPayload = std::string("source");
    added->dropAnswer = true;
    added->dropPayload = std::string("sink");

    // One step with the area outside gives physics a state without contact, so that the move to
    // the origin counts as an entry.
    Engine::Runtime::Step(0.02f);
    area->transform()->set_position({0, 0, 0});
    Engine::Runtime::Step(0.02f);
    EXPECT_THAT(stack->collected, ElementsAre("source"));
    // dropAnswer is true as well, yet nothing is dropped: entering asks the collect query, and
    // leaving, below, asks the drop query.
    EXPECT_THAT(stack->dropped, IsEmpty());

    area->transform()->set_position({10, 0, 0});
    Engine::Runtime::Step(0.02f);
    EXPECT_THAT(stack->dropped, ElementsAre("sink"));

    // A query answering false raises nothing.
    added->collectAnswer = false;
    area->transform()->set_position({0, 0, 0});
    Engine::Runtime::Step(0.02f);
    // Two entries, two queries: the second was asked too, but its false answer kept the payload
    // from reaching Collect.
    EXPECT_EQ(added->collectQueries, 2);
    EXPECT_THAT(stack->collected, ElementsAre("source"));
}

}  // namespace
}  // namespace PlayerStackTests

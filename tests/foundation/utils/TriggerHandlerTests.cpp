/*
 * Moves tagged colliders in and out of a trigger box and records which enter and exit signals
 * TriggerHandler raises. Moving a collider raises nothing by itself; the signals come while the
 * engine steps, so each move is followed by FixedSteps before the events are checked. The later
 * tests cover how SetCollider finds the collider it switches, including when that collider was
 * added late, replaced or is absent.
 */
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace TriggerHandlerTests {
namespace {

using Engine::Collider;
using Engine::GameObject;
using QuorVella::Scripts::Areas::TriggerHandler;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerHandlerTest : public TestSupport::EngineFixture {
protected:
    // A trigger box of size 2 at the origin carrying the handler, which records what it raises
    // as "Enter(<object>)" / "Exit(<object>)".
    TriggerHandler* MakeArea() {
        GameObject* const object = GameObject::Create("PayArea");
        auto* const       collider = object->AddComponent<Engine::BoxCollider>();
        // Size 2 around the origin covers -1 to 1 on each axis, so a walker at x = 0 or 0.5 is
        // inside and one at x = 10 is well clear.
        collider->set_size({2, 2, 2});
        collider->set_isTrigger(true);
        // Added after the collider, because the handler looks for one when it is created and would
        // otherwise start without it.
        auto* const handler = object->AddComponent<TriggerHandler>();
        Record(handler);
        return handler;
    }

    // Subscribes before a test adds its own listeners, so the recorded entry comes first in the
    // list.
    void Record(TriggerHandler* handler) {
        handler->OnEnter.Subscribe(
            [this](Collider* other) { events.push_back("Enter(" + Name(other) + ")"); });
        handler->OnExit.Subscribe([this](Collider* other) { events.push_back("Exit(" + Name(other) + ")"); });
    }

    // A kinematic body with a small solid sphere, well outside the area.
    static Collider* MakeWalker(const std::string& name, const std::string& tag) {
        GameObject* const object = GameObject::Create(name);
        object->set_tag(tag);
        object->transform()->set_position({10, 0, 0});
        // A kinematic body is not moved by gravity or collisions, so the walker stays where MoveTo
        // puts it.
        object->AddComponent<Engine::Rigidbody>()->set_isKinematic(true);
        auto* const collider = object->AddComponent<Engine::SphereCollider>();
        collider->set_radius(0.25f);
        return collider;
    }

    // Keeps y and z at 0, so x alone decides whether the walker is inside the box.
    static void MoveTo(Collider* walker, float x) { walker->transform()->set_position({x, 0, 0}); }
    static void FixedSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            Engine::Runtime::Step(0.02f);
        }
    }
    static std::string Name(const Collider* collider) { return collider->gameObject()->name(); }

    // Written by the subscribed lambdas through this, in the order the signals arrive.
    std::vector<std::string> events;
};

TEST_F(TriggerHandlerTest, RaisesEnterOnceAndExitOnceForThePlayer) {
    MakeArea();
    Collider* const player = MakeWalker("Hero", "Player");
    // Stepping while the walker is outside shows that creating the objects raises no signal of its
    // own.
    FixedSteps(2);
    EXPECT_THAT(events, IsEmpty());

    MoveTo(player, 0);
    FixedSteps(1);
    EXPECT_THAT(events, ElementsAre("Enter(Hero)"));
    FixedSteps(5);  // staying inside raises nothing more
    EXPECT_THAT(events, ElementsAre("Enter(Hero)"));

    MoveTo(player, 10);
    FixedSteps(3);
    EXPECT_THAT(events, ElementsAre("Enter(Hero)", "Exit(Hero)"));
}

TEST_F(TriggerHandlerTest, PassesThePlayersColliderToSubscribersInOrder) {
    TriggerHandler* const  handler = MakeArea();
    Collider* const        player = MakeWalker("Hero", "Player");
    std::vector<Collider*> received;
    handler->OnEnter.Subscribe([&received](Collider* other) { received.push_back(other); });
    handler->OnEnter.Subscribe([this](Collider*) { events.push_back("second"); });

    MoveTo(player, 0);
    FixedSteps(1);
    // Compares pointers: subscribers get the collider that entered, not the area's own.
    EXPECT_THAT(received, ElementsAre(player));
    // The recorder from MakeArea subscribed first, so its entry precedes "second".
    EXPECT_THAT(events, ElementsAre("Enter(Hero)", "second"));
}

TEST_F(TriggerHandlerTest, IgnoresCollidersWithAnyOtherTag) {
    // "player" and "Player " differ from the right tag only in case and a trailing space, so the
    // comparison has to be exact.
    for (const char* tag : {"Untagged", "Customer", "player", "Player "}) {
        SCOPED_TRACE(tag);
        // Each tag starts from a reset engine and an empty list, so an unexpected event can be
        // pinned on the tag named in the trace.
        Engine::Runtime::Reset();
        events.clear();
        MakeArea();
        Collider* const walker = MakeWalker("Walker", tag);
        MoveTo(walker, 0);
        FixedSteps(3);
        MoveTo(walker, 10);
        FixedSteps(2);
        EXPECT_THAT(events, IsEmpty());
    }
}

TEST_F(TriggerHandlerTest, OnlyThePlayerIsReportedWhenOthersShareTheVolume) {
    MakeArea();
    Collider* const customer = MakeWalker("Customer", "Untagged");
    Collider* const player = MakeWalker("Hero", "Player");
    MoveTo(customer, 0);
    MoveTo(player, 0.5f);
    FixedSteps(2);
    // The customer leaves while the player is still inside. An exit raised for whichever collider
    // leaves would show up here.
    MoveTo(customer, 10);
    FixedSteps(1);
    MoveTo(player, 10);
    FixedSteps(1);
    EXPECT_THAT(events, ElementsAre("Enter(Hero)", "Exit(Hero)"));
}

TEST_F(TriggerHandlerTest, UnsubscribedOrAbsentSubscribersAreNotCalled) {
    // Built by hand because MakeArea subscribes to both signals, and this test needs them without
    // subscribers.
    GameObject* const object = GameObject::Create("PayArea");
    object->AddComponent<Engine::BoxCollider>()->set_isTrigger(true);
    auto* const     handler = object->AddComponent<TriggerHandler>();
    Collider* const player = MakeWalker("Hero", "Player");
    MoveTo(player, 0);
    FixedSteps(1);  // no subscriber at all: nothing to call, nothing fails

    int                       exits = 0;
    const Engine::SignalToken token = handler->OnExit.Subscribe([&exits](Collider*) { ++exits; });
    // Unsubscribe reports that the token was found; the exit that follows must then leave the
    // counter at 0.
    EXPECT_TRUE(handler->OnExit.Unsubscribe(token));
    MoveTo(player, 10);
    FixedSteps(1);
    EXPECT_EQ(exits, 0);
}

TEST_F(TriggerHandlerTest, SetColliderSwitchesTheVolume) {
    TriggerHandler* const handler = MakeArea();
    Collider* const       player = MakeWalker("Hero", "Player");
    handler->SetCollider(false);
    EXPECT_FALSE(handler->GetComponent<Collider>()->enabled());
    // The player moves in while the volume is off, and no signal is raised for it.
    MoveTo(player, 0);
    FixedSteps(2);
    EXPECT_THAT(events, IsEmpty());

    handler->SetCollider(true);
    EXPECT_TRUE(handler->GetComponent<Collider>()->enabled());
    // The player has not moved since, yet switching the volume on raises the enter signal at the
    // next step, so turning an area on can trigger it for someone already standing there.
    FixedSteps(1);
    EXPECT_THAT(events, ElementsAre("Enter(Hero)"));
}

TEST_F(TriggerHandlerTest, SetColliderLooksTheColliderUpAgainWhenItIsAbsent) {
    // Created before its collider, so the handler found none.
    GameObject* const object = GameObject::Create("PayArea");
    auto* const       handler = object->AddComponent<TriggerHandler>();
    EXPECT_EQ(handler->collider(), nullptr);
    auto* const first = object->AddComponent<Engine::SphereCollider>();
    // This call does the lookup that found nothing at creation, and the handler then keeps the
    // collider it found.
    handler->SetCollider(false);
    EXPECT_EQ(handler->collider(), first);
    EXPECT_FALSE(first->enabled());

    // Its collider destroyed and replaced.
    Engine::DestroyImmediate(first);
    auto* const second = object->AddComponent<Engine::BoxCollider>();
    // Disabled beforehand so that finding it enabled below proves SetCollider reached the
    // replacement.
    second->set_enabled(false);
    handler->SetCollider(true);
    EXPECT_EQ(handler->collider(), second);
    EXPECT_TRUE(second->enabled());
}

TEST_F(TriggerHandlerTest, SetColliderWithoutAnyColliderWarnsAndChangesNothing) {
    // Must exist before the call so that it captures the warning.
    Engine::LogCapture log;
    auto* const        handler = GameObject::Create("Bare")->AddComponent<TriggerHandler>();
    EXPECT_NO_THROW(handler->SetCollider(true));
    // The warning names the object, which lets a maintainer find the area that was set up without
    // a collider.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "TriggerHandler on Bare has no collider to switch"));
}

}  // namespace
}  // namespace TriggerHandlerTests

/*
 * Checks trigger callbacks, shape overlap and the motion of rigid bodies in scenes with known
 * results. Tests of callbacks put a logging component on their objects, run fixed steps inside
 * frames, and compare the shared event list with the exact sequence expected; as that list
 * outlives a step and a test, it is cleared wherever only what comes next matters. Tests of
 * geometry ask the physics world for its contact count instead, and tests of bodies read positions
 * and velocities. One test moves many colliders about and compares that count at each step with a
 * count over every pair.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/platform/engine/physics/TriggerPairs.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Shared by every TriggerLog, so the order of entries is the order of the callbacks across all
// objects, not only within one.
std::vector<std::string> g_events;

// Records the trigger callbacks its object receives as "<object>.<Kind>(<other object>)".
class TriggerLog : public Behaviour {
    ENGINE_COMPONENT("TestTriggerLog")
public:
    // Runs after the enter has been recorded, so the entry is kept even when the function destroys
    // an object or throws. Empty by default, which leaves the component a plain recorder.
    std::function<void(Collider*)> onEnter;

    void OnTriggerEnter(Collider* other) override {
        Record("Enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerStay(Collider* other) override { Record("Stay", other); }
    void OnTriggerExit(Collider* other) override { Record("Exit", other); }

private:
    void Record(const char* kind, Collider* other) {
        g_events.push_back(gameObject()->name() + "." + kind + "(" + other->gameObject()->name() + ")");
    }
};
ENGINE_REGISTER_COMPONENT(TriggerLog);

class TriggerTest : public TestSupport::EngineFixture {
protected:
    // The list is a global that lives as long as the test program, so entries of an earlier test
    // would otherwise show up in this one.
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
    }

    // A trigger sphere standing still at the origin.
    SphereCollider* MakeArea(const std::string& name = "Area", float radius = 1) {
        // No Rigidbody is added, so the area is static and can pair only with a collider that has
        // one.
        GameObject* object = GameObject::Create(name);
        auto*       collider = object->AddComponent<SphereCollider>();
        collider->set_radius(radius);
        collider->set_isTrigger(true);
        object->AddComponent<TriggerLog>();
        return collider;
    }

    // A kinematic body with a solid sphere, placed at x.
    SphereCollider* MakeMover(const std::string& name, float x) {
        GameObject* object = GameObject::Create(name);
        object->transform()->set_position({x, 0, 0});
        auto* body = object->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        auto* collider = object->AddComponent<SphereCollider>();
        collider->set_radius(0.5f);
        object->AddComponent<TriggerLog>();
        return collider;
    }

    // One frame holding exactly one fixed step.
    static void FixedStep() { Runtime::Step(0.02f); }
};

// Each change is reported once: the step that finds the overlap sends the enter without a stay,
// and of the two steps after the parting only the first sends an exit.
TEST_F(TriggerTest, EnterThenStayEachStepThenExitWhenApart) {
    MakeArea();
    SphereCollider* mover = MakeMover("Player", 5);
    FixedStep();
    EXPECT_THAT(g_events, IsEmpty());

    mover->transform()->set_position({1.4f, 0, 0});  // 1 + 0.5 reaches 1.5: touching
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Player.Enter(Area)"));
    g_events.clear();

    FixedStep();
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Stay(Player)", "Player.Stay(Area)", "Area.Stay(Player)",
                                      "Player.Stay(Area)"));
    g_events.clear();

    mover->transform()->set_position({1.6f, 0, 0});
    FixedStep();
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Exit(Player)", "Player.Exit(Area)"));
}

// Time left over from a frame is carried on: 0.01 s is too short for a step of 0.02 s, the second
// frame completes it, and a frame of 0.04 s runs two steps, each with one stay for either side, 2
// x 2 = 4 events.
TEST_F(TriggerTest, FramesWithoutAFixedStepReportNothingAndLongFramesReportEachStep) {
    MakeArea();
    MakeMover("Player", 0);
    Runtime::Step(0.01f);
    EXPECT_THAT(g_events, IsEmpty());
    Runtime::Step(0.01f);  // the accumulated 0.02 s make the first step
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Player.Enter(Area)"));
    g_events.clear();
    Runtime::Step(0.04f);
    EXPECT_EQ(g_events.size(), 4u);  // two steps of stay
}

// Both spheres stand at the origin and overlap fully, so only the trigger flags and the bodies
// decide. A pair needs at least one of each, and it does not matter which of the two sides brings
// them.
TEST_F(TriggerTest, PairsNeedATriggerAndABody) {
    struct Case {
        const char* name;
        bool        firstTrigger;
        bool        secondTrigger;
        bool        firstBody;
        bool        secondBody;
        bool        reported;
    };
    const Case cases[] = {
        {"trigger and body", true, false, false, true, true},
        {"trigger with its own body", true, false, true, false, true},
        {"two triggers, one body", true, true, false, true, true},
        {"two triggers, no body", true, true, false, false, false},
        {"two solids with bodies", false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ResetGlobals();
        g_events.clear();
        for (int i = 0; i < 2; ++i) {
            GameObject* object = GameObject::Create(i == 0 ? "A" : "B");
            if (i == 0 ? c.firstBody : c.secondBody) {
                object->AddComponent<Rigidbody>()->set_isKinematic(true);
            }
            object->AddComponent<SphereCollider>()->set_isTrigger(i == 0 ? c.firstTrigger : c.secondTrigger);
            object->AddComponent<TriggerLog>();
        }
        FixedStep();
        EXPECT_EQ(!g_events.empty(), c.reported);
    }
}

// The area hears of the contact once, by the collider's own object, while the other side hears it
// twice: on the collider's object and then on the object that carries the body. The area's entry
// therefore names Feet as its partner, not Player.
TEST_F(TriggerTest, ColliderOnAChildAlsoReportsToTheBodysObject) {
    MakeArea();
    GameObject* player = GameObject::Create("Player");
    player->transform()->set_position({0, 0, 5});
    player->AddComponent<Rigidbody>()->set_isKinematic(true);
    player->AddComponent<TriggerLog>();
    GameObject* feet = GameObject::Create("Feet", player->transform());
    feet->AddComponent<SphereCollider>();
    feet->AddComponent<TriggerLog>();

    player->transform()->set_position({0, 0, 0});
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Feet)", "Feet.Enter(Area)", "Player.Enter(Area)"));
}

// Switching the area off sends nothing by itself; the next step finds the pair gone and tells both
// sides, the switched-off one included. Switched on again, the area starts over with an enter.
TEST_F(TriggerTest, DisablingOrDeactivatingExitsBothSidesOnTheNextStep) {
    for (const bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "deactivated" : "disabled");
        TestSupport::ResetGlobals();
        g_events.clear();
        SphereCollider* area = MakeArea();
        MakeMover("Player", 0);
        FixedStep();
        g_events.clear();

        if (deactivate) {
            area->gameObject()->SetActive(false);
        } else {
            area->set_enabled(false);
        }
        EXPECT_THAT(g_events, IsEmpty());
        FixedStep();
        EXPECT_THAT(g_events, ElementsAre("Area.Exit(Player)", "Player.Exit(Area)"));
        g_events.clear();

        if (deactivate) {
            area->gameObject()->SetActive(true);
        } else {
            area->set_enabled(true);
        }
        FixedStep();
        EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Player.Enter(Area)"));
    }
}

// Contacts are compared from step to step, so a collider that is off and on again before the next
// step looks unchanged and the pair goes on with a stay.
TEST_F(TriggerTest, DisabledAndEnabledAgainBetweenStepsKeepsStaying) {
    SphereCollider* area = MakeArea();
    MakeMover("Player", 0);
    FixedStep();
    g_events.clear();
    area->set_enabled(false);
    area->set_enabled(true);
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Stay(Player)", "Player.Stay(Area)"));
}

// Destroy waits for the end of the frame, so the step in that frame still reports a stay. The exit
// follows within the same call and goes to the area alone, since the player's object is on its way
// out; the next step then has nothing to report.
TEST_F(TriggerTest, DestroyedColliderSendsExitOnlyToItsPartner) {
    SphereCollider* area = MakeArea();
    SphereCollider* player = MakeMover("Player", 0);
    FixedStep();
    g_events.clear();

    Destroy(player->gameObject());
    FixedStep();  // destroyed at the end of this frame, after its last stay
    EXPECT_THAT(g_events, ElementsAre("Area.Stay(Player)", "Player.Stay(Area)", "Area.Exit(Player)"));
    g_events.clear();
    FixedStep();
    EXPECT_THAT(g_events, IsEmpty());
    EXPECT_EQ(detail::PhysicsWorld::ContactCount(), 0u);
    EXPECT_TRUE(area->IsAlive());
}

TEST_F(TriggerTest, ColliderDestroyedInsideACallbackEndsThePairSafely) {
    SphereCollider*           area = MakeArea();
    // Kept as a Ref because a raw pointer would dangle after the destruction, while the Ref can be
    // asked whether its object is still there.
    const Ref<SphereCollider> player(MakeMover("Player", 0));
    area->GetComponent<TriggerLog>()->onEnter = [](Collider* other) {
        DestroyImmediate(other->gameObject());
    };
    FixedStep();
    // The area hears the enter, then the exit as the player goes; the player's own side is never called.
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Area.Exit(Player)"));
    EXPECT_FALSE(player);
    g_events.clear();
    FixedStep();
    EXPECT_THAT(g_events, IsEmpty());
}

// The player jumps straight from one area into the other between two steps, so the exit and the
// enter fall into the same step. A handler that leaves one area and takes up the next can rely on
// hearing the exit first.
TEST_F(TriggerTest, ExitsComeBeforeEntersWithinAStep) {
    SphereCollider* first = MakeArea("First");
    SphereCollider* second = MakeArea("Second");
    second->transform()->set_position({10, 0, 0});
    SphereCollider* player = MakeMover("Player", 0);
    (void)first;
    FixedStep();
    g_events.clear();
    player->transform()->set_position({10, 0, 0});
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("First.Exit(Player)", "Player.Exit(First)", "Second.Enter(Player)",
                                      "Player.Enter(Second)"));
}

TEST_F(TriggerTest, ExceptionInACallbackIsLoggedAndTheOtherSideStillHears) {
    SphereCollider* area = MakeArea();
    MakeMover("Player", 0);
    // The entry is recorded before the throw, so the area's enter is in the list as well; the
    // exception ends up in the log with its message and the step goes on to the player's side.
    area->GetComponent<TriggerLog>()->onEnter = [](Collider*) { throw InvalidOperationException("boom"); };
    LogCapture capture;
    FixedStep();
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Player.Enter(Area)"));
}

// The unturned shapes reach 0.5 along x, so two of them meet at a distance of exactly 1.0, which
// counts as touching. The turned box's corner reaches 0.707: at 1.2 it comes to 0.493, within 0.5,
// and at 1.25 only to 0.543, out of reach.
TEST_F(TriggerTest, ShapesOverlapAsTheirGeometrySays) {
    // The second shape sits at x = distance from a unit sphere, box or capsule at the origin.
    enum Kind { Sphere, Box, Capsule, TurnedBox };
    struct Case {
        const char* name;
        Kind        first;
        Kind        second;
        float       distance;
        bool        touching;
    };
    const Case cases[] = {
        {"spheres touching", Sphere, Sphere, 1.0f, true},
        {"spheres apart", Sphere, Sphere, 1.01f, false},
        {"sphere on a box face", Sphere, Box, 1.0f, true},
        {"sphere off a box face", Sphere, Box, 1.01f, false},
        {"sphere by a turned box's corner", Sphere, TurnedBox, 1.2f, true},
        {"sphere beyond a turned box's corner", Sphere, TurnedBox, 1.25f, false},
        {"capsules side by side", Capsule, Capsule, 1.0f, true},
        {"capsules apart", Capsule, Capsule, 1.01f, false},
        {"capsule by a box", Capsule, Box, 1.0f, true},
        {"capsule off a box", Capsule, Box, 1.01f, false},
        {"boxes touching", Box, Box, 1.0f, true},
        {"boxes apart", Box, Box, 1.01f, false},
        {"box by a turned box's corner", Box, TurnedBox, 1.2f, true},
        {"box beyond a turned box's corner", Box, TurnedBox, 1.25f, false},
    };
    auto make = [](Kind kind, float x) -> Collider* {
        GameObject* object = GameObject::Create("shape");
        object->transform()->set_position({x, 0, 0});
        switch (kind) {
        case Sphere:
            return object->AddComponent<SphereCollider>();  // radius 0.5
        case Capsule:
            return object->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, upright
        case Box:
            return object->AddComponent<BoxCollider>();  // 1 x 1 x 1
        case TurnedBox: {
            // A corner points at the origin: its half diagonal (0.707) reaches x - 0.707.
            object->transform()->set_eulerAngles({0, 45, 0});
            return object->AddComponent<BoxCollider>();
        }
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ResetGlobals();
        Collider* first = make(c.first, 0);
        first->set_isTrigger(true);
        Collider* second = make(c.second, c.distance);
        second->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        FixedStep();
        EXPECT_EQ(detail::PhysicsWorld::ContactCount(), c.touching ? 1u : 0u);
    }
}

// The sphere stays a sphere under an uneven scale: (3, 1, 1) gives a radius of 1.5 along each
// axis, the largest factor winning. The centre offset is scaled as well, 1 x 3 = 3, and both show
// in bounds() before a step has run.
TEST_F(TriggerTest, ScaleAndCentreMoveTheShapes) {
    GameObject* object = GameObject::Create("Area");
    object->transform()->set_localScale({3, 1, 1});
    auto* area = object->AddComponent<SphereCollider>();  // radius 0.5 x 3 = 1.5
    area->set_isTrigger(true);
    area->set_center({1, 0, 0});  // at x = 3 in the world
    EXPECT_EQ(area->bounds().center, glm::vec3(3, 0, 0));
    EXPECT_EQ(area->bounds().extents, glm::vec3(1.5f));
    MakeMover("Player", 5);  // its sphere reaches 4.5: touching the area's 4.5
    FixedStep();
    EXPECT_EQ(detail::PhysicsWorld::ContactCount(), 1u);
}

// Adds nothing to the engine fixture and so does not clear the event list; its objects carry no
// TriggerLog that would write to it.
class BodyTest : public TestSupport::EngineFixture {};

// The position moves by the speed already updated in the same step, which gives 10 - 0.011772 =
// 9.988228. Moving by the old speed would give 10 - 0.02 x 0.1962 = 9.996076, well outside the
// tolerance.
TEST_F(BodyTest, GravityAcceleratesANonKinematicBodyEachFixedStep) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->set_position({0, 10, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    Runtime::Step(0.02f);
    Runtime::Step(0.02f);
    // Semi-implicit Euler: v1 = -0.1962, v2 = -0.3924; y = 10 - 0.02 (v1 + v2).
    EXPECT_NEAR(body->velocity().y, -0.3924f, 1e-5f);
    EXPECT_NEAR(ball->transform()->position().y, 10 - 0.02f * (0.1962f + 0.3924f), 1e-5f);
}

// Half a second in steps of 0.02 s makes 25 steps: 2 x 0.5 = 1 along x, and half of a half turn,
// 90 degrees, about y. Neither speed is damped on the way, or the results would fall short.
TEST_F(BodyTest, KinematicOrGravityFreeBodiesKeepTheirCourse) {
    GameObject* still = GameObject::Create("Still");
    auto*       kinematic = still->AddComponent<Rigidbody>();
    kinematic->set_isKinematic(true);
    GameObject* sliding = GameObject::Create("Sliding");
    auto*       drifting = sliding->AddComponent<Rigidbody>();
    drifting->set_useGravity(false);
    drifting->set_velocity({2, 0, 0});
    drifting->set_angularVelocity({0, Mathf::PI, 0});  // half a turn per second
    Runtime::Run(0.5f, 0.02f);
    EXPECT_EQ(still->transform()->position(), glm::vec3(0));
    EXPECT_NEAR(sliding->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(sliding->transform()->eulerAngles().y, 90.0f, 1e-2f);
}

// MovePosition leaves the transform alone when it is called, in contrast to setting the position
// there, which takes effect at once; the position still reads zero until the step carries the body
// to its target.
TEST_F(BodyTest, MovePositionPlacesAKinematicBodyInTheNextStep) {
    GameObject* platform = GameObject::Create("Platform");
    auto*       body = platform->AddComponent<Rigidbody>();
    body->set_isKinematic(true);
    body->MovePosition({1, 2, 3});
    EXPECT_EQ(platform->transform()->position(), glm::vec3(0));
    Runtime::Step(0.02f);
    EXPECT_EQ(platform->transform()->position(), glm::vec3(1, 2, 3));
}

TEST_F(BodyTest, AFallingBodyComesToRestOnASolidFloor) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({20, 1, 20});  // top face at y = 0
    GameObject* token = GameObject::Create("Token");
    token->transform()->set_position({0, 3, 0});
    auto* body = token->AddComponent<Rigidbody>();
    token->AddComponent<BoxCollider>()->set_size({0.5f, 0.2f, 0.5f});
    Runtime::Run(2.0f, 0.02f);
    EXPECT_NEAR(token->transform()->position().y, 0.1f, 1e-4f);
    // Each step gravity pulls it in a little and the floor takes that back.
    EXPECT_GE(body->velocity().y, -9.81f * 0.02f - 1e-5f);

    // A trigger floor does not hold anything up.
    floor->GetComponent<BoxCollider>()->set_isTrigger(true);
    Runtime::Run(0.2f, 0.02f);
    EXPECT_LT(token->transform()->position().y, 0.0f);
}

// Turning kinematic drops the velocity for good. With gravity off, only a velocity kept and
// brought back by the second switch could move the body in the last step.
TEST_F(BodyTest, BecomingKinematicStopsTheBody) {
    GameObject* token = GameObject::Create("Token");
    auto*       body = token->AddComponent<Rigidbody>();
    body->set_velocity({1, 2, 3});
    body->set_isKinematic(true);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    body->set_isKinematic(false);
    body->set_useGravity(false);
    Runtime::Step(0.02f);
    EXPECT_EQ(token->transform()->position(), glm::vec3(0));
}

// The solids a body rests on are the static colliders and the kinematic bodies of that step: a
// body that turns kinematic holds up what falls on it from the next step, and one that turns back
// lets it through (bodies do not push each other).
TEST_F(BodyTest, BodiesTurningKinematicHoldUpOthersFromTheNextStep) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({20, 1, 20});  // top face at y = 0
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->set_position({0, 1, 0});
    auto* crateBody = crate->AddComponent<Rigidbody>();
    // Without gravity the crate hangs at y = 1 while it is not kinematic, so the three drops find
    // it in the same place.
    crateBody->set_useGravity(false);
    crate->AddComponent<BoxCollider>()->set_size({2, 1, 2});  // top face at y = 1.5
    GameObject* token = GameObject::Create("Token");
    auto*       tokenBody = token->AddComponent<Rigidbody>();
    token->AddComponent<BoxCollider>()->set_size({0.5f, 0.2f, 0.5f});
    // Starts each drop afresh from y = 3 at rest, above the crate, and returns the height after 2
    // s: 0.1 on the floor, 1.5 + 0.1 = 1.6 on the crate.
    const auto dropToken = [&] {
        token->transform()->set_position({0, 3, 0});
        tokenBody->set_velocity(glm::vec3(0));
        Runtime::Run(2.0f, 0.02f);
        return token->transform()->position().y;
    };

    EXPECT_NEAR(dropToken(), 0.1f, 1e-4f);
    crateBody->set_isKinematic(true);
    EXPECT_NEAR(dropToken(), 1.6f, 1e-4f);
    crateBody->set_isKinematic(false);
    EXPECT_NEAR(dropToken(), 0.1f, 1e-4f);
    EXPECT_EQ(crate->transform()->position(), glm::vec3(0, 1, 0));
}

}  // namespace

namespace {

// The collider's body is looked up along its parents and has to follow each change at once, with
// no step in between: a body added above it, a new parent, a body destroyed, one on its own
// object.
TEST_F(TriggerTest, AttachedBodyIsFoundAgainWhenTheHierarchyChanges) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* child = GameObject::Create("Child", holder->transform());
    auto*       collider = child->AddComponent<SphereCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* body = holder->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    GameObject* other = GameObject::Create("Other");
    auto*       otherBody = other->AddComponent<Rigidbody>();
    child->transform()->SetParent(other->transform());
    EXPECT_EQ(collider->attachedRigidbody(), otherBody);
    other->SetActive(false);  // inactive, the body is still the collider's
    EXPECT_EQ(collider->attachedRigidbody(), otherBody);
    other->SetActive(true);
    DestroyImmediate(otherBody);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* own = child->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), own);
}

// The area has no body, yet each kind of change to it has to reach the next step: a moved parent,
// a move of its own, a new radius and a new trigger flag.
TEST_F(TriggerTest, StaticCollidersThatMoveOrChangeAreSeenInTheNextStep) {
    SphereCollider* area = MakeArea("Area", 0.5f);
    GameObject*     holder = GameObject::Create("Holder");
    area->transform()->SetParent(holder->transform());
    area->transform()->set_position({10, 0, 0});
    MakeMover("Player", 0);
    FixedStep();
    EXPECT_THAT(g_events, IsEmpty());
    // The local x stays 10, so the area lands at 10 - 9.5 = 0.5, nearer than the reach of 0.5 +
    // 0.5 = 1.
    holder->transform()->set_position({-9.5f, 0, 0});  // the parent carries the area onto the player
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Player.Enter(Area)"));
    g_events.clear();
    area->transform()->set_localPosition({13, 0, 0});  // 3.5 away: out of reach
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Exit(Player)", "Player.Exit(Area)"));
    g_events.clear();
    area->set_radius(3.0f);  // grows back over the player without moving
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Enter(Player)", "Player.Enter(Area)"));
    g_events.clear();
    area->set_isTrigger(false);  // two solids: no trigger pair any more
    FixedStep();
    EXPECT_THAT(g_events, ElementsAre("Area.Exit(Player)", "Player.Exit(Area)"));
}

// Many static colliders and bodies moving through and past each other: the contacts of every step
// are exactly the pairs that a test of all pairs finds.
TEST_F(TriggerTest, ContactsMatchATestOfEveryPairAsThingsMove) {
    Random::InitState(11);
    std::vector<Collider*>  all;
    std::vector<Transform*> moving;
    for (int i = 0; i < 120; ++i) {
        GameObject* object = GameObject::Create("Static" + std::to_string(i));
        object->transform()->set_position({Random::Range(0.0f, 30.0f), 0, Random::Range(0.0f, 6.0f)});
        Collider* collider = nullptr;
        if (i % 3 == 0) {
            auto* box = object->AddComponent<BoxCollider>();
            box->set_size({Random::Range(0.2f, 4.0f), 1, 1});
            collider = box;
        } else {
            auto* sphere = object->AddComponent<SphereCollider>();
            sphere->set_radius(Random::Range(0.1f, 1.5f));
            collider = sphere;
        }
        // Half of the static colliders are triggers; those pair with every body they touch, the
        // solid half only with the four capsules that are triggers.
        collider->set_isTrigger(i % 2 == 0);
        all.push_back(collider);
    }
    for (int i = 0; i < 12; ++i) {
        GameObject* object = GameObject::Create("Body" + std::to_string(i));
        object->transform()->set_position({Random::Range(0.0f, 30.0f), 0, Random::Range(0.0f, 6.0f)});
        object->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->set_isTrigger(i % 3 == 0);
        all.push_back(capsule);
        moving.push_back(object->transform());
    }
    for (int step = 0; step < 80; ++step) {
        for (size_t i = 0; i < moving.size(); ++i) {
            // Even bodies go right by 0.7 a step and odd ones left by 0.45, so they meet and pass
            // each other. Past 31 or below -1 a body reappears at the other end, which also tests
            // a jump across the whole field.
            const float speed = i % 2 == 0 ? 0.7f : -0.45f;
            glm::vec3   at = moving[i]->position() + glm::vec3(speed, 0, 0.1f * static_cast<float>(i % 3));
            at.x = at.x > 31 ? -1 : (at.x < -1 ? 31 : at.x);
            moving[i]->set_position(at);
        }
        // At steps 5, 15 and so on to 75 a static collider jumps onto the line z = 3. The step
        // doubles as an index below the 120 static ones, and being odd it picks a solid one; at
        // step 45, all[45] goes to x = 45 % 30 = 15.
        if (step % 10 == 5) {
            all[static_cast<size_t>(step)]->transform()->set_position({static_cast<float>(step % 30), 0, 3});
        }
        Physics::Simulate(0.02f);
        const size_t expected = PhysicsTests::TriggerPairsByEveryPair(all);
        ASSERT_EQ(detail::PhysicsWorld::ContactCount(), expected) << "step " << step;
    }
}

// Pairs of bodies are met from their trigger's side: a wide solid body reaching a trigger from far
// to its left, bodies that only touch, two triggers meeting (one pair, heard once by each side),
// and two solid bodies (never a pair).
TEST_F(TriggerTest, BodyPairsAreFoundFromEitherSideOfTheTrigger) {
    struct Case {
        const char* name;
        float       solidX;      // where the other body stands
        float       solidWidth;  // its box's width along x
        bool        otherIsTrigger;
        bool        selfIsTrigger;
        size_t      contacts;
    };
    // Self spans -0.5 to 0.5 in x. A width of 20 at -9 spans -19 to 1 and overlaps although its
    // centre is far away; at -10.6 it ends at -0.6, short by 0.1; at -0.95 a width of 1 ends at
    // -0.45, an overlap of 0.05.
    const Case cases[] = {
        {"wide solid from the left", -9.0f, 20.0f, false, true, 1},
        {"wide solid from the right", 10.4f, 20.0f, false, true, 1},
        {"wide solid just short", -10.6f, 20.0f, false, true, 0},
        {"overlapping a little", -0.95f, 1.0f, false, true, 1},
        {"two triggers", 0.3f, 1.0f, true, true, 1},
        {"two solids", 0.3f, 1.0f, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        GameObject* self = GameObject::Create("Self");
        self->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* selfBox = self->AddComponent<BoxCollider>();
        selfBox->set_isTrigger(c.selfIsTrigger);
        self->AddComponent<TriggerLog>();
        // Small bodies between them, so the two are not neighbours in x order.
        for (int i = 0; i < 5; ++i) {
            GameObject* filler = GameObject::Create("Filler");
            // At y = 5 and with a radius of 0.2 the fillers, at x = -8, -4, 0, 4 and 8, stay far
            // above the boxes, so they add bodies without adding contacts.
            filler->transform()->set_position({-8.0f + 4.0f * static_cast<float>(i), 5, 0});
            filler->AddComponent<Rigidbody>()->set_isKinematic(true);
            filler->AddComponent<SphereCollider>()->set_radius(0.2f);
        }
        GameObject* other = GameObject::Create("Other");
        other->transform()->set_position({c.solidX, 0, 0});
        other->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* otherBox = other->AddComponent<BoxCollider>();
        otherBox->set_size({c.solidWidth, 1, 1});
        otherBox->set_isTrigger(c.otherIsTrigger);
        other->AddComponent<TriggerLog>();
        FixedStep();
        EXPECT_EQ(detail::PhysicsWorld::ContactCount(), c.contacts);
        // A pair counts once whether it holds one trigger or two, and each side hears one enter.
        if (c.contacts == 1) {
            EXPECT_THAT(g_events, ElementsAre("Self.Enter(Other)", "Other.Enter(Self)"));
        } else {
            EXPECT_THAT(g_events, IsEmpty());
        }
        TestSupport::ResetGlobals();
    }
}

}  // namespace

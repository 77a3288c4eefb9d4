/*
 * Checks when physics bodies fall asleep, what wakes them, and that sleepers still take part in
 * trigger detection. The tests build small scenes of floors, box tokens and kinematic bodies,
 * advance them by fixed steps of 0.02 s, then read IsSleeping, positions and the world's count of
 * sleepers. A test of waking first runs enough steps for the body to land and settle, and asserts
 * the sleep before disturbing it. The last test compares the world's contact count at each step
 * with a count over every pair.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/platform/engine/physics/TriggerPairs.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Counts the trigger callbacks its object receives.
class ContactCounter : public Behaviour {
    ENGINE_COMPONENT("TestSleepContactCounter")
public:
    // The counts run from the object's creation and nothing here resets them, so a test that wants
    // the callbacks of a few steps saves the value first and compares the difference.
    int enters = 0;
    int stays = 0;
    int exits = 0;

    void OnTriggerEnter(Collider* /*other*/) override { ++enters; }
    void OnTriggerStay(Collider* /*other*/) override { ++stays; }
    void OnTriggerExit(Collider* /*other*/) override { ++exits; }
};
ENGINE_REGISTER_COMPONENT(ContactCounter);

// The floor has no Rigidbody, which makes it static, while a token has one and falls from the
// first step. Positions are centres, so a token 0.2 high rests 0.1 above whatever holds it.
class SleepTest : public TestSupport::EngineFixture {
protected:
    // A static floor whose top face is at y = 0.
    GameObject* MakeFloor(float width = 20) {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->set_size({width, 1, width});
        return floor;
    }
    // A token-sized body dropped from `at`.
    Rigidbody* MakeToken(const glm::vec3& at, const std::string& name = "Token") {
        GameObject* token = GameObject::Create(name);
        token->transform()->set_position(at);
        auto* body = token->AddComponent<Rigidbody>();
        token->AddComponent<BoxCollider>()->set_size({0.5f, 0.2f, 0.5f});
        return body;
    }
    // Simulate is called directly, with no frame around it, so the count is exactly the number of
    // physics steps and trigger callbacks arrive inside the call. Steps(60) covers 60 x 0.02 = 1.2
    // s.
    static void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Physics::Simulate(0.02f);
        }
    }
    static size_t Sleeping() { return detail::PhysicsWorld::SleepingCount(); }
};

// Falling 1.9 from y = 2 to the resting height takes about 0.62 s, or some 31 steps, so 60 steps
// leave about as many again for the body to settle and fall asleep.
TEST_F(SleepTest, ADroppedBodyLandsRestsAndFallsAsleepWhereItLanded) {
    MakeFloor();
    Rigidbody* token = MakeToken({1, 2, -1});
    Steps(60);
    ASSERT_TRUE(token->IsSleeping());
    EXPECT_NEAR(token->transform()->position().y, 0.1f, 1e-4f);
    EXPECT_EQ(token->velocity(), glm::vec3(0));
    const glm::vec3 rest = token->transform()->position();
    Steps(200);
    EXPECT_TRUE(token->IsSleeping());
    EXPECT_EQ(token->transform()->position(), rest);
    EXPECT_EQ(Sleeping(), 1u);

    // A body in flight never counts as resting, however slowly it passes its highest point (it
    // lands after some 24 steps).
    Rigidbody* thrown = MakeToken({5, 1, 5}, "Thrown");
    // With 0.5 upwards and 9.81 x 0.02 = 0.196 lost per step, the speed passes through zero near
    // step 3, a moment that a test of speed alone could take for rest. After 22 steps the body is
    // at about y = 0.23, still above its resting 0.1.
    thrown->set_velocity({0, 0.5f, 0});
    for (int i = 0; i < 22; ++i) {
        Steps(1);
        ASSERT_FALSE(thrown->IsSleeping()) << "step " << i;
    }
}

// Each way of waking a sleeping token, and what the token does once awake.
TEST_F(SleepTest, ASleeperWakesOnAForceAMoveOfItOrOfItsSupportOrWhenAsked) {
    struct Case {
        const char*                                        name;
        std::function<void(Rigidbody&, GameObject& floor)> wake;
        float                                              restingY;  // where it rests afterwards
    };
    const Case cases[] = {
        {"given a velocity",
         [](Rigidbody& token, GameObject&) {
             token.set_velocity({0, 2, 0});
         },
         0.1f},
        {"lifted by its transform",
         [](Rigidbody& token, GameObject&) {
             token.transform()->set_position({0, 3, 0});
         },
         0.1f},
        {"lifted through its body",
         [](Rigidbody& token, GameObject&) {
             token.set_position({0, 3, 0});
         },
         0.1f},
        {"moved with its parent",
         [](Rigidbody& token, GameObject&) {
             GameObject* holder = GameObject::Create("Holder");
             token.transform()->SetParent(holder->transform(), true);
             holder->transform()->set_position({0, 2, 0});
         },
         0.1f},
        {"its floor lowered",
         [](Rigidbody&, GameObject& floor) {
             // The top face goes down to -1.5 + 0.5 = -1, so the token comes to rest at -1 + 0.1 =
             // -0.9.
             floor.transform()->set_position({0, -1.5f, 0});
         },
         -0.9f},
        {"its floor gone", [](Rigidbody&, GameObject& floor) { floor.SetActive(false); }, -1e9f},
        {"its floor made a trigger",
         [](Rigidbody&, GameObject& floor) { floor.GetComponent<BoxCollider>()->set_isTrigger(true); },
         -1e9f},
        {"woken and given a push",
         [](Rigidbody& token, GameObject&) {
             token.WakeUp();
             token.transform()->Translate({0, 1, 0});
         },
         0.1f},
        {"gravity turned up",
         [](Rigidbody&, GameObject&) {
             Physics::set_gravity({0, -20, 0});
         },
         0.1f},
        {"turned kinematic and back",
         [](Rigidbody& token, GameObject&) {
             // The two calls cancel out as far as the flag goes, yet passing through kinematic has
             // to leave the body awake.
             token.set_isKinematic(true);
             token.set_isKinematic(false);
         },
         0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ResetGlobals();
        GameObject* floor = MakeFloor();
        Rigidbody*  token = MakeToken({0, 1, 0});
        Steps(80);
        ASSERT_TRUE(token->IsSleeping());
        c.wake(*token, *floor);
        // Checked after a single step, before the token has had time to settle and sleep again,
        // which would hide the waking.
        Steps(1);
        EXPECT_FALSE(token->IsSleeping());
        Steps(200);
        // A restingY of -1e9 marks a case with nothing left to land on: after 201 steps, about 4
        // s, free fall has covered some 80 units, far past the limit of -10.
        if (c.restingY < -1e8f) {
            EXPECT_LT(token->transform()->position().y, -10.0f) << "it falls through";
        } else {
            EXPECT_NEAR(token->transform()->position().y, c.restingY, 1e-3f);
            EXPECT_TRUE(token->IsSleeping()) << "it falls asleep again where it lands";
        }
        // Puts the usual gravity back after each case, since one of them changes this global value
        // and the falls of the next ones depend on it.
        Physics::set_gravity({0, -9.81f, 0});
    }
}

// A kinematic platform holds a sleeping token up while it stands still, and wakes it when it moves
// away from under it; a kinematic body passing beside it leaves it alone.
TEST_F(SleepTest, AKinematicSupportWakesWhatRestsOnItWhenItMoves) {
    GameObject* platform = GameObject::Create("Platform");
    platform->transform()->set_position({0, 1, 0});
    platform->AddComponent<Rigidbody>()->set_isKinematic(true);
    platform->AddComponent<BoxCollider>()->set_size({2, 1, 2});  // top face at y = 1.5
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->set_position({10, 1, 0});
    walker->AddComponent<Rigidbody>()->set_isKinematic(true);
    walker->AddComponent<SphereCollider>()->set_radius(0.5f);
    Rigidbody* token = MakeToken({0, 2, 0});
    Steps(80);
    ASSERT_TRUE(token->IsSleeping());
    EXPECT_NEAR(token->transform()->position().y, 1.6f, 1e-4f);

    // The walker passes at x = 10 while the token lies at x = 0, moving 0.1 in z per step up to z
    // = 2, so a solid is in motion at each step without coming near.
    for (int i = 0; i < 20; ++i) {
        walker->transform()->Translate({0, 0, 0.1f});
        Steps(1);
    }
    EXPECT_TRUE(token->IsSleeping()) << "a solid that moves far from it does not wake it";

    // At x = 5 the platform covers 4 to 6, clear of the token, which spans -0.25 to 0.25. There is
    // no floor in this scene, so the token falls from 1.6 to below zero in the steps that follow.
    platform->transform()->set_position({5, 1, 0});
    Steps(2);
    EXPECT_FALSE(token->IsSleeping());
    Steps(30);
    EXPECT_LT(token->transform()->position().y, 1.0f) << "it falls once its support has gone";
}

// Sleepers keep their place in trigger detection: a trigger moving over them enters, stays and
// exits as over awake bodies, and a sleeper lying in a static trigger keeps staying in it.
TEST_F(SleepTest, TriggersStillMeetSleepers) {
    MakeFloor();
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->set_position({-3, 0, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->set_isTrigger(true);
    zoneBox->set_size({2, 2, 2});
    auto*      zoneCounter = zone->AddComponent<ContactCounter>();
    Rigidbody* inZone = MakeToken({-3, 0.5f, 0}, "InZone");
    Rigidbody* outside = MakeToken({3, 0.5f, 0}, "Outside");
    Steps(80);
    ASSERT_TRUE(inZone->IsSleeping());
    ASSERT_TRUE(outside->IsSleeping());
    EXPECT_EQ(zoneCounter->enters, 1);
    const int staysBefore = zoneCounter->stays;
    Steps(10);
    EXPECT_EQ(zoneCounter->stays, staysBefore + 10) << "a sleeper in a static trigger stays each step";

    GameObject* magnet = GameObject::Create("Magnet");
    // The sphere's lowest point is 0.6 - 0.5 = 0.1: clear of the floor, which would count as a
    // contact for a trigger with a body, yet below the top of a resting token at 0.2.
    magnet->transform()->set_position({0, 0.6f, 0});
    magnet->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* sphere = magnet->AddComponent<SphereCollider>();
    sphere->set_isTrigger(true);
    sphere->set_radius(0.5f);
    auto* counter = magnet->AddComponent<ContactCounter>();
    Steps(1);
    EXPECT_EQ(counter->enters, 0);
    magnet->transform()->set_position({3, 0.6f, 0});
    // Of the three steps the first brings the enter and the other two a stay each.
    Steps(3);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->stays, 2);
    EXPECT_TRUE(outside->IsSleeping()) << "a trigger does not push, so it does not wake";
    magnet->transform()->set_position({0, 0.6f, 0});
    Steps(1);
    EXPECT_EQ(counter->exits, 1);
}

TEST_F(SleepTest, SleepPutsABodyToRestAtOnceAndKinematicBodiesNeverSleep) {
    GameObject* still = GameObject::Create("Still");
    auto*       kinematic = still->AddComponent<Rigidbody>();
    kinematic->set_isKinematic(true);
    Rigidbody* falling = MakeToken({0, 5, 0});
    Steps(3);
    falling->Sleep();
    kinematic->Sleep();
    EXPECT_TRUE(falling->IsSleeping());
    EXPECT_FALSE(kinematic->IsSleeping());
    const glm::vec3 held = falling->transform()->position();
    Steps(50);
    EXPECT_EQ(falling->transform()->position(), held) << "asleep in the air until something wakes it";
    EXPECT_EQ(Sleeping(), 1u);

    // Disabled, it leaves the world awake; enabled again, it falls.
    falling->gameObject()->SetActive(false);
    EXPECT_FALSE(falling->IsSleeping());
    EXPECT_EQ(Sleeping(), 0u);
    falling->gameObject()->SetActive(true);
    Steps(5);
    EXPECT_LT(falling->transform()->position().y, held.y);
}

// Many bodies falling onto a floor beside a floor-wide trigger and smaller triggers, a trigger
// and a solid walking across them: at every step the contacts are those a test of every pair
// finds, while most of the bodies sleep.
TEST_F(SleepTest, ContactsWithSleepersMatchATestOfEveryPair) {
    Random::InitState(84);
    std::vector<Collider*> all{MakeFloor(60)->GetComponent<BoxCollider>()};
    GameObject*            hall = GameObject::Create("Hall");
    auto*                  hallBox = hall->AddComponent<BoxCollider>();
    hallBox->set_isTrigger(true);
    hallBox->set_size({50, 1, 50});
    all.push_back(hallBox);
    for (int i = 0; i < 30; ++i) {
        GameObject* area = GameObject::Create("Area");
        area->transform()->set_position({Random::Range(-10.0f, 10.0f), 0, Random::Range(-10.0f, 10.0f)});
        auto* sphere = area->AddComponent<SphereCollider>();
        sphere->set_isTrigger(true);
        sphere->set_radius(Random::Range(0.2f, 2.0f));
        all.push_back(sphere);
    }
    std::vector<Rigidbody*> tokens;
    for (int i = 0; i < 80; ++i) {
        Rigidbody* token = MakeToken(
            {Random::Range(-10.0f, 10.0f), Random::Range(0.1f, 2.0f), Random::Range(-10.0f, 10.0f)});
        // Every fifth token, 16 of the 80, becomes a trigger without gravity, since the floor does
        // not hold a trigger up; the other 64 fall and come to rest.
        if (i % 5 == 0) {
            token->GetComponent<BoxCollider>()->set_isTrigger(true);
            token->set_useGravity(false);
        }
        tokens.push_back(token);
        all.push_back(token->GetComponent<BoxCollider>());
    }
    std::vector<Transform*> walkers;
    for (int i = 0; i < 2; ++i) {
        GameObject* walker = GameObject::Create("Walker");
        walker->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* sphere = walker->AddComponent<SphereCollider>();
        sphere->set_isTrigger(i == 0);
        sphere->set_radius(0.6f);
        all.push_back(sphere);
        walkers.push_back(walker->transform());
    }
    size_t mostAsleep = 0;
    for (int step = 0; step < 150; ++step) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            // Each step moves a walker 0.15 along x, wrapping from 10 back to -10. The second
            // starts 7 ahead, so at step 87 it has gone 13.05 + 7 = 20.05 and reappears at -9.95.
            const float t = static_cast<float>(step) * 0.15f;
            walkers[i]->set_position({-10.0f + std::fmod(t + 7.0f * static_cast<float>(i), 20.0f), 0.3f,
                                      static_cast<float>(i) * 4.0f - 2.0f});
        }
        if (step == 100) {
            tokens[3]->set_velocity({1, 3, 0});
            tokens[7]->transform()->set_position({0, 0.3f, 0});
        }
        Physics::Simulate(0.02f);
        mostAsleep = std::max(mostAsleep, Sleeping());
        // Counted after the step, from the shapes where the step left them, so the world's
        // contacts have to match the positions at the end of the step and not those at its start.
        const size_t expected = PhysicsTests::TriggerPairsByEveryPair(all);
        ASSERT_EQ(detail::PhysicsWorld::ContactCount(), expected) << "step " << step;
    }
    // Without this the comparison could pass with nearly everything awake and say nothing about
    // sleepers.
    EXPECT_GT(mostAsleep, 60u);
}

}  // namespace

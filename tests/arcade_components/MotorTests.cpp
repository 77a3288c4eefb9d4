/*
 * Checks a character motor that moves either a physics body or a navigation agent, depending on
 * its mode. The test gives a direction or a destination and runs steps; the motor then sets
 * velocity, facing, animator parameters and the time of last movement, and these are read back. A
 * motor has to be initialised with a speed before it moves, either by a call or on its first frame
 * from a speed stored in the scene. The last test covers the component that passes animation
 * events on to its subscribers.
 */
#include "arcade_components/characters/GenericAnimationEventReceiver.h"
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/interaction/Interactor.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/arcade_components/FrameworkFixture.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::GenericCharacterMotor;
using TembuPavro::Arcade::Interactor;
using Mode = GenericCharacterMotor::MovementMode;

class MotorTest : public FrameworkTests::FrameworkFixture {
protected:
    // A character as a scene holds it: the motor over a body (or an agent) with a model child and
    // an animator with the two parameters.
    GenericCharacterMotor* MakeCharacter(Mode mode, float sceneSpeed = 0) {
        // Builds the character from prefab text, so that the private fields get their values as a
        // loaded scene would set them. The mode is written as its number, and the body or the
        // agent is chosen to match it.
        const std::string text =
            R"({"name": "Character", "components": [)" +
            std::string(mode == Mode::Physics ? R"({"type": "Rigidbody", "fields": {"useGravity": false}},)"
                                              : R"({"type": "NavMeshAgent", "fields": {"speed": 3}},)") +
            R"({"type": "Animator"}, {"type": "Interactor"},
            {"type": "GenericCharacterMotor", "fields": {"_movementMode": )" +
            std::to_string(static_cast<int>(mode)) + R"(, "_movementSpeed": )" + std::to_string(sceneSpeed) +
            R"(}}],
            "children": [{"name": "Model"}]})";
        Engine::GameObject* const object = Engine::Instantiate(*Engine::Prefab::FromText("Character", text));
        animator = object->GetComponent<Engine::Animator>();
        // The parameter names and types are the ones the motor writes to, and the tests read the
        // results back through them.
        animator->set_runtimeAnimatorController(Engine::RuntimeAnimatorController::Create(
            "Walker",
            {{"IsMoving", Engine::AnimatorControllerParameterType::Bool},
             {"MovingVelocity", Engine::AnimatorControllerParameterType::Float}},
            {{"Idle", Engine::AnimationClip::Create("Idle", 1.0f, true)}}));
        GenericCharacterMotor* const motor = object->GetComponent<GenericCharacterMotor>();
        // The motor turns this child and not its own object, so facing is checked on the model.
        motor->set_CharacterTransform(object->transform()->Find("Model"));
        motor->SetAnimator(animator);
        return motor;
    }

    // Belongs to the character built last; a second MakeCharacter call replaces it.
    Engine::Animator* animator = nullptr;
};

TEST_F(MotorTest, OnlyADirectionLongerThanTheThresholdMovesAndEventsComeOnTransitions) {
    GenericCharacterMotor* const motor = MakeCharacter(Mode::Physics);
    motor->Initialize(5);
    int started = 0;
    int stopped = 0;
    motor->OnStartedMoving.Subscribe([&started] { ++started; });
    motor->OnStoppedMoving.Subscribe([&stopped] { ++stopped; });

    // The two counters are running totals over the whole sequence, so a row depends on the rows
    // before it.
    struct Input {
        glm::vec3 direction;
        bool      moving;
        int       started;
        int       stopped;
    };
    const std::vector<Input> inputs = {
        {{0.2f, 0, 0}, false, 0, 0},  // exactly the threshold is no movement
        {{0, 0, 1}, true, 1, 0},     {{1, 0, 0}, true, 1, 0},  {{0.6f, 0, 0.6f}, true, 1, 0},
        {{0.2f, 0, 0}, false, 1, 1}, {{0, 0, 0}, false, 1, 1}, {{0, 0, -1}, true, 2, 1},
    };
    for (const Input& input : inputs) {
        // State and events change within the call itself, without a step. Going from one direction
        // to another while moving raises nothing, and the second start comes only after the stop
        // in between.
        motor->Move(input.direction);
        EXPECT_EQ(motor->State() == GenericCharacterMotor::CurrentState::Moving, input.moving);
        EXPECT_EQ(started, input.started);
        EXPECT_EQ(stopped, input.stopped);
        // An input at or below the threshold is not kept as a small direction but becomes zero.
        EXPECT_EQ(motor->MovementDirection(), input.moving ? input.direction : glm::vec3(0));
    }
}

TEST_F(MotorTest, PhysicsMovementSnapsTheModelCapsTheAnimationAndStampsTheInteractor) {
    GenericCharacterMotor* const motor = MakeCharacter(Mode::Physics);
    motor->Initialize(10);
    Engine::Rigidbody* const body = motor->GetComponent<Engine::Rigidbody>();
    Interactor* const        interactor = motor->GetComponent<Interactor>();
    Engine::Transform* const model = motor->transform()->Find("Model");
    Steps(3);
    motor->Move({1, 0, 0});
    // Read between the input and the step, because both stamps must hold the time of the movement
    // and not the time after the step. An area that requires a stop counts its dwell from the
    // interactor's stamp.
    const float movedAt = Engine::Time::time();
    Steps(1);
    EXPECT_NEAR(glm::length(body->velocity()), 10.0f, 1e-4f);
    EXPECT_NEAR(model->forward().x, 1.0f, 1e-4f);
    EXPECT_TRUE(animator->GetBool("IsMoving"));
    // The body moves at 10, but the value given to the animator stops at 4 in physics mode.
    EXPECT_FLOAT_EQ(animator->GetFloat("MovingVelocity"), 4.0f);
    EXPECT_EQ(interactor->LastMovementTime, movedAt);
    EXPECT_EQ(motor->LastMovementTime, movedAt);

    // A half deflection moves at half speed.
    motor->Move({0, 0, 0.5f});
    Steps(1);
    // The length of the direction scales the speed: 0.5 * 10 = 5. The input is not normalised
    // first, yet it has to be longer than the 0.2 threshold to count.
    EXPECT_NEAR(glm::length(body->velocity()), 5.0f, 1e-4f);
    EXPECT_NEAR(model->forward().z, 1.0f, 1e-4f);

    // Released: the body stops and the model keeps its last facing.
    motor->Move({0, 0, 0});
    Steps(1);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    EXPECT_NEAR(model->forward().z, 1.0f, 1e-4f);
    EXPECT_FALSE(animator->GetBool("IsMoving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("MovingVelocity"), 0.0f);

    // A locked target wins the facing while the character still moves along its direction.
    Engine::GameObject* const target = Engine::GameObject::Create("Target");
    // The target stands 3 units higher to show that height is ignored. If it counted, the model
    // would tilt up with a forward y of about 3 / 5.8 = 0.5 instead of 0.
    target->transform()->set_position({-5, 3, 0});
    motor->LookAtLock(target->transform());
    motor->Move({0, 0, 1});
    Steps(1);
    // The body moved a little in that step before the model turned.
    EXPECT_NEAR(model->forward().x, -1.0f, 1e-2f);
    EXPECT_NEAR(model->forward().y, 0.0f, 1e-4f);
    // The lock changes only the facing; the velocity still follows the input along z at full
    // speed.
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-4f);
}

TEST_F(MotorTest, NavmeshCharactersWalkToTheirDestinationWithTheAnimationCapped) {
    Engine::NavMeshSurface* const floor =
        Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
    floor->AddRectangle({0, 0, 0}, {40, 40});
    floor->BuildNavMesh();
    GenericCharacterMotor* const motor = MakeCharacter(Mode::Navmesh);
    motor->Initialize(3);
    Engine::NavMeshAgent* const agent = motor->NavMeshAgent();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed(), 3.0f);
    agent->set_stoppingDistance(5);

    // The target is 3 units away and the stopping distance is 5, so a test on remaining distance
    // alone would report an arrival before the character has taken a step.
    motor->SetDestination({3, 0, 0});
    // Within the stopping distance, but not at the destination.
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance());
    EXPECT_FALSE(motor->ReachedDestination());

    agent->set_stoppingDistance(0.1f);
    motor->SetDestination({8, 0, 0});
    float fastest = 0;
    // The limit keeps the test from hanging if the character never arrives. At speed 3 the 8 units
    // take about 2.7 s, or some 90 steps of 0.03 s.
    for (int i = 0; i < 200 && !motor->ReachedDestination(); ++i) {
        Steps(1);
        fastest = std::max(fastest, animator->GetFloat("MovingVelocity"));
    }
    EXPECT_TRUE(motor->ReachedDestination());
    // The agent walks at 3, but the animator value is capped at 2 in this mode, lower than the 4
    // used for physics.
    EXPECT_FLOAT_EQ(fastest, 2.0f);
    // Arrival and idling are checked apart: the motor gets a few more steps to settle into Idle.
    Steps(5);
    EXPECT_EQ(motor->State(), GenericCharacterMotor::CurrentState::Idle);
}

// The agent halts within a hair of its stopping distance (float sums of its path legs): a
// character that stopped short by that hair has still reached its destination.
TEST_F(MotorTest, ACharacterStoppedAtItsStoppingDistanceHasReachedItsDestination) {
    Engine::NavMeshSurface* const floor =
        Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
    floor->AddRectangle({0, 0, 0}, {40, 40});
    floor->BuildNavMesh();
    GenericCharacterMotor* const motor = MakeCharacter(Mode::Navmesh);
    motor->Initialize(2.5f);
    Engine::NavMeshAgent* const agent = motor->NavMeshAgent();
    agent->set_stoppingDistance(0.1f);
    // Uneven coordinates give path legs whose float sums do not come out exact, which is the case
    // that matters here.
    const glm::vec3 destinations[] = {{7.3f, 0, 3.1f},   {-4.7f, 0, 9.9f},  {11.1f, 0, -6.3f},
                                      {0.3f, 0, -13.7f}, {-9.1f, 0, -2.9f}, {5.5f, 0, 5.5f},
                                      {-6.6f, 0, 1.7f},  {2.2f, 0, 12.9f}};
    // Each walk starts where the last one ended. The longest, to the third destination, is about
    // 22.6 units, or 9 s at speed 2.5, and 600 steps of 0.03 s give it 18 s.
    for (const glm::vec3& destination : destinations) {
        motor->SetDestination(destination);
        for (int i = 0; i < 600 && !motor->ReachedDestination(); ++i) {
            Steps(1);
        }
        EXPECT_TRUE(motor->ReachedDestination()) << destination.x << ", " << destination.z << ": "
                                                 << agent->remainingDistance() - agent->stoppingDistance();
    }
}

TEST_F(MotorTest, AnUninitialisedMotorIsInertAndAMissingPartIsNamed) {
    GenericCharacterMotor* const motor = MakeCharacter(Mode::Physics, 0);
    Engine::Rigidbody* const     body = motor->GetComponent<Engine::Rigidbody>();
    Steps(2);
    EXPECT_FALSE(motor->IsInitialized());
    // A speed of 0 in the scene does not initialise the motor, and input given to it is then
    // ignored without an error.
    motor->Move({1, 0, 0});
    Steps(2);
    EXPECT_EQ(body->velocity(), glm::vec3(0));

    // A scene speed initialises on the first frame.
    GenericCharacterMotor* const ready = MakeCharacter(Mode::Physics, 2);
    Steps(1);
    EXPECT_TRUE(ready->IsInitialized());

    Engine::GameObject* const bare = Engine::GameObject::Create("Bare");
    // This one is added by code and has neither body nor agent. It starts in physics mode, as the
    // first message shows.
    auto* const               lonely = bare->AddComponent<GenericCharacterMotor>();
    try {
        lonely->Initialize(1);
        // FAIL returns from the test and does not throw by default, so the handler below sees only
        // the motor's own exception.
        FAIL() << "a physics motor without a body must be refused";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(),
                     "GenericCharacterMotor requires a Rigidbody when using Physics movement mode.");
    }
    // The mode can still be changed after a refused Initialize, and the required part is then
    // looked for again according to the new mode.
    lonely->set_Mode(Mode::Navmesh);
    try {
        lonely->Initialize(1);
        FAIL() << "a navigation motor without an agent must be refused";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(),
                     "GenericCharacterMotor requires a NavMeshAgent when using Navmesh movement mode.");
    }
    // Both attempts failed before the motor was marked as ready, so a caller can add the missing
    // part and try again.
    EXPECT_FALSE(lonely->IsInitialized());
}

TEST_F(MotorTest, TheEventReceiverPassesAnimationEventsOn) {
    auto* const receiver = Engine::GameObject::Create("Model")
                               ->AddComponent<TembuPavro::Arcade::GenericAnimationEventReceiver>();
    std::vector<std::string> heard;
    receiver->OnAnimationEvent.Subscribe([&heard](const std::string& text) { heard.push_back(text); });
    // On the receiver's own type this name means the signal that is subscribed to above. Going
    // through the interface picks the method that the engine calls.
    Engine::IAnimationEventReceiver& engineSide = *receiver;
    EXPECT_TRUE(engineSide.OnAnimationEvent("AnimationEvent", "FarmingStart"));
    // Only the method name "AnimationEvent" is accepted. The result false tells the caller that
    // the event was not taken, and its text does not reach the subscribers.
    EXPECT_FALSE(engineSide.OnAnimationEvent("OtherMethod", "x"));
    EXPECT_EQ(heard, std::vector<std::string>{"FarmingStart"});
}

}  // namespace

/*
 * Drives state machines and a walking character by calling their update steps by hand, so each
 * result belongs to an exact number of steps. A step tries the current state's transitions in the
 * order they were added; the first that holds fires and takes the place of that step's update.
 * TestWalker writes state changes and animation calls into one log, which lets a test compare the
 * whole sequence. The walking tests lay a small floor and check the agent, the stuck counter and
 * the arrival test on it.
 */
#include "centre/characters/FSMState.h"
#include "centre/characters/FSMTransition.h"
#include "centre/characters/FiniteStateMachine.h"
#include "centre/characters/HumanAI.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {

// Adds nothing to the base: it gives the tests a component that can be put on an object and handed
// states through Initialize.
class TestMachine final : public FSM::FiniteStateMachine {
    ENGINE_COMPONENT("CentreTests.TestMachine")
};
ENGINE_REGISTER_COMPONENT(TestMachine);

// A walker with an idle state (0) and a walking state (1): `go` sends it walking, `again` restarts
// the walk, `home` ends it; the stuck fix is the walking state's update.
class TestWalker final : public AI::HumanAI {
    ENGINE_COMPONENT("CentreTests.TestWalker")

public:
    bool                     go = false;
    bool                     again = false;
    std::vector<std::string> log;

protected:
    std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() override {
        std::vector<std::unique_ptr<FSM::FSMState>> states;
        states.push_back(std::make_unique<FSM::FSMState>("idle"));
        states.push_back(std::make_unique<FSM::FSMState>("walking"));
        // The states live on the heap, so these pointers, and the one kept in each transition,
        // stay valid when the vector is moved out to the caller.
        FSM::FSMState* const idle = states[0].get();
        FSM::FSMState* const walking = states[1].get();
        idle->AddActionOnEnter([this]() { log.push_back("enter idle"); });
        walking->AddActionOnEnter([this]() {
            log.push_back("enter walking");
            StartWalking();
        });
        walking->AddActionOnExit([this]() {
            log.push_back("exit walking");
            StopWalking();
        });
        // Runs only in steps without a transition, so the stuck counter advances once for each
        // step spent walking.
        walking->AddActionOnUpdate([this]() { MovementStackControl(); });
        // CheckTransitionCondition clears the flag it finds set, so setting `go` once gives one
        // transition and not one in each later step.
        idle->AddTransition(
            FSM::FSMTransition(walking).SetCondition([this]() { return CheckTransitionCondition(go); }));
        // The target is the state itself. It is still left and entered again, so StopWalking and
        // StartWalking both run, and that resets the walk.
        walking->AddTransition(
            FSM::FSMTransition(walking).SetCondition([this]() { return CheckTransitionCondition(again); }));
        return states;
    }
    void StartWalkingAnimation() override { log.push_back("run"); }
    void StopWalkingAnimation() override { log.push_back("stop"); }
};
ENGINE_REGISTER_COMPONENT(TestWalker);

class StateMachineTest : public TestSupport::EngineFixture {
protected:
    TestMachine* MakeMachine() { return Engine::GameObject::Create("Machine")->AddComponent<TestMachine>(); }

    // A 10 x 10 floor around the origin and a walker standing on it.
    TestWalker* MakeWalker() {
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
        floor->AddRectangle({0, 0, 0}, {10, 10});
        // The floor is baked before the walker exists, and the agent is added before TestWalker,
        // which works with it.
        floor->BuildNavMesh();
        Engine::GameObject* const body = Engine::GameObject::Create("Walker");
        body->AddComponent<Engine::NavMeshAgent>();
        return body->AddComponent<TestWalker>();
    }
};

TEST_F(StateMachineTest, OnlyTheFirstOfTwoHoldingTransitionsFires) {
    TestMachine* const machine = MakeMachine();
    // The machine and the transitions hold plain pointers to these local states, so the states
    // have to outlive each step made below.
    FSM::FSMState      start("start"), first("first"), second("second");
    bool               secondFlag = true;
    int                secondEvaluated = 0;
    start.AddTransition(FSM::FSMTransition(&first).SetCondition([]() { return true; }));
    // Counts its evaluations, which separates a condition that was never asked from one that was
    // asked and lost.
    start.AddTransition(FSM::FSMTransition(&second).SetCondition([&]() {
        ++secondEvaluated;
        return AI::HumanAI::CheckTransitionCondition(secondFlag);
    }));
    machine->Initialize(&start);

    machine->FixedUpdate();

    EXPECT_EQ(machine->CurrentState(), &first);
    EXPECT_TRUE(machine->TransitionOccurred());
    EXPECT_EQ(secondEvaluated, 0);
    // The one-shot flag behind the firing transition was never reached, so it is still set.
    EXPECT_TRUE(secondFlag);
}

TEST_F(StateMachineTest, AStepWithATransitionRunsNoUpdateAndASelfTransitionExitsThenEnters) {
    TestMachine* const       machine = MakeMachine();
    FSM::FSMState            state("loop");
    std::vector<std::string> log;
    bool                     restart = false;
    state.AddActionOnEnter([&]() { log.push_back("enter"); })
        .AddActionOnExit([&]() { log.push_back("exit"); })
        .AddActionOnUpdate([&]() { log.push_back("update"); });
    state.AddTransition(FSM::FSMTransition(&state)
                            .SetCondition([&]() { return AI::HumanAI::CheckTransitionCondition(restart); })
                            .AddTransitionUpdateAction([&]() { log.push_back("transition"); }));
    // The expected log reads step by step: enter, then an update in the first step; transition,
    // exit, enter in the second, with no update; a plain update in the third, as the flag was used
    // up.
    machine->Initialize(&state);
    machine->FixedUpdate();
    restart = true;
    machine->FixedUpdate();
    machine->FixedUpdate();

    EXPECT_EQ(log, (std::vector<std::string>{"enter", "update", "transition", "exit", "enter", "update"}));
    EXPECT_FALSE(restart);
}

TEST_F(StateMachineTest, ATransitionWithoutConditionWarnsAndFires) {
    TestMachine* const machine = MakeMachine();
    FSM::FSMState      start("start"), next("next");
    // A transition that was never given a condition counts as holding, so the very next step takes
    // it.
    start.AddTransition(FSM::FSMTransition(&next));
    machine->Initialize(&start);
    machine->FixedUpdate();
    EXPECT_EQ(machine->CurrentState(), &next);

    // Without a current state nothing happens.
    TestMachine* const empty = MakeMachine();
    empty->FixedUpdate();
    EXPECT_FALSE(empty->TransitionOccurred());
}

TEST_F(StateMachineTest, WalkingSwitchesTheAgentOnOnlyWhileWalkingAndARestartClearsTheStuckCounter) {
    TestWalker* const walker = MakeWalker();
    EXPECT_EQ(walker->log, (std::vector<std::string>{"enter idle"}));
    walker->SetInitialValues(false);
    walker->AssignDestination({3, 0, 3});
    // The step that starts the walk runs no update, so the counter is still 0 after it and the ten
    // steps that follow bring it to exactly 10.
    walker->go = true;
    walker->FixedUpdate();
    EXPECT_TRUE(walker->Agent()->enabled());
    EXPECT_FALSE(walker->IsWaiting());
    for (int i = 0; i < 10; ++i) {
        walker->FixedUpdate();
    }
    EXPECT_EQ(walker->ControlIndex(), 10);

    // Re-entering the state clears the counter from 10, and as this step runs no update either,
    // the test can expect 0 and not 1.
    walker->again = true;
    walker->FixedUpdate();
    EXPECT_EQ(walker->ControlIndex(), 0);
    EXPECT_TRUE(walker->Agent()->enabled());
    EXPECT_EQ(walker->log, (std::vector<std::string>{"enter idle", "enter walking", "run", "exit walking",
                                                     "stop", "enter walking", "run"}));
}

TEST_F(StateMachineTest, TheStuckFixPlacesTheWalkerOnTheTwoThousandFiveHundredthCall) {
    TestWalker* const walker = MakeWalker();
    walker->AssignDestination({4, 0, -4});
    // Called directly instead of through the state, so that the loop below alone decides how often
    // the stuck control runs.
    walker->StartWalking();
    walker->Agent()->set_isStopped(true);  // it never gets anywhere by itself
    // Stops one call short of the limit; the single call after the loop must then be the one that
    // puts the walker at its destination.
    for (int i = 0; i < AI::HumanAI::StuckFixSteps - 1; ++i) {
        walker->MovementStackControl();
    }
    EXPECT_FALSE(walker->IsDestinationReached());
    walker->MovementStackControl();
    EXPECT_TRUE(walker->IsDestinationReached());
    // The counter starts over after the fix, so a later jam gets the full number of steps again.
    EXPECT_EQ(walker->ControlIndex(), 0);
}

TEST_F(StateMachineTest, ADestinationOffTheFloorWithinThreeUnitsIsWalkedFromTheNearestFloorPoint) {
    TestWalker* const walker = MakeWalker();
    walker->transform()->set_position({0, 0, 0});
    walker->AssignDestination({7.5f, 0, 0});  // 2.5 units beyond the floor's edge at x = 5
    walker->StartWalking();
    // No step is made in between: StartWalking itself moves the walker to the floor's edge, the
    // point nearest to x = 7.5.
    EXPECT_NEAR(walker->transform()->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(walker->transform()->position().z, 0.0f, 1e-3f);

    // This walker comes with a floor of its own, of the same size and place, so the edge is still
    // at x = 5 and a destination at x = 9 is out of reach.
    TestWalker* const far = MakeWalker();
    far->transform()->set_position({0, 0, 0});
    far->AssignDestination({9, 0, 0});  // four units off: nothing happens
    far->StartWalking();
    EXPECT_NEAR(far->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(StateMachineTest, ArrivalIgnoresHeight) {
    TestWalker* const walker = MakeWalker();
    walker->transform()->set_position({0, 0, 0});
    // Arrival is judged for x and z separately, with half a unit on each. (0.4, -0.5) counts as
    // reached although it is about 0.64 away in a straight line; 0.6 on x or 0.51 on z alone is
    // too far, and heights of 5 or -3 change nothing.
    const struct {
        glm::vec3 destination;
        bool      reached;
    } cases[] = {
        {{0.4f, 5, 0}, true}, {{0.4f, 0, -0.5f}, true}, {{0.6f, 0, 0}, false}, {{0, -3, 0.51f}, false}};
    for (const auto& c : cases) {
        walker->AssignDestination(c.destination);
        EXPECT_EQ(walker->IsDestinationReached(), c.reached) << c.destination.x << " " << c.destination.z;
    }
}

}  // namespace CentreTests

#pragma once

#include "centre/characters/FSMState.h"
#include "centre/characters/FiniteStateMachine.h"
#include "centre/characters/NpcConfig.h"
#include "centre/player/IWaitable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/animation/Animator.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class NavMeshAgent;
}  // namespace Engine

namespace AI {

// A character that walks the centre on its own: a state machine whose walking states switch its
// navigation agent on towards DestinationPoint and off again on arrival. The agent is on only
// while walking; IsWaiting says the character stands still. Subclasses supply the states (index 0
// is the initial one) and the walk animation.
class HumanAI : public FSM::FiniteStateMachine, public IWaitable {
public:
    static constexpr int     Run = Engine::Animator::StringToHash("Run");
    static constexpr int     RunToIdle = Engine::Animator::StringToHash("RunToIdle");
    static constexpr float   ArrivalTolerance = 0.5f;  // units on x and on z
    static constexpr float   SnapDistance = 3.0f;      // how far a destination may lie off the floor
    static constexpr int32_t StuckFixSteps = 2500;     // physics steps before a walker is placed

    void Reflect(Engine::Fields& fields) override;
    // Builds the states and enters the initial one, then reads the agent and animator.
    void Awake() override;

    bool IsWaiting() const override { return _isWaiting; }
    void set_IsWaiting(bool value) override { _isWaiting = value; }

    // Re-enters the initial state without leaving the current one.
    void SetState();
    void InitializeComponents();
    void SetInitialValues(bool isAgentEnabled);
    // The entry and exit of every walking state.
    void StartWalking();
    void StopWalking();
    // Places a walker that has not arrived after StuckFixSteps calls at its destination.
    void MovementStackControl();
    // Within 0.5 of the destination on x and on z; height is ignored.
    bool IsDestinationReached() const;
    bool IsDestinationReachedWcNpc() const;
    void AssignDestination(const glm::vec3& destination);
    // Returns the flag and clears it: a one-shot trigger.
    static bool CheckTransitionCondition(bool& flag);

    const glm::vec3&                                   DestinationPoint() const { return _destinationPoint; }
    const std::vector<std::unique_ptr<FSM::FSMState>>& States() const { return _states; }
    int32_t                                            ControlIndex() const { return _controlIndex; }
    Engine::NavMeshAgent*                              Agent() const { return navMeshAgent.Get(); }

    std::shared_ptr<NpcConfig>        npcConfig;
    Engine::Ref<Engine::Animator>     animator;
    Engine::Ref<Engine::NavMeshAgent> navMeshAgent;

protected:
    virtual std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() = 0;
    virtual void                                        StartWalkingAnimation() = 0;
    virtual void                                        StopWalkingAnimation() = 0;
    // Moves the character with its agent off, so that the agent takes its place there.
    void Teleport(const glm::vec3& position);

    int32_t                                     _controlIndex = 0;
    glm::vec3                                   _destinationPoint{0, 0, 0};
    std::vector<std::unique_ptr<FSM::FSMState>> _states;
    bool                                        _isWaiting = false;
};

}  // namespace AI

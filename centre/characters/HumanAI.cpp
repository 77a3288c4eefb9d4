/*
 * Moves a character on its navigation agent for the states a subclass supplies. StartWalking and
 * StopWalking switch the agent, the waiting flag and the animation together. AssignDestination
 * only stores the target, so it has to be called before StartWalking hands that target to the
 * agent. Arrival is polled, and MovementStackControl counts its calls to end a walk that takes too
 * long.
 */
#include "centre/characters/HumanAI.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshAgent.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace AI {

void HumanAI::Reflect(Engine::Fields& fields) {
    FSM::FiniteStateMachine::Reflect(fields);
    fields.Field("npcConfig", npcConfig);
    fields.Field("animator", animator);
    fields.Field("navMeshAgent", navMeshAgent);
}

void HumanAI::Awake() {
    _states = GenerateStates();
    if (_states.empty()) {
        return;
    }
    // The initial state's entry runs before the references are refreshed: its animator must be
    // set in the scene data already.
    Initialize(_states[0].get());
    InitializeComponents();
    if (Engine::NavMeshAgent* const agent = navMeshAgent.Get(); agent != nullptr && npcConfig != nullptr) {
        agent->set_speed(npcConfig->speed);
    }
}

void HumanAI::SetState() {
    if (!_states.empty()) {
        Initialize(_states[0].get());
    }
}

void HumanAI::InitializeComponents() {
    navMeshAgent = Engine::Ref<Engine::NavMeshAgent>(GetComponent<Engine::NavMeshAgent>());
    animator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
}

void HumanAI::SetInitialValues(bool isAgentEnabled) {
    if (Engine::NavMeshAgent* const agent = navMeshAgent.Get()) {
        agent->set_enabled(isAgentEnabled);
    }
    _isWaiting = !isAgentEnabled;
}

// The agent is on afterwards even if it was off before the call.
void HumanAI::Teleport(const glm::vec3& position) {
    Engine::NavMeshAgent* const agent = navMeshAgent.Get();
    if (agent != nullptr) {
        agent->set_enabled(false);
    }
    transform()->set_position(position);
    if (agent != nullptr) {
        agent->set_enabled(true);
    }
}

void HumanAI::StartWalking() {
    SetInitialValues(true);
    StartWalkingAnimation();
    Engine::NavMeshAgent* const agent = navMeshAgent.Get();
    if (agent == nullptr || agent->SetDestination(_destinationPoint)) {
        return;
    }
    // A destination just off the floor (a seat inside a machine's outline) is reached from the
    // nearest walkable point.
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::SamplePosition(_destinationPoint, hit, SnapDistance, Engine::NavMesh::AllAreas)) {
        Teleport(hit.position);
        // The first request was refused from the old position, so it is repeated from the walkable
        // point.
        agent->SetDestination(_destinationPoint);
    }
}

void HumanAI::StopWalking() {
    SetInitialValues(false);
    StopWalkingAnimation();
    // A count left over from this walk would shorten the time allowed to the next one.
    _controlIndex = 0;
}

void HumanAI::MovementStackControl() {
    ++_controlIndex;
    // With StuckFixSteps at 2500, calls 1 to 2499 return here; call 2500 restarts the count and
    // places the character.
    if (_controlIndex < StuckFixSteps) {
        return;
    }
    _controlIndex = 0;
    Teleport(_destinationPoint);
}

bool HumanAI::IsDestinationReached() const {
    const glm::vec3 position = transform()->position();
    // Each axis is tested alone, so the accepted area is a square: 0.4 off on both axes has
    // arrived, although the straight distance is about 0.57.
    return std::fabs(position.x - _destinationPoint.x) <= ArrivalTolerance &&
           std::fabs(position.z - _destinationPoint.z) <= ArrivalTolerance;
}

bool HumanAI::IsDestinationReachedWcNpc() const {
    const glm::vec3 position = transform()->position();
    // Tighter than IsDestinationReached: 0.3 off on x passes there but not here.
    return std::fabs(position.x - _destinationPoint.x) <= 0.25f &&
           std::fabs(position.z - _destinationPoint.z) <= 0.25f;
}

void HumanAI::AssignDestination(const glm::vec3& destination) {
    const glm::vec3 difference = destination - _destinationPoint;
    // The length is squared, so 1e-10 stands for a move of 0.00001 units; anything shorter keeps
    // the old point.
    if (glm::dot(difference, difference) < 1e-10f) {
        return;
    }
    _destinationPoint = destination;
}

bool HumanAI::CheckTransitionCondition(bool& flag) {
    if (!flag) {
        return false;
    }
    flag = false;
    return true;
}

}  // namespace AI

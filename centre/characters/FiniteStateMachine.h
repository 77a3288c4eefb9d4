#pragma once

#include "platform/engine/Behaviour.h"

namespace FSM {

class FSMState;
class FSMTransition;

// Steps a state machine once per physics step: the first transition of the current state whose
// condition holds fires (later ones are not evaluated), and only a step without a transition runs
// the current state's update actions, so a state just entered never updates in the same step.
class FiniteStateMachine : public Engine::Behaviour {
public:
    // Enters `state` without leaving the current one.
    void Initialize(FSMState* state);
    void ChangeState(FSMState* state);
    void PerformTransition(const FSMTransition& transition);
    // Fires the first transition that holds; false without a current state or a transition.
    bool CheckTransitions();

    void FixedUpdate() override;

    FSMState* CurrentState() const { return _currentState; }
    bool      TransitionOccurred() const { return _transitionOccurred; }

protected:
    FSMState* _currentState = nullptr;  // owned by the subclass's state list
    bool      _transitionOccurred = false;
};

}  // namespace FSM

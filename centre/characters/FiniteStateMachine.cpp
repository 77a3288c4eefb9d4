/*
 * Drives the current state through its enter, update and exit actions. FixedUpdate asks
 * CheckTransitions first; a transition that fires goes through PerformTransition to ChangeState.
 */
#include "centre/characters/FiniteStateMachine.h"

#include "centre/characters/FSMState.h"
#include "centre/characters/FSMTransition.h"

namespace FSM {

void FiniteStateMachine::Initialize(FSMState* state) {
    _currentState = state;
    if (_currentState != nullptr) {
        _currentState->RunEnter();
    }
}

void FiniteStateMachine::ChangeState(FSMState* state) {
    if (_currentState != nullptr) {
        _currentState->RunExit();
    }
    // Switched between exit and entry: exit actions still see the old state through CurrentState,
    // entry actions already the new one.
    _currentState = state;
    if (_currentState != nullptr) {
        _currentState->RunEnter();
    }
}

void FiniteStateMachine::PerformTransition(const FSMTransition& transition) {
    // The transition's own actions come first, while the old state is current and has not been
    // left.
    transition.RunTransitionUpdate();
    ChangeState(transition.GetNextState());
}

bool FiniteStateMachine::CheckTransitions() {
    FSMState* const state = _currentState;
    if (state == nullptr || !state->Transitions.has_value()) {
        return false;
    }
    const std::vector<FSMTransition>& transitions = *state->Transitions;
    for (size_t i = 0; i < transitions.size(); ++i) {
        if (transitions[i].ShouldTransition()) {
            PerformTransition(transitions[i]);
            return true;
        }
    }
    return false;
}

void FiniteStateMachine::FixedUpdate() {
    _transitionOccurred = CheckTransitions();
    if (!_transitionOccurred && _currentState != nullptr) {
        _currentState->RunUpdate();
    }
}

}  // namespace FSM

/*
 * Collects a state's actions and transitions through calls that return the state itself, so they
 * can be chained, and runs actions in the order added.
 */
#include "centre/characters/FSMState.h"

#include "centre/characters/FSMTransition.h"

namespace FSM {

FSMState::~FSMState() = default;

FSMState& FSMState::AddActionOnEnter(Action action) {
    OnEnter.push_back(std::move(action));
    return *this;
}

FSMState& FSMState::AddActionOnUpdate(Action action) {
    OnUpdate.push_back(std::move(action));
    return *this;
}

FSMState& FSMState::AddActionOnExit(Action action) {
    OnExit.push_back(std::move(action));
    return *this;
}

FSMState& FSMState::AddTransition(FSMTransition transition) {
    // Emplacing again on a later call would discard the transitions already added.
    if (!Transitions.has_value()) {
        Transitions.emplace();
    }
    Transitions->push_back(std::move(transition));
    return *this;
}

void FSMState::Run(const std::vector<Action>& actions) {
    // Indexed: an action may add further actions to the same state while it runs.
    for (size_t i = 0; i < actions.size(); ++i) {
        // Calling an empty std::function would throw std::bad_function_call, so it is skipped.
        if (actions[i]) {
            actions[i]();
        }
    }
}

}  // namespace FSM

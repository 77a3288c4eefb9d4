/*
 * Holds the test and the update actions of one edge and runs them on request. The setters return
 * the transition itself, so an edge can be built in one chained expression.
 */
#include "centre/characters/FSMTransition.h"

#include "centre/characters/FSMState.h"
#include "platform/engine/Log.h"

namespace FSM {

FSMTransition& FSMTransition::SetCondition(Condition condition) {
    _condition = std::move(condition);
    return *this;
}

FSMTransition& FSMTransition::AddTransitionUpdateAction(Action action) {
    OnTransitionUpdate.push_back(std::move(action));
    return *this;
}

bool FSMTransition::ShouldTransition() const {
    if (_condition) {
        return _condition();
    }
    Engine::Debug::LogWarning(std::string("Fsm Transition has no  condition. Transition next state: ") +
                              (_nextState != nullptr ? _nextState->ToString() : std::string("null")));
    return true;
}

void FSMTransition::RunTransitionUpdate() const {
    for (size_t i = 0; i < OnTransitionUpdate.size(); ++i) {
        // Calling an empty std::function throws std::bad_function_call, so an action added without
        // a target is skipped.
        if (OnTransitionUpdate[i]) {
            OnTransitionUpdate[i]();
        }
    }
}

}  // namespace FSM

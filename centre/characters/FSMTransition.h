#pragma once

#include <functional>
#include <vector>

namespace FSM {

class FSMState;

// An edge of a state machine: when its condition holds it runs its update actions and then
// enters its next state. The next state is owned by the character's state list.
class FSMTransition {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    explicit FSMTransition(FSMState* nextState) : _nextState(nextState) {}

    // Replaces the condition.
    FSMTransition& SetCondition(Condition condition);
    FSMTransition& AddTransitionUpdateAction(Action action);
    FSMState*      GetNextState() const { return _nextState; }
    // The condition's result; a transition without one warns (naming its next state) and fires.
    bool ShouldTransition() const;
    void RunTransitionUpdate() const;

    std::vector<Action> OnTransitionUpdate;

private:
    Condition _condition;
    FSMState* _nextState = nullptr;
};

}  // namespace FSM

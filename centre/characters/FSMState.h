#pragma once

#include "centre/characters/FSMTransition.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace FSM {

// One phase of a character's state machine: its entry, update and exit actions and the transitions
// that leave it, in priority order. States are built once per character and reused by pooled ones.
class FSMState {
public:
    using Action = std::function<void()>;

    explicit FSMState(std::string name = "FSMState") : _name(std::move(name)) {}
    virtual ~FSMState();

    FSMState& AddActionOnEnter(Action action);
    FSMState& AddActionOnUpdate(Action action);
    FSMState& AddActionOnExit(Action action);
    // Appends `transition`; the list is created on the first call and its order is the priority.
    FSMState& AddTransition(FSMTransition transition);

    void RunEnter() const { Run(OnEnter); }
    void RunUpdate() const { Run(OnUpdate); }
    void RunExit() const { Run(OnExit); }

    const std::string& ToString() const { return _name; }

    std::vector<Action>                       OnEnter;
    std::vector<Action>                       OnUpdate;
    std::vector<Action>                       OnExit;
    std::optional<std::vector<FSMTransition>> Transitions;  // none until the first AddTransition

private:
    static void Run(const std::vector<Action>& actions);

    std::string _name;
};

// A state that adds nothing; kept for scenes and characters that name it.
class CenterCustomerIdleState final : public FSMState {
public:
    CenterCustomerIdleState() : FSMState("CenterCustomerIdleState") {}
};

}  // namespace FSM

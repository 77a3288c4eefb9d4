/*
 * Turns an animator controller's named data into index tables that an animator can walk without
 * comparing strings. Data arrives either through Create or through Reflect while loading, and both
 * end in Build, which hashes the names, checks them and resolves references to indices. Build
 * works in dependency order: parameters, then states, then the default state and transitions, then
 * the per-state transition lists. The first mismatch throws a ContentException.
 */
#include "platform/engine/media/animation/RuntimeAnimatorController.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/media/animation/Animator.h"

#include <algorithm>

#include <fmt/format.h>

namespace Engine {
namespace {

// These spellings serve both the stored data and the error messages, so changing one makes data
// saved with the old spelling fail to load.
constexpr std::pair<AnimatorControllerParameterType, std::string_view> kParameterTypes[] = {
    {AnimatorControllerParameterType::Float, "Float"},
    {AnimatorControllerParameterType::Int, "Int"},
    {AnimatorControllerParameterType::Bool, "Bool"},
    {AnimatorControllerParameterType::Trigger, "Trigger"},
};

constexpr std::pair<AnimatorConditionMode, std::string_view> kConditionModes[] = {
    {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
};

// Visits an enumeration as its name, so controller data reads "Bool" rather than 4.
template <class E, size_t N>
void NamedEnum(Fields& fields, std::string_view field, E& value,
               const std::pair<E, std::string_view> (&names)[N]) {
    // The text starts as the current value's name, which is what gets written when saving. A value
    // missing from the table leaves it empty.
    std::string text;
    for (const auto& [each, name] : names) {
        if (each == value) {
            text = name;
        }
    }
    fields.Field(field, text);
    if (!fields.IsLoading()) {
        return;
    }
    // The match is exact, including case: "Bool" is accepted and "bool" throws.
    for (const auto& [each, name] : names) {
        if (name == text) {
            value = each;
            return;
        }
    }
    throw ContentException(fmt::format("'{}' is not a known {}", text, field));
}

// Tells whether a condition mode can test a parameter type; Build rejects the pairs that fail
// here. For example, Greater fits a Float or an Int, while Equals on a Float is refused.
bool FitsType(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using Mode = AnimatorConditionMode;
    using Type = AnimatorControllerParameterType;
    switch (mode) {
    case Mode::If:
    case Mode::IfNot:
        return type == Type::Bool || type == Type::Trigger;
    case Mode::Greater:
    case Mode::Less:
        return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEqual:
        return type == Type::Int;
    }
    // Reached only by a mode value outside the enumerators, which then fits no type.
    return false;
}

}  // namespace

ENGINE_REGISTER_ASSET(RuntimeAnimatorController);

// The view points at a string literal in the static table, so it stays valid after the call.
std::string_view ToString(AnimatorControllerParameterType type) {
    for (const auto& [each, name] : kParameterTypes) {
        if (each == type) {
            return name;
        }
    }
    return "Unknown";
}

std::string_view ToString(AnimatorConditionMode mode) {
    for (const auto& [each, name] : kConditionModes) {
        if (each == mode) {
            return name;
        }
    }
    return "Unknown";
}

// The name hash is not a field, because Build derives it from the name.
void AnimatorControllerParameter::Reflect(Fields& fields) {
    fields.Field("name", name);
    NamedEnum(fields, "type", type, kParameterTypes);
    fields.Field("defaultFloat", defaultFloat);
    fields.Field("defaultInt", defaultInt);
    fields.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Reflect(Fields& fields) {
    fields.Field("parameter", parameter);
    NamedEnum(fields, "mode", mode, kConditionModes);
    fields.Field("threshold", threshold);
}

void AnimatorState::Reflect(Fields& fields) {
    fields.Field("name", name);
    fields.Field("motion", motion);
    fields.Field("speed", speed);
    fields.Field("speedParameter", speedParameter);
}

// Only the state names are stored. The indices depend on the order of the states, so Build works
// them out again after each load.
void AnimatorStateTransition::Reflect(Fields& fields) {
    fields.Field("from", from);
    fields.Field("to", to);
    fields.Field("hasExitTime", hasExitTime);
    fields.Field("exitTime", exitTime);
    fields.Field("offset", offset);
    fields.Field("canTransitionToSelf", canTransitionToSelf);
    fields.Field("conditions", conditions);
}

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Create(
    std::string name, std::vector<AnimatorControllerParameter> parameters, std::vector<AnimatorState> states,
    std::vector<AnimatorStateTransition> transitions, std::string defaultState) {
    auto controller = std::make_shared<RuntimeAnimatorController>();
    // The name goes in before Build, which puts it in its error messages.
    controller->set_name(std::move(name));
    controller->_parameters = std::move(parameters);
    controller->_states = std::move(states);
    controller->_transitions = std::move(transitions);
    controller->_defaultStateName = std::move(defaultState);
    controller->Build();
    return controller;
}

void RuntimeAnimatorController::Reflect(Fields& fields) {
    fields.Field("parameters", _parameters);
    fields.Field("defaultState", _defaultStateName);
    fields.Field("states", _states);
    fields.Field("transitions", _transitions);
    // Saving leaves the derived tables alone; loading has just replaced the data they were made
    // from.
    if (fields.IsLoading()) {
        Build();
    }
}

// A linear search that returns the lowest matching index. Build's duplicate check relies on that.
int RuntimeAnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int RuntimeAnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].nameHash == hash || _states[i].fullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Resolves every name to an index once, so the animator's updates compare numbers only.
void RuntimeAnimatorController::Build() {
    const std::string label =
        name().empty() ? std::string("animator controller") : fmt::format("animator controller '{}'", name());
    // This always throws, so the code after a failed check may use the index or name it tested.
    const auto fail = [&label](const std::string& what) { throw ContentException(label + ": " + what); };

    for (size_t i = 0; i < _parameters.size(); ++i) {
        AnimatorControllerParameter& parameter = _parameters[i];
        if (parameter.name.empty()) {
            fail(fmt::format("parameter {} has no name", i));
        }
        parameter.nameHash = Animator::StringToHash(parameter.name);
        // The parameter's own hash is already set, so the search stops at this index or at an
        // earlier one with the same hash. Two different names whose hashes collide are reported
        // here too, since lookups by hash could not tell them apart.
        if (FindParameter(parameter.nameHash) != static_cast<int>(i)) {
            fail(fmt::format("parameter '{}' is declared twice", parameter.name));
        }
    }

    // Build appends to this list, so it starts empty in case the controller is loaded again.
    _clips.clear();
    for (size_t i = 0; i < _states.size(); ++i) {
        AnimatorState& state = _states[i];
        if (state.name.empty()) {
            fail(fmt::format("state {} has no name", i));
        }
        state.nameHash = Animator::StringToHash(state.name);
        state.fullPathHash = Animator::StringToHash("Base Layer." + state.name);
        if (FindState(state.nameHash) != static_cast<int>(i)) {
            fail(fmt::format("state '{}' is declared twice", state.name));
        }
        state.speedParameterIndex = -1;
        if (!state.speedParameter.empty()) {
            state.speedParameterIndex = FindParameter(Animator::StringToHash(state.speedParameter));
            // The test for a negative index must come first, as it guards the array access after
            // it.
            if (state.speedParameterIndex < 0 ||
                _parameters[static_cast<size_t>(state.speedParameterIndex)].type !=
                    AnimatorControllerParameterType::Float) {
                fail(fmt::format("state '{}': speed parameter '{}' is not a float parameter", state.name,
                                 state.speedParameter));
            }
        }
        // A state may have no clip. Clips are compared by pointer, so two states sharing one clip
        // object add it once.
        if (state.motion && std::find(_clips.begin(), _clips.end(), state.motion) == _clips.end()) {
            _clips.push_back(state.motion);
        }
    }

    _defaultState = -1;
    if (!_defaultStateName.empty()) {
        // The lookup also matches full path hashes, so both "Idle" and "Base Layer.Idle" find the
        // state Idle.
        _defaultState = FindState(Animator::StringToHash(_defaultStateName));
        if (_defaultState < 0) {
            fail(fmt::format("the default state '{}' is not a state", _defaultStateName));
        }
    } else if (!_states.empty()) {
        // With no states at all, the index stays -1.
        _defaultState = 0;
    }

    const auto stateIndex = [&](const std::string& stateName, size_t transition) {
        const int index = FindState(Animator::StringToHash(stateName));
        if (index < 0) {
            fail(fmt::format("transition {} names an unknown state '{}'", transition, stateName));
        }
        return index;
    };
    for (size_t i = 0; i < _transitions.size(); ++i) {
        AnimatorStateTransition& transition = _transitions[i];
        // An empty `from` means any state and becomes -1, whereas `to` is always looked up.
        transition.fromIndex = transition.from.empty() ? -1 : stateIndex(transition.from, i);
        transition.toIndex = stateIndex(transition.to, i);
        if (transition.conditions.empty() && !transition.hasExitTime) {
            fail(fmt::format("transition {} has neither conditions nor an exit time", i));
        }
        for (AnimatorCondition& condition : transition.conditions) {
            condition.parameterIndex = FindParameter(Animator::StringToHash(condition.parameter));
            if (condition.parameterIndex < 0) {
                fail(fmt::format("transition {} tests an unknown parameter '{}'", i, condition.parameter));
            }
            const auto type = _parameters[static_cast<size_t>(condition.parameterIndex)].type;
            if (!FitsType(condition.mode, type)) {
                fail(fmt::format("transition {}: '{}' cannot test the {} parameter '{}'", i,
                                 ToString(condition.mode), ToString(type), condition.parameter));
            }
        }
    }

    _transitionOrder.clear();
    // The list for state s runs from start[s] up to start[s + 1], so the leading 0 gives one entry
    // more than there are states.
    _transitionStart.assign(1, 0);
    for (size_t state = 0; state < _states.size(); ++state) {
        const auto self = static_cast<int>(state);
        // Say state 0 is Idle and 1 is Run, transition 0 goes from Idle to Run, and transition 1
        // goes from any state to Idle but not to itself. Idle gets {0}, Run gets {1}, so the order
        // is {0, 1} and the starts are {0, 1, 2}.
        for (size_t i = 0; i < _transitions.size(); ++i) {
            const AnimatorStateTransition& transition = _transitions[i];
            if (transition.fromIndex < 0 && (transition.canTransitionToSelf || transition.toIndex != self)) {
                _transitionOrder.push_back(static_cast<uint32_t>(i));
            }
        }
        // A second pass keeps the state's own transitions behind the any-state ones, whatever
        // their order in the data. Within each group the data's order decides priority.
        for (size_t i = 0; i < _transitions.size(); ++i) {
            if (_transitions[i].fromIndex == self) {
                _transitionOrder.push_back(static_cast<uint32_t>(i));
            }
        }
        _transitionStart.push_back(static_cast<uint32_t>(_transitionOrder.size()));
    }
}

}  // namespace Engine

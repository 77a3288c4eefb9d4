#pragma once

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/media/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Fields;

// The numbers are the engine's, so a value logged as a number reads the same.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// The enumerator's name, as the controller data spells it ("Bool", "IfNot").
std::string_view ToString(AnimatorControllerParameterType type);
std::string_view ToString(AnimatorConditionMode mode);

struct AnimatorControllerParameter {
    AnimatorControllerParameter() = default;
    AnimatorControllerParameter(std::string name, AnimatorControllerParameterType type,
                                float defaultFloat = 0, int32_t defaultInt = 0, bool defaultBool = false)
        : name(std::move(name)), type(type), defaultFloat(defaultFloat), defaultInt(defaultInt),
          defaultBool(defaultBool) {}

    std::string                     name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float                           defaultFloat = 0;
    int32_t                         defaultInt = 0;
    bool                            defaultBool = false;  // also a trigger's initial state
    int                             nameHash = 0;         // Animator::StringToHash(name), set when built

    void Reflect(Fields& fields);
};

// "If"/"IfNot" test a bool or trigger; "Greater"/"Less" a float or int against the threshold;
// "Equals"/"NotEqual" an int.
struct AnimatorCondition {
    AnimatorCondition() = default;
    AnimatorCondition(std::string parameter, AnimatorConditionMode mode, float threshold = 0)
        : parameter(std::move(parameter)), mode(mode), threshold(threshold) {}

    std::string           parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float                 threshold = 0;
    int                   parameterIndex = -1;  // set when built

    void Reflect(Fields& fields);
};

// One state of the single layer ("Base Layer"): the clip it plays and its playback speed. When
// `speedParameter` names a float parameter, its value multiplies the speed.
struct AnimatorState {
    AnimatorState() = default;
    AnimatorState(std::string name, std::shared_ptr<AnimationClip> motion, float speed = 1,
                  std::string speedParameter = {})
        : name(std::move(name)), motion(std::move(motion)), speed(speed),
          speedParameter(std::move(speedParameter)) {}

    std::string                    name;
    std::shared_ptr<AnimationClip> motion;
    float                          speed = 1;
    std::string                    speedParameter;
    int                            nameHash = 0;              // hash of the short name
    int                            fullPathHash = 0;          // hash of "Base Layer." + name
    int                            speedParameterIndex = -1;  // set when built

    void Reflect(Fields& fields);
};

// A transition from a state (or from any state, when `from` is empty) to another. It is taken
// in the first update in which all its conditions hold and, with `hasExitTime`, the state has
// reached `exitTime` (normalised; below 1 on a looping clip it is met once per loop). The
// destination starts at `offset` (normalised). Blending is not modelled: the switch is at once.
struct AnimatorStateTransition {
    std::string                    from;
    std::string                    to;
    bool                           hasExitTime = false;
    float                          exitTime = 1;
    float                          offset = 0;
    bool                           canTransitionToSelf = true;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
    int                            fromIndex = -1;  // -1 for any state; set when built
    int                            toIndex = -1;

    void Reflect(Fields& fields);
};

// An animator's state machine as data: parameters with their defaults, the states of one layer
// with their clips, the default state and the transitions. A data asset:
//   {"type": "RuntimeAnimatorController", "fields": {
//      "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Speed", "type": "Float", "defaultFloat":
//      1}], "defaultState": "Idle", "states": [{"name": "Idle", "motion": "Clips/Idle"}, {"name": "Run",
//      "motion": "Clips/Run"}], "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter":
//      "Run", "mode": "If"}]}]}}
// Clips are data assets of their own, named by resource path. A controller whose names do not
// match (an unknown state or parameter, a condition that does not fit the parameter's type, a
// transition with neither conditions nor exit time) fails to load with a ContentException.
class RuntimeAnimatorController final : public ScriptableObject {
    ENGINE_ASSET("RuntimeAnimatorController")

public:
    // Builds a controller in code, checked as a loaded one is. An empty default state means the
    // first state.
    static std::shared_ptr<RuntimeAnimatorController>
    Create(std::string name, std::vector<AnimatorControllerParameter> parameters,
           std::vector<AnimatorState> states, std::vector<AnimatorStateTransition> transitions = {},
           std::string defaultState = "");

    void Reflect(Fields& fields) override;

    // The distinct clips of the states, in state order.
    const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const { return _clips; }

    const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>&               states() const { return _states; }
    const std::vector<AnimatorStateTransition>&     transitions() const { return _transitions; }
    int                                             defaultStateIndex() const { return _defaultState; }
    // The indices of the transitions an animator in `state` looks at, in the order it looks: the
    // any-state ones first (less those that would enter `state` itself when they may not), then the
    // state's own.
    std::span<const uint32_t> TransitionsFrom(int state) const {
        const auto at = static_cast<size_t>(state);
        if (state < 0 || at + 1 >= _transitionStart.size()) {
            return {};
        }
        return std::span<const uint32_t>(_transitionOrder)
            .subspan(_transitionStart[at], _transitionStart[at + 1] - _transitionStart[at]);
    }

    // -1 when there is none.
    int FindParameter(int nameHash) const;
    // Matches the short name's hash or the full path's.
    int FindState(int hash) const;

private:
    void Build();

    std::vector<AnimatorControllerParameter>    _parameters;
    std::vector<AnimatorState>                  _states;
    std::vector<AnimatorStateTransition>        _transitions;
    std::string                                 _defaultStateName;
    int                                         _defaultState = -1;
    std::vector<std::shared_ptr<AnimationClip>> _clips;
    std::vector<uint32_t>                       _transitionOrder;  // per state, from _transitionStart
    std::vector<uint32_t>                       _transitionStart;  // one more than the states
};

}  // namespace Engine

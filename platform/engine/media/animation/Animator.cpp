/*
 * Plays the states of an animator controller: it advances a clock through the current state's
 * clip, fires the clip's events and follows transitions whose conditions hold. The engine
 * callbacks pick a time step by update mode and pass it to Update(float), which moves the time,
 * then dispatches events, then looks for a transition. Parameter values live in _values, index for
 * index with the controller's parameters, and are refilled by ResetToDefaults. Event receivers may
 * call back into the animator, so _entered counts state entries and lets running code notice that
 * its state was replaced.
 */
#include "platform/engine/media/animation/Animator.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/animation/IAnimationEventReceiver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr std::string_view kNoController = "Animator is not playing an AnimatorController";

// How many occurrences of `point` (at point, point + 1, ...) lie at or before `x`.
double Occurrences(double x, double point) {
    // For x = 2.3 and point = 0.5 this is floor(1.8) + 1 = 2, for the occurrences at 0.5 and 1.5.
    return x < point ? 0 : std::floor(x - point) + 1;
}

// More loops than this in one update fire only the last ones' events: a runaway speed must not
// stall the frame.
constexpr double kMaxLoopsPerUpdate = 64;

}  // namespace

ENGINE_REGISTER_COMPONENT(Animator);

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // Either the full path or the bare state name matches, because both are stored as hashes made
    // by the same function.
    const int hash = Animator::StringToHash(name);
    return hash == fullPathHash || hash == shortNameHash;
}

void Animator::Reflect(Fields& fields) {
    // Reads into a local copy so that a loaded controller goes through the setter, which rebuilds
    // the parameter values and enters the default state. Loading the controller that is already
    // set leaves the running state alone.
    std::shared_ptr<RuntimeAnimatorController> controller = _controller;
    fields.Field("runtimeAnimatorController", controller);
    fields.Field("speed", _speed);
    fields.Field("updateMode", _updateMode);
    fields.Field("keepAnimatorStateOnDisable", _keepStateOnDisable);
    if (fields.IsLoading()) {
        set_runtimeAnimatorController(std::move(controller));
    }
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    if (controller == _controller) {
        return;
    }
    _controller = std::move(controller);
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    // The values must be rebuilt before a state is entered and whenever the controller changes,
    // since parameter, condition and speed indices all point into this list.
    _values.clear();
    if (!_controller) {
        _state = -1;
        _stateTime = 0;
        // Counted even without a controller, so an update interrupted by a receiver that removed
        // the controller still sees the change and stops.
        ++_entered;
        return;
    }
    for (const AnimatorControllerParameter& parameter : _controller->parameters()) {
        _values.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    Enter(_controller->defaultStateIndex(), 0);
}

// Converts the normalised start time to seconds: 0.5 in a clip of 2 seconds starts at 1. A state
// without a clip starts at 0. Entering the state that is already current restarts it and counts as
// a new entry.
void Animator::Enter(int state, float normalizedTime) {
    _state = state;
    _stateTime = 0;
    if (state >= 0) {
        const auto& clip = _controller->states()[static_cast<size_t>(state)].motion;
        _stateTime = clip ? static_cast<double>(normalizedTime) * clip->length() : 0;
    }
    ++_entered;
}

Animator::Value* Animator::ParameterValue(int hash, AnimatorControllerParameterType type,
                                          std::string_view name) {
    // Shares the const lookup; casting the constness away is valid because this overload is called
    // on a non-const animator.
    return const_cast<Value*>(std::as_const(*this).ParameterValue(hash, type, name));
}

const Animator::Value* Animator::ParameterValue(int hash, AnimatorControllerParameterType type,
                                                std::string_view name) const {
    if (!_controller) {
        Debug::LogWarning(kNoController);
        return nullptr;
    }
    // A parameter of another type is treated like a missing one, so SetFloat on an integer
    // parameter warns and changes nothing. The name serves only the warning text; callers that
    // have just a hash pass it empty. The returned pointer lasts until the values are next
    // rebuilt.
    const int index = _controller->FindParameter(hash);
    if (index < 0 || _controller->parameters()[static_cast<size_t>(index)].type != type) {
        Debug::LogWarning(name.empty() ? fmt::format("Parameter 'Hash {}' does not exist.", hash)
                                       : fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    return &_values[static_cast<size_t>(index)];
}

using ParameterType = AnimatorControllerParameterType;

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* slot = ParameterValue(StringToHash(name), ParameterType::Bool, name)) {
        slot->b = value;
    }
}

void Animator::SetBool(int id, bool value) {
    if (Value* slot = ParameterValue(id, ParameterType::Bool, {})) {
        slot->b = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    return GetBool(StringToHash(name), name);
}

bool Animator::GetBool(int id) const {
    return GetBool(id, {});
}

// A trigger reads as the bool it is underneath, set or not.
bool Animator::GetBool(int id, std::string_view name) const {
    // The type is looked up first because ParameterValue demands an exact match and would
    // otherwise warn when a trigger is read. A missing parameter falls through as Bool, so the
    // warning is still logged once and the result is false.
    const bool trigger =
        _controller && _controller->FindParameter(id) >= 0 &&
        _controller->parameters()[static_cast<size_t>(_controller->FindParameter(id))].type ==
            ParameterType::Trigger;
    const Value* slot = ParameterValue(id, trigger ? ParameterType::Trigger : ParameterType::Bool, name);
    return slot != nullptr && slot->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* slot = ParameterValue(StringToHash(name), ParameterType::Float, name)) {
        slot->f = value;
    }
}

void Animator::SetFloat(int id, float value) {
    if (Value* slot = ParameterValue(id, ParameterType::Float, {})) {
        slot->f = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const Value* slot = ParameterValue(StringToHash(name), ParameterType::Float, name);
    return slot != nullptr ? slot->f : 0.0f;
}

float Animator::GetFloat(int id) const {
    const Value* slot = ParameterValue(id, ParameterType::Float, {});
    return slot != nullptr ? slot->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* slot = ParameterValue(StringToHash(name), ParameterType::Int, name)) {
        slot->i = value;
    }
}

void Animator::SetInteger(int id, int value) {
    if (Value* slot = ParameterValue(id, ParameterType::Int, {})) {
        slot->i = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const Value* slot = ParameterValue(StringToHash(name), ParameterType::Int, name);
    return slot != nullptr ? slot->i : 0;
}

int Animator::GetInteger(int id) const {
    const Value* slot = ParameterValue(id, ParameterType::Int, {});
    return slot != nullptr ? slot->i : 0;
}

// The trigger stays set until a transition that has it among its conditions is taken, ResetTrigger
// clears it or the values are rebuilt.
void Animator::SetTrigger(std::string_view name) {
    if (Value* slot = ParameterValue(StringToHash(name), ParameterType::Trigger, name)) {
        slot->b = true;
    }
}

void Animator::SetTrigger(int id) {
    if (Value* slot = ParameterValue(id, ParameterType::Trigger, {})) {
        slot->b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* slot = ParameterValue(StringToHash(name), ParameterType::Trigger, name)) {
        slot->b = false;
    }
}

void Animator::ResetTrigger(int id) {
    if (Value* slot = ParameterValue(id, ParameterType::Trigger, {})) {
        slot->b = false;
    }
}

int Animator::parameterCount() const {
    return _controller ? static_cast<int>(_controller->parameters().size()) : 0;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return _controller ? _controller->parameters() : none;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!_controller) {
        Debug::LogWarning(kNoController);
        return;
    }
    // There is a single layer, so only index 0 and the -1 default selector are accepted.
    if (layer != -1 && layer != 0) {
        Debug::LogWarning(fmt::format("Invalid Layer Index '{}'", layer));
        return;
    }
    const int state = _controller->FindState(stateNameHash);
    if (state < 0) {
        Debug::LogWarning("Animator.GotoState: State could not be found");
        return;
    }
    // Negative infinity means that no start time was asked for: a different state starts from 0,
    // while the current one keeps playing undisturbed. With any other value, even the current
    // state is entered again at that time.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (state != _state) {
            Enter(state, 0);
        }
        return;
    }
    Enter(state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    AnimatorStateInfo info;
    // Unlike Play, this accepts only 0; a bad index, a missing controller or no current state
    // gives a default-constructed info.
    if (layerIndex != 0) {
        Debug::LogError(fmt::format("Invalid Layer Index '{}'", layerIndex));
        return info;
    }
    if (!_controller || _state < 0) {
        return info;
    }
    const AnimatorState& state = _controller->states()[static_cast<size_t>(_state)];
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.nameHash;
    // These are the state's own speed and its parameter's multiplier; the animator's overall speed
    // is left out, though Rate includes it.
    info.speed = state.speed;
    info.speedMultiplier =
        state.speedParameterIndex >= 0 ? _values[static_cast<size_t>(state.speedParameterIndex)].f : 1.0f;
    const float length = state.motion ? state.motion->length() : 0.0f;
    info.length = length;
    info.loop = state.motion && state.motion->isLooping();
    // A state without length has played through once it has been updated.
    info.normalizedTime =
        length > 0 ? static_cast<float>(_stateTime / length) : (_stateTime > 0 ? 1.0f : 0.0f);
    return info;
}

// Needs a controller and a current state, which Update checks first. The three factors multiply:
// an animator speed of 2, a state speed of 0.5 and a parameter at 3 give 3. A negative product
// runs the time backwards.
float Animator::Rate() const {
    const AnimatorState& state = _controller->states()[static_cast<size_t>(_state)];
    const float          multiplier =
        state.speedParameterIndex >= 0 ? _values[static_cast<size_t>(state.speedParameterIndex)].f : 1.0f;
    return _speed * state.speed * multiplier;
}

void Animator::Update() {
    if (_updateMode == AnimatorUpdateMode::Normal) {
        Update(Time::deltaTime());
    } else if (_updateMode == AnimatorUpdateMode::UnscaledTime) {
        Update(Time::unscaledDeltaTime());
    }
}

void Animator::FixedUpdate() {
    if (_updateMode == AnimatorUpdateMode::AnimatePhysics) {
        Update(Time::fixedDeltaTime());
    }
}

void Animator::OnDisable() {
    // Without the keep flag, disabling also returns every parameter to its default, so values set
    // earlier are lost when the object is enabled again.
    if (!_keepStateOnDisable) {
        ResetToDefaults();
    }
}

void Animator::Update(float deltaTime) {
    if (!_controller || _state < 0) {
        return;
    }
    const auto&  clip = _controller->states()[static_cast<size_t>(_state)].motion;
    const double length = clip ? clip->length() : 0.0;
    const double from = _stateTime;
    // Playing backwards moves the time back (a looping clip wraps round) without events.
    double to = from + static_cast<double>(deltaTime) * Rate();
    if (to < 0) {
        to = clip && clip->isLooping() && length > 0 ? std::fmod(to, length) + length : 0;
    }
    _stateTime = to;
    // Remembered before events fire, because a receiver can call Play or swap the controller. The
    // clip reference above may then point into a freed controller, so nothing past the check below
    // uses it.
    const uint64_t entered = _entered;
    if (to > from) {
        FireEvents(from, to);
        if (_entered != entered || !IsAlive()) {
            return;  // a receiver moved the animator on; what it chose stands
        }
    }
    // A clip without length counts as played through from its first update.
    const double fromNormalised = length > 0 ? from / length : (from > 0 ? 1.0 : 0.0);
    const double toNormalised = length > 0 ? to / length : 1.0;
    // One transition at most is taken per update. Time left over after the exit point is not
    // carried into the new state, which begins at the transition's own offset.
    TakeTransition(fromNormalised, toNormalised);
}

void Animator::FireEvents(double from, double to) {
    // Held so a receiver that swaps the controller cannot free the clip under this loop.
    const std::shared_ptr<RuntimeAnimatorController> controller = _controller;
    const std::shared_ptr<AnimationClip> clip = controller->states()[static_cast<size_t>(_state)].motion;
    if (!clip || clip->events().empty()) {
        return;
    }
    const uint64_t entered = _entered;
    const double   length = clip->length();
    // Checked before every event, so the remaining events of this clip are dropped as soon as a
    // receiver enters another state, restarts this one or destroys the animator.
    const auto     still = [&] { return _entered == entered && IsAlive(); };
    if (length <= 0) {
        // Everything happens at once, on the first update of the state.
        for (size_t i = 0; from == 0 && i < clip->events().size() && still(); ++i) {
            Dispatch(clip, i);
        }
        return;
    }
    if (!clip->isLooping()) {
        // The end of the clip is inclusive, once: an event placed at the length fires on arrival.
        const bool   arriving = from < length && to >= length;
        const double end = std::min(to, length);
        for (size_t i = 0; i < clip->events().size() && still(); ++i) {
            const double at = clip->events()[i].time;
            if ((at >= from && at < end) || (arriving && at == length)) {
                Dispatch(clip, i);
            }
        }
        return;
    }
    double       loop = std::floor(from / length);
    const double last = std::floor(to / length);
    // With a length of 1, a jump from 0 to 200 starts at loop 136 instead of loop 0.
    loop = std::max(loop, last - kMaxLoopsPerUpdate);
    for (; loop <= last && still(); loop += 1) {
        for (size_t i = 0; i < clip->events().size() && still(); ++i) {
            // The state time keeps growing across loops, so the event is shifted to the loop under
            // test: an event at 0.4 in a clip of 2 seconds falls at 4.4 in loop 2. The range
            // includes its start and excludes its end, so an event exactly at the end waits for
            // the next update and does not fire twice.
            const double at = loop * length + clip->events()[i].time;
            if (at >= from && at < to) {
                Dispatch(clip, i);
            }
        }
    }
}

void Animator::Dispatch(const std::shared_ptr<AnimationClip>& clip, size_t eventIndex) {
    DispatchScratch  nested;
    // The member scratch is reused to spare allocations, but only by the outermost dispatch. A
    // receiver that causes another dispatch gets the local one, otherwise it would overwrite the
    // event and receiver list still in use. The choice must come before the depth counter is
    // raised.
    DispatchScratch& scratch = _dispatching == 0 ? _dispatchScratch : nested;
    struct Depth {
        int& count;
        explicit Depth(int& value) : count(++value) {}
        // Lowering the count in a destructor keeps it balanced however the function is left.
        ~Depth() { --count; }
    } const depth(_dispatching);
    // Copied: a receiver may change the clip's event list, or this object's components.
    const AnimationEvent& source = clip->events()[eventIndex];
    AnimationEvent&       event = scratch.event;
    event.time = source.time;
    event.functionName.assign(source.functionName);
    event.stringParameter.assign(source.stringParameter);
    scratch.receivers.clear();
    // Receivers are collected before any is called, since a call may add or remove components and
    // disturb this iteration.
    for (const auto& component : gameObject()->components()) {
        if (component->IsAlive()) {
            if (auto* const receiver = dynamic_cast<IAnimationEventReceiver*>(component.get())) {
                scratch.receivers.push_back(receiver);
            }
        }
    }
    bool taken = false;
    for (IAnimationEventReceiver* const receiver : scratch.receivers) {
        Runtime::Guarded(
            [&] { taken = receiver->OnAnimationEvent(event.functionName, event.stringParameter) || taken; });
    }
    if (!taken) {
        Debug::LogError(
            fmt::format("'{}' AnimationEvent '{}' on animation '{}' has no receiver! Are you missing a "
                        "component?",
                        gameObject()->name(), event.functionName, clip->name()));
    }
}

bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    // All conditions must hold, and a transition without conditions passes at once.
    for (const AnimatorCondition& condition : transition.conditions) {
        const Value& value = _values[static_cast<size_t>(condition.parameterIndex)];
        const bool   isInt = _controller->parameters()[static_cast<size_t>(condition.parameterIndex)].type ==
                           AnimatorControllerParameterType::Int;
        const float number = isInt ? static_cast<float>(value.i) : value.f;
        bool        holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = value.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !value.b;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // Equality uses the integer slot and cuts the threshold to a whole number, so a
            // threshold of 2.9 compares as 2.
            holds = value.i == static_cast<int32_t>(condition.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            holds = value.i != static_cast<int32_t>(condition.threshold);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::TakeTransition(double fromNormalised, double toNormalised) {
    const auto& states = _controller->states();
    const bool  looping =
        states[static_cast<size_t>(_state)].motion && states[static_cast<size_t>(_state)].motion->isLooping();
    const auto& transitions = _controller->transitions();
    // Any-state transitions are looked at first, as the engine does.
    for (const uint32_t index : _controller->TransitionsFrom(_state)) {
        const AnimatorStateTransition& transition = transitions[index];
        if (transition.hasExitTime) {
            // A looping clip with an exit time below 1 can leave only in the update that passes
            // that point, once per loop: for 0.75, moving from 1.6 to 1.8 raises the count from 1
            // to 2, while 1.8 to 1.9 leaves it at 2. In other cases the exit stays open once
            // reached, so the conditions may come true later.
            const double exit = transition.exitTime;
            const bool   reached = !looping || exit >= 1
                                       ? toNormalised >= exit
                                       : Occurrences(toNormalised, exit) > Occurrences(fromNormalised, exit);
            if (!reached) {
                continue;
            }
        }
        if (!ConditionsHold(transition)) {
            continue;
        }
        // Triggers are used up only by the transition actually taken; those of rejected
        // transitions stay set for a later update. Clearing them before Enter keeps one trigger
        // from firing a second transition.
        for (const AnimatorCondition& condition : transition.conditions) {
            const auto at = static_cast<size_t>(condition.parameterIndex);
            if (_controller->parameters()[at].type == AnimatorControllerParameterType::Trigger) {
                _values[at].b = false;
            }
        }
        // The first transition that passes wins, so the order in TransitionsFrom is the priority.
        Enter(transition.toIndex, transition.offset);
        return true;
    }
    return false;
}

}  // namespace Engine

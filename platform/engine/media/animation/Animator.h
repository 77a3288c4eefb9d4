#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Fields;
class IAnimationEventReceiver;

enum class AnimatorUpdateMode {
    Normal = 0,          // each frame, by the scaled frame time
    AnimatePhysics = 1,  // each fixed step
    UnscaledTime = 2,    // each frame, by the real frame time
};

// Where the animator's layer stands: the current state and how far it has played.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Base Layer." + the state's name
    int shortNameHash = 0;  // hash of the state's name
    // Loops completed plus the fraction of the current one. As in the engine it goes on counting
    // past 1 on a clip that does not loop (the pose holds at the end).
    float normalizedTime = 0;
    float length = 0;           // the clip's length in seconds
    float speed = 1;            // the state's speed
    float speedMultiplier = 1;  // the value of its speed parameter, 1 without one
    bool  loop = false;

    int nameHash() const { return fullPathHash; }
    // True for the state's name or its full path ("Base Layer.Run").
    bool IsName(std::string_view name) const;
};

// Plays a RuntimeAnimatorController's state machine: parameters set by name or hash, states
// that advance by the frame time, transitions on the parameters and exit times, and the clips'
// animation events, which go to the IAnimationEventReceiver components of this object. Nothing
// is posed. One layer (index 0).
//
// Each update first advances the current state (firing the events its clip passes: an event
// fires once per pass over its time, at every loop of a looping clip, and an event at the very
// end of a clip that does not loop fires when the end is reached), then takes at most one
// transition, any-state transitions first. A parameter set during a frame counts in that
// frame's update when it was set before the animator's Update ran, else in the next. Disabling the animator
// puts the default state and the parameters' defaults back unless `keepAnimatorStateOnDisable`.
//
// Scene fields: "runtimeAnimatorController" (the controller's resource name), "speed",
// "updateMode" (0 Normal, 1 AnimatePhysics, 2 UnscaledTime), "keepAnimatorStateOnDisable".
class Animator final : public Behaviour {
    ENGINE_COMPONENT("Animator")

public:
    // FNV-1a over the name's UTF-8 bytes, as a signed 32-bit value; stable across runs.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    void Reflect(Fields& fields) override;

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
        return _controller;
    }
    // A different controller starts over: its parameters take their defaults and its default
    // state plays from the start.
    void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    float              speed() const { return _speed; }
    void               set_speed(float value) { _speed = value; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void               set_updateMode(AnimatorUpdateMode value) { _updateMode = value; }
    bool               keepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
    void               set_keepAnimatorStateOnDisable(bool value) { _keepStateOnDisable = value; }

    // Setting or reading a parameter the controller does not have (or of another type) logs
    // the engine's warning "Parameter '<name>' does not exist." and changes nothing.
    void  SetBool(std::string_view name, bool value);
    void  SetBool(int id, bool value);
    bool  GetBool(std::string_view name) const;
    bool  GetBool(int id) const;
    void  SetFloat(std::string_view name, float value);
    void  SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void  SetInteger(std::string_view name, int value);
    void  SetInteger(int id, int value);
    int   GetInteger(std::string_view name) const;
    int   GetInteger(int id) const;
    // A trigger stays set until a transition that tests it is taken, or until it is reset;
    // GetBool reads it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    int                                             parameterCount() const;
    const std::vector<AnimatorControllerParameter>& parameters() const;

    // Goes to a state by name or hash (short or full path). With the default normalizedTime a
    // state that is already playing goes on as it is; otherwise it starts there. An unknown
    // state logs "Animator.GotoState: State could not be found" and changes nothing.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void                   Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void                   Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // Advances the state machine by `deltaTime` seconds at once (the frame loop calls it with
    // the frame time of the update mode).
    void Update(float deltaTime);

    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Value {
        float   f = 0;
        int32_t i = 0;
        bool    b = false;
    };

    // The value of a parameter of that type, or nullptr (with the engine's warning).
    Value*       ParameterValue(int hash, AnimatorControllerParameterType type, std::string_view name);
    const Value* ParameterValue(int hash, AnimatorControllerParameterType type, std::string_view name) const;
    bool         GetBool(int id, std::string_view name) const;
    void         ResetToDefaults();
    void         Enter(int state, float normalizedTime);
    void         FireEvents(double from, double to);
    void         Dispatch(const std::shared_ptr<AnimationClip>& clip, size_t eventIndex);
    bool         TakeTransition(double fromNormalised, double toNormalised);
    bool         ConditionsHold(const AnimatorStateTransition& transition) const;
    float        Rate() const;

    std::shared_ptr<RuntimeAnimatorController> _controller;
    std::vector<Value>                         _values;  // one per controller parameter
    int                                        _state = -1;
    double             _stateTime = 0;  // clip seconds since the state began, unwrapped
    uint64_t           _entered = 0;    // counts state changes, so events stop after one
    float              _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool               _keepStateOnDisable = false;

    // What an event dispatch copies: the event and the receivers. The animator's own storage is
    // reused, so a steady animation allocates nothing; a dispatch that starts while another runs
    // (a receiver firing more events) takes its own.
    struct DispatchScratch {
        AnimationEvent                        event;
        std::vector<IAnimationEventReceiver*> receivers;
    };
    DispatchScratch _dispatchScratch;
    int             _dispatching = 0;
};

}  // namespace Engine

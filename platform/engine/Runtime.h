#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;

// Where in the frame a hook of another engine service (input, physics, tweens) runs.
enum class FramePhase {
    Input,        // before the fixed steps
    PhysicsStep,  // after each fixed step's FixedUpdate: triggers and bodies
    Tweens,       // after LateUpdate
    EndOfFrame,   // before end-of-frame destruction
};

// The engine's frame loop and object lifecycle. One per process; `Reset` gives tests a clean
// world. Each `Step` runs: scene operations, input, pending starts, fixed steps (FixedUpdate and
// physics), pending starts, Update, routines, due task continuations, LateUpdate, tweens,
// end-of-frame routines and hooks, the end-of-frame destruction, and the commit of the preferences
// the frame wrote (one batch per frame, see PlayerPrefs::BeginFrame).
class Runtime {
public:
    // Destroys every object (with their OnDisable/OnDestroy), clears routines, scheduled work,
    // scenes and the clocks, and opens an empty active scene. A component's flows end with it, on
    // its destroy token; the detached flows still waiting then (forgotten tasks and the tasks they
    // wait on) are freed without running on, since nothing can resume them. Never call it from
    // inside a flow.
    static void Reset();

    // Advances one frame by `deltaSeconds` of real time (scaled by Time::timeScale for game time).
    static void Step(float deltaSeconds);
    // Steps frames of `frameSeconds` until `seconds` of real time have passed.
    static void Run(float seconds, float frameSeconds = 1.0f / 60.0f);

    using HookId = uint64_t;
    static HookId AddHook(FramePhase phase, std::function<void()> hook);
    static void   RemoveHook(HookId id);

    // Counts the worlds: every Reset starts a new one. Services that keep state per world (input,
    // tweens, UI routing) compare it to know when to start afresh.
    static uint64_t WorldId();

    // Raised by the runner as a device would.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // Engine internals used by the object model, scenes and loaders.
    static GameObject* NewGameObject(std::string name, Transform* parent, int sceneHandle);
    static void        RegisterComponent(GameObject* owner, Component* component);
    // While suspended (scene and prefab construction), new components get no lifecycle calls;
    // the loader activates the built hierarchy when it is whole.
    static void SuspendLifecycle();
    static void ResumeLifecycle();
    static bool LifecycleSuspended();
    // Awake and OnEnable for everything under `root` that is active and not yet woken/enabled.
    static void Activate(GameObject* root);
    // OnDisable for everything under `root` that was enabled; its routines end.
    static void Deactivate(GameObject* root);
    static void BehaviourEnabledChanged(Behaviour* behaviour);
    static void QueueDestroy(Object* object, float delaySeconds);
    // Destroys at once with the usual callbacks (scene unloads and resets).
    static void DestroyNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    // Frees a hierarchy that never received lifecycle calls (a failed load).
    static void DiscardUnstarted(GameObject* root);
    // Every live object in creation order, as a new list; per-frame code walks them in place with
    // ForEachObject instead.
    static std::vector<GameObject*> Objects();
    // Calls `visit(GameObject*)` for every live object in creation order until it returns false.
    // Objects made during the walk are visited too; nothing is copied. (Defined in GameObject.h,
    // where objects are whole.)
    template <class Visit>
    static void   ForEachObject(Visit&& visit);
    static size_t ComponentCount();
    static size_t ObjectCount();
    // Calls `call`, logging what escapes it.
    static void Guard(const std::function<void()>& call);
    // The same without wrapping `call` in a std::function: nothing is allocated or copied, and a
    // call that does not throw costs nothing more than the call.
    template <class Call>
    static void Guarded(Call&& call) {
        try {
            call();
        } catch (...) {
            LogEscapedException();
        }
    }

    // The components whose Awake, OnEnable or Start threw since the last Reset, each as
    // "Type on 'Root/Object' (Start): message", in the order they failed; the first
    // kMaxStartFailures are kept, StartFailureCount counts them all. A run treats any as a
    // failure of its content.
    static constexpr size_t                kMaxStartFailures = 32;
    static const std::vector<std::string>& StartFailures();
    static size_t                          StartFailureCount();

    // Counts changes of the object structure: parents, components added or destroyed, objects
    // activated, deactivated or destroyed. Caches of what the hierarchy decides (a collider's
    // body) are valid while it stays the same.
    static uint64_t StructureVersion();
    static void     StructureChanged();

private:
    struct Internal;
    // Logs the exception being handled; call only from inside a catch block.
    [[gnu::cold]] static void LogEscapedException();
    // Logs it and records it as `component`'s failure to start in `phase`; call only from inside a
    // catch block.
    [[gnu::cold]] static void RecordStartFailure(Component* component, std::string_view phase);
    // The object storage in creation order (freed slots are null; dying objects are still there).
    static const std::vector<std::unique_ptr<GameObject>>& Storage();
};

}  // namespace Engine

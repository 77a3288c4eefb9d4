#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
// end-of-frame routines and hooks, then the end-of-frame destruction.
class Runtime {
public:
    // Destroys every object (with their OnDisable/OnDestroy), clears routines, scheduled work,
    // scenes and the clocks, and opens an empty active scene.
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
    static void                     DiscardUnstarted(GameObject* root);
    static std::vector<GameObject*> Objects();
    static size_t                   ComponentCount();
    // Calls `call`, logging what escapes it.
    static void Guard(const std::function<void()>& call);

private:
    struct Internal;
};

}  // namespace Engine

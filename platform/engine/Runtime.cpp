#include "platform/engine/Runtime.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

struct Tracked {
    Component* component;
    uint32_t   slot;
    uint32_t   generation;
    bool       Alive() const { return Object::IsAlive(slot, generation); }
};

struct DelayedDestroy {
    double   due;
    Object*  object;
    uint32_t slot;
    uint32_t generation;
};

struct Hook {
    Runtime::HookId       id;
    FramePhase            phase;
    std::function<void()> call;
};

struct RuntimeState {
    std::vector<std::unique_ptr<GameObject>> objects;     // creation order; freed slots are null
    std::vector<Component*>                  updateList;  // creation order; freed entries are null
    std::vector<Tracked>                     startQueue;
    std::vector<DelayedDestroy>              destroyQueue;  // due 0: end of this frame
    std::vector<Hook>                        hooks;
    Runtime::HookId                          nextHookId = 1;
    int                                      lifecycleSuspended = 0;
    int                                      passes = 0;  // update passes running: no compaction
    double                                   fixedAccumulator = 0;
    double                                   wallClockRemainderMs = 0;
    size_t                                   liveComponents = 0;
    uint64_t                                 worldId = 1;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

}  // namespace

// The lifecycle steps; a member of Runtime so it may touch the objects' engine-side state.
struct Runtime::Internal {
    static void RunHooks(FramePhase phase) {
        auto& hooks = State().hooks;
        for (size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i].phase == phase) {
                auto call = hooks[i].call;  // a hook may remove itself while running
                Runtime::Guard(call);
            }
        }
    }

    static void CollectPreorder(GameObject* root, std::vector<GameObject*>& out, bool activeOnly) {
        if (activeOnly && !root->activeSelf()) {
            return;
        }
        out.push_back(root);
        for (Transform* child : root->transform()->children()) {
            CollectPreorder(child->gameObject(), out, activeOnly);
        }
    }

    static void QueueStart(Component* component) {
        if (component->HasStarted()) {
            return;
        }
        State().startQueue.push_back({component, component->Slot(), component->Generation()});
    }

    static void FlushStarts() {
        auto&        queue = State().startQueue;
        const size_t count = queue.size();
        for (size_t i = 0; i < count && i < queue.size(); ++i) {
            Tracked entry = queue[i];
            if (!entry.Alive()) {
                continue;
            }
            Component* component = entry.component;
            if (component->HasStarted() || !component->_enableCalled) {
                continue;  // a disabled component starts when it is next enabled
            }
            component->_started = true;
            Runtime::Guard([component] { component->Start(); });
        }
        queue.erase(queue.begin(),
                    queue.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue.size())));
    }

    template <class Call>
    static void UpdatePass(Call call) {
        RuntimeState& state = State();
        ++state.passes;
        const size_t count = state.updateList.size();
        for (size_t i = 0; i < count; ++i) {
            Component* component = state.updateList[i];
            if (component == nullptr || !component->_started || !component->_enableCalled ||
                component->_destroying) {
                continue;
            }
            Runtime::Guard([&] { call(component); });
        }
        --state.passes;
    }

    static void CompactStorage() {
        RuntimeState& state = State();
        if (state.passes > 0) {
            return;
        }
        auto& list = state.updateList;
        if (list.size() > 2 * state.liveComponents + 64) {
            size_t out = 0;
            for (Component* component : list) {
                if (component != nullptr) {
                    component->_updateIndex = static_cast<int>(out);
                    list[out++] = component;
                }
            }
            list.resize(out);
        }
        auto&  objects = state.objects;
        size_t live = 0;
        for (auto& object : objects) {
            live += object != nullptr ? 1 : 0;
        }
        if (objects.size() > 2 * live + 64) {
            size_t out = 0;
            for (auto& object : objects) {
                if (object) {
                    object->_storageIndex = static_cast<int>(out);
                    objects[out++] = std::move(object);
                }
            }
            objects.resize(out);
        }
    }

    static void Unlist(Component* component) {
        RuntimeState& state = State();
        if (component->_updateIndex >= 0 &&
            static_cast<size_t>(component->_updateIndex) < state.updateList.size() &&
            state.updateList[static_cast<size_t>(component->_updateIndex)] == component) {
            state.updateList[static_cast<size_t>(component->_updateIndex)] = nullptr;
            --state.liveComponents;
        }
        component->_updateIndex = -1;
    }

    static void DisableComponent(Component* component) {
        if (component->_enableCalled) {
            component->_enableCalled = false;
            Runtime::Guard([component] { component->OnDisable(); });
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
            RoutineRunner::StopAll(behaviour);
        }
    }

    static void CancelDestroyToken(Component* component) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
            if (behaviour->_destroySource && !behaviour->_destroySource->IsCancellationRequested()) {
                Runtime::Guard([behaviour] { behaviour->_destroySource->Cancel(); });
            }
        }
    }

    static void WakeAndEnable(Component* component) {
        GameObject* owner = component->gameObject();
        if (!component->_awoken) {
            component->_awoken = true;
            Runtime::Guard([component] { component->Awake(); });
        }
        if (!component->IsAlive() || component->_destroying || !owner->activeInHierarchy()) {
            return;
        }
        if (component->IsEnabledSelf() && !component->_enableCalled) {
            component->_enableCalled = true;
            Runtime::Guard([component] { component->OnEnable(); });
            if (component->IsAlive()) {
                QueueStart(component);
            }
        }
    }

    static void FreeHierarchy(GameObject* root) {
        RuntimeState&            state = State();
        std::vector<GameObject*> all;
        CollectPreorder(root, all, false);
        if (Transform* parent = root->transform()->parent()) {
            auto& siblings = parent->_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform()), siblings.end());
        } else {
            SceneManager::RemoveRoot(root->_sceneHandle, root);
        }
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            GameObject* object = *it;
            for (const auto& component : object->components()) {
                component->_destroying = true;
                Unlist(component.get());
                component->MarkDestroyed();
            }
            object->MarkDestroyed();
            const int index = object->_storageIndex;
            object->_storageIndex = -1;
            if (index >= 0) {
                state.objects[static_cast<size_t>(index)].reset();
            }
        }
    }

    static void ProcessDestroyQueue() {
        RuntimeState& state = State();
        const double  now = Time::timeAsDouble();
        // Destroying may queue more destruction; loop until nothing due is left.
        for (int round = 0; round < 64; ++round) {
            std::vector<DelayedDestroy> due;
            auto&                       queue = state.destroyQueue;
            for (size_t i = 0; i < queue.size();) {
                if (queue[i].due <= now) {
                    due.push_back(queue[i]);
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            if (due.empty()) {
                return;
            }
            for (const DelayedDestroy& entry : due) {
                Object* object = Object::FromSlot(entry.slot, entry.generation);
                if (object == nullptr) {
                    continue;
                }
                if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                    Runtime::DestroyNow(gameObject);
                } else if (auto* component = dynamic_cast<Component*>(object)) {
                    Runtime::DestroyComponentNow(component);
                }
            }
        }
    }
};

void Runtime::Guard(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("A non-standard exception escaped an engine callback.");
    }
}

GameObject* Runtime::NewGameObject(std::string name, Transform* parent, int sceneHandle) {
    RuntimeState&               state = State();
    std::unique_ptr<GameObject> object(new GameObject());
    object->set_name(std::move(name));
    auto transform = std::make_shared<Transform>();
    transform->_gameObject = object.get();
    transform->_awoken = true;
    transform->_started = true;
    object->_transform = transform.get();
    object->_components.push_back(std::move(transform));
    GameObject* raw = object.get();
    raw->_storageIndex = static_cast<int>(state.objects.size());
    state.objects.push_back(std::move(object));
    if (parent != nullptr) {
        raw->_sceneHandle = parent->gameObject()->_sceneHandle;
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
    } else {
        raw->_sceneHandle = sceneHandle != 0 ? sceneHandle : SceneManager::GetActiveScene().handle();
        SceneManager::AddRoot(raw->_sceneHandle, raw);
    }
    return raw;
}

void Runtime::RegisterComponent(GameObject* owner, Component* component) {
    RuntimeState& state = State();
    component->_gameObject = owner;
    component->_updateIndex = static_cast<int>(state.updateList.size());
    state.updateList.push_back(component);
    ++state.liveComponents;
    if (state.lifecycleSuspended == 0 && owner->activeInHierarchy()) {
        Internal::WakeAndEnable(component);
    }
}

void Runtime::SuspendLifecycle() {
    ++State().lifecycleSuspended;
}
void Runtime::ResumeLifecycle() {
    --State().lifecycleSuspended;
}
bool Runtime::LifecycleSuspended() {
    return State().lifecycleSuspended > 0;
}

void Runtime::Activate(GameObject* root) {
    if (LifecycleSuspended() || !root->activeInHierarchy()) {
        return;
    }
    std::vector<GameObject*> objects;
    Internal::CollectPreorder(root, objects, true);
    std::vector<std::pair<std::shared_ptr<Component>, GameObject*>> components;
    for (GameObject* object : objects) {
        for (const auto& component : object->components()) {
            components.emplace_back(component, object);
        }
    }
    for (auto& [component, object] : components) {
        if (!component->IsAlive() || component->_destroying || !object->activeInHierarchy()) {
            continue;
        }
        Internal::WakeAndEnable(component.get());
    }
}

void Runtime::Deactivate(GameObject* root) {
    if (LifecycleSuspended()) {
        return;
    }
    std::vector<GameObject*> objects;
    Internal::CollectPreorder(root, objects, false);
    std::vector<std::shared_ptr<Component>> components;
    for (GameObject* object : objects) {
        for (const auto& component : object->components()) {
            components.push_back(component);
        }
    }
    for (auto& component : components) {
        if (component->IsAlive()) {
            Internal::DisableComponent(component.get());
        }
    }
}

void Runtime::BehaviourEnabledChanged(Behaviour* behaviour) {
    if (LifecycleSuspended() || behaviour->gameObject() == nullptr) {
        return;
    }
    if (behaviour->enabled()) {
        if (behaviour->gameObject()->activeInHierarchy()) {
            Internal::WakeAndEnable(behaviour);
        }
    } else if (behaviour->_enableCalled) {
        behaviour->_enableCalled = false;
        Guard([behaviour] { behaviour->OnDisable(); });
    }
}

void Runtime::QueueDestroy(Object* object, float delaySeconds) {
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    const double due = delaySeconds > 0 ? Time::timeAsDouble() + delaySeconds : 0;
    State().destroyQueue.push_back({due, object, object->Slot(), object->Generation()});
}

void Runtime::DestroyNow(GameObject* object) {
    if (object == nullptr || !object->IsAlive() || object->_destroying) {
        return;
    }
    std::vector<GameObject*> all;
    Internal::CollectPreorder(object, all, false);
    std::vector<std::shared_ptr<Component>> components;
    for (GameObject* each : all) {
        each->_destroying = true;
        for (const auto& component : each->components()) {
            components.push_back(component);
        }
    }
    for (auto& component : components) {
        Internal::DisableComponent(component.get());
    }
    for (auto& component : components) {
        component->_destroying = true;
        Internal::CancelDestroyToken(component.get());
        if (component->_awoken && dynamic_cast<Transform*>(component.get()) == nullptr) {
            Guard([&component] { component->OnDestroy(); });
        }
    }
    Internal::FreeHierarchy(object);
}

void Runtime::DestroyComponentNow(Component* component) {
    if (component == nullptr || !component->IsAlive() || component->_destroying) {
        return;
    }
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Debug::LogError("Can't destroy Transform component. If you want to destroy the game object, "
                        "call Destroy on the game object instead.");
        return;
    }
    GameObject*                owner = component->gameObject();
    std::shared_ptr<Component> keep = owner->SharedComponent(component);
    Internal::DisableComponent(component);
    component->_destroying = true;
    Internal::CancelDestroyToken(component);
    if (component->_awoken) {
        Guard([component] { component->OnDestroy(); });
    }
    Internal::Unlist(component);
    component->MarkDestroyed();
    auto& list = owner->_components;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

void Runtime::DiscardUnstarted(GameObject* root) {
    if (root != nullptr && root->IsAlive()) {
        Internal::FreeHierarchy(root);
    }
}

std::vector<GameObject*> Runtime::Objects() {
    std::vector<GameObject*> all;
    for (auto& object : State().objects) {
        if (object && object->IsAlive() && !object->_destroying) {
            all.push_back(object.get());
        }
    }
    return all;
}

size_t Runtime::ComponentCount() {
    return State().liveComponents;
}

Runtime::HookId Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    RuntimeState& state = State();
    const HookId  id = state.nextHookId++;
    state.hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Runtime::RemoveHook(HookId id) {
    auto& hooks = State().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; }),
                hooks.end());
}

void Runtime::Step(float deltaSeconds) {
    RuntimeState& state = State();
    const float   realDelta = deltaSeconds < 0 ? 0 : deltaSeconds;
    const float   gameDelta = std::min(realDelta, Time::s_maximumDeltaTime) * Time::s_timeScale;
    ++Time::s_frameCount;
    Time::s_unscaledDeltaTime = realDelta;
    Time::s_deltaTime = gameDelta;
    Time::s_time += gameDelta;
    Time::s_unscaledTime += realDelta;
    Scheduler::Main().SetNowMs(static_cast<int64_t>(std::floor(Time::s_unscaledTime * 1000.0 + 1e-6)));
    state.wallClockRemainderMs += static_cast<double>(realDelta) * 1000.0;
    const auto wholeMs = static_cast<int64_t>(std::floor(state.wallClockRemainderMs));
    state.wallClockRemainderMs -= static_cast<double>(wholeMs);
    WallClock::AdvanceMs(wholeMs);

    SceneManager::ProcessPending();
    Internal::RunHooks(FramePhase::Input);
    Internal::FlushStarts();

    state.fixedAccumulator += gameDelta;
    const double fixed = Time::s_fixedDeltaTime;
    while (fixed > 0 && state.fixedAccumulator + 1e-9 >= fixed) {
        state.fixedAccumulator -= fixed;
        Time::s_inFixedStep = true;
        Internal::UpdatePass([](Component* c) { c->FixedUpdate(); });
        Internal::RunHooks(FramePhase::PhysicsStep);
        Time::s_inFixedStep = false;
    }

    Internal::FlushStarts();
    Internal::UpdatePass([](Component* c) { c->Update(); });
    RoutineRunner::Step();
    Scheduler::Main().RunDue();
    Internal::UpdatePass([](Component* c) { c->LateUpdate(); });
    Internal::RunHooks(FramePhase::Tweens);
    RoutineRunner::StepEndOfFrame();
    Internal::RunHooks(FramePhase::EndOfFrame);
    Internal::ProcessDestroyQueue();
    Internal::CompactStorage();
}

void Runtime::Run(float seconds, float frameSeconds) {
    if (frameSeconds <= 0) {
        throw ArgumentOutOfRangeException("frameSeconds must be positive");
    }
    const auto frames = static_cast<int64_t>(std::ceil(seconds / frameSeconds - 1e-6));
    for (int64_t i = 0; i < frames; ++i) {
        Step(frameSeconds);
    }
}

void Runtime::SendApplicationPause(bool paused) {
    Internal::UpdatePass([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    Internal::UpdatePass([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    Internal::UpdatePass([](Component* c) { c->OnApplicationQuit(); });
}

uint64_t Runtime::WorldId() {
    return State().worldId;
}

void Runtime::Reset() {
    RuntimeState& state = State();
    // Objects first, with their callbacks, while routines and scheduled work still exist.
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<GameObject*> roots;
        for (auto& object : state.objects) {
            if (object && object->IsAlive() && object->transform()->parent() == nullptr) {
                roots.push_back(object.get());
            }
        }
        if (roots.empty()) {
            break;
        }
        for (GameObject* root : roots) {
            DestroyNow(root);
        }
    }
    state.objects.clear();
    state.updateList.clear();
    state.startQueue.clear();
    state.destroyQueue.clear();
    state.lifecycleSuspended = 0;
    state.passes = 0;
    state.fixedAccumulator = 0;
    state.wallClockRemainderMs = 0;
    state.liveComponents = 0;
    RoutineRunner::Reset();
    Scheduler::Main().Reset();
    Time::Reset();
    SceneManager::Reset();
    ++state.worldId;
}

void Time::Reset() {
    s_deltaTime = 0;
    s_unscaledDeltaTime = 0;
    s_fixedDeltaTime = 0.02f;
    s_time = 0;
    s_unscaledTime = 0;
    s_timeScale = 1;
    s_frameCount = 0;
    s_inFixedStep = false;
}

}  // namespace Engine

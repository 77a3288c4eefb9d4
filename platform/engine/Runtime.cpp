#include "platform/engine/Runtime.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HierarchyVersion.h"
#include "platform/engine/JsonRecordFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/Task.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Engine {
namespace {

// A list borrowed for one call and given back cleared, so that the calls that walk a hierarchy
// each frame (showing and hiding objects) keep their capacity instead of allocating. Calls nest
// (an OnEnable shows another object), so each nesting level borrows its own list.
template <class T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& spare = Spare();
        if (!spare.empty()) {
            _list = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ScratchList() {
        _list.clear();
        Spare().push_back(std::move(_list));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    static std::vector<std::vector<T>>& Spare() {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }

    std::vector<T> _list;
};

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

// Held by pointer, so a hook that adds hooks while it runs is not moved under its own feet; one
// removed while hooks run is only marked, and dropped once no pass walks the list.
struct Hook {
    Runtime::HookId       id;
    FramePhase            phase;
    std::function<void()> call;
    bool                  removed = false;
};

// The component lists, each in registration order. `All` holds every registered component (the
// application events go to all of them); the per-frame lists hold only the components whose type
// overrides that callback, so a frame calls nothing that would do nothing.
enum ListKind : size_t { All = 0, Fixed = 1, Frame = 2, Late = 3, ListCount = 4 };

struct ComponentList {
    std::vector<Component*> items;  // freed entries are null until compacted
    size_t                  holes = 0;
};

constexpr uint16_t kListCallbacks[ListCount] = {detail::kAllCallbacks, detail::kFixedUpdate, detail::kUpdate,
                                                detail::kLateUpdate};

// Every buffer is kept and reused, so a steady frame allocates nothing.
struct RuntimeState {
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; freed slots are null
    size_t                                   liveObjects = 0;
    ComponentList                            lists[ListCount];
    std::vector<Tracked>                     startQueue;
    std::vector<DelayedDestroy>              destroyQueue;  // due 0: end of this frame
    std::vector<DelayedDestroy>              dueNow;        // the part of it being destroyed
    std::vector<std::unique_ptr<Hook>>       hooks;
    int                                      hookPasses = 0;  // hook passes running: removal only marks
    bool                                     hooksRemoved = false;
    Runtime::HookId                          nextHookId = 1;
    int                                      lifecycleSuspended = 0;
    int                                      passes = 0;  // update passes running: no compaction
    double                                   fixedAccumulator = 0;
    double                                   wallClockRemainderMs = 0;
    size_t                                   liveComponents = 0;
    uint64_t                                 worldId = 1;
    uint64_t                                 structureVersion = 1;
    uint64_t                                 hierarchyVersion = 1;  // see HierarchyVersion.h
    std::vector<std::string>                 startFailures;         // the first kMaxStartFailures
    size_t                                   startFailureCount = 0;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

}  // namespace

// The lifecycle steps; a member of Runtime so it may touch the objects' engine-side state.
struct Runtime::Internal {
    // A callback that brings a component up (Awake, OnEnable, Start): what it throws is recorded as
    // that component's start failure.
    template <class Call>
    static void StartGuarded(Component* component, std::string_view phase, Call call) {
        try {
            call();
        } catch (...) {
            Runtime::RecordStartFailure(component, phase);
        }
    }

    static void RunHooks(FramePhase phase) {
        RuntimeState& state = State();
        auto&         hooks = state.hooks;
        ++state.hookPasses;
        // A hook added meanwhile runs in this pass when it belongs to it, as it always has.
        for (size_t i = 0; i < hooks.size(); ++i) {
            Hook* const hook = hooks[i].get();
            if (hook->phase == phase && !hook->removed) {
                Runtime::Guarded(hook->call);
            }
        }
        --state.hookPasses;
        if (state.hookPasses == 0 && state.hooksRemoved) {
            state.hooksRemoved = false;
            std::erase_if(hooks, [](const std::unique_ptr<Hook>& hook) { return hook->removed; });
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
            if (component->Overrides(detail::kStart)) {
                StartGuarded(component, "Start", [component] { component->Start(); });
            }
        }
        queue.erase(queue.begin(),
                    queue.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue.size())));
    }

    // Calls `call` for the started, enabled components of one list in registration order; those
    // registered during the pass wait for the next one.
    template <class Call>
    static void UpdatePass(ListKind kind, Call call) {
        RuntimeState& state = State();
        ++state.passes;
        const auto&  list = state.lists[kind].items;
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Component* const component = list[i];
            if (component == nullptr || !component->_started || !component->_enableCalled ||
                component->_destroying) {
                continue;
            }
            try {
                call(component);
            } catch (...) {
                Runtime::LogEscapedException();
            }
        }
        --state.passes;
    }

    // Application events go to every component that overrides them, in registration order.
    template <class Call>
    static void BroadcastPass(uint16_t kind, Call call) {
        UpdatePass(All, [kind, &call](Component* component) {
            if (component->Overrides(kind)) {
                call(component);
            }
        });
    }

    static void CompactList(ListKind kind) {
        ComponentList& list = State().lists[kind];
        if (list.holes <= list.items.size() / 2 + 32) {
            return;
        }
        size_t out = 0;
        for (Component* component : list.items) {
            if (component != nullptr) {
                component->_listIndex[kind] = static_cast<int>(out);
                list.items[out++] = component;
            }
        }
        list.items.resize(out);
        list.holes = 0;
    }

    static void CompactStorage() {
        RuntimeState& state = State();
        if (state.passes > 0) {
            return;
        }
        for (size_t kind = 0; kind < ListCount; ++kind) {
            CompactList(static_cast<ListKind>(kind));
        }
        auto& objects = state.objects;
        if (objects.size() > 2 * state.liveObjects + 64) {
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

    static void List(Component* component) {
        RuntimeState& state = State();
        for (size_t kind = 0; kind < ListCount; ++kind) {
            if (component->Overrides(kListCallbacks[kind])) {
                auto& items = state.lists[kind].items;
                component->_listIndex[kind] = static_cast<int>(items.size());
                items.push_back(component);
            }
        }
        ++state.liveComponents;
    }

    static void Unlist(Component* component) {
        RuntimeState& state = State();
        for (size_t kind = 0; kind < ListCount; ++kind) {
            const int index = component->_listIndex[kind];
            component->_listIndex[kind] = -1;
            ComponentList& list = state.lists[kind];
            if (index < 0 || static_cast<size_t>(index) >= list.items.size() ||
                list.items[static_cast<size_t>(index)] != component) {
                continue;
            }
            list.items[static_cast<size_t>(index)] = nullptr;
            ++list.holes;
            if (kind == All) {
                --state.liveComponents;
            }
        }
    }

    static void DisableComponent(Component* component) {
        if (component->_enableCalled) {
            component->_enableCalled = false;
            if (component->Overrides(detail::kOnDisable)) {
                Runtime::Guarded([component] { component->OnDisable(); });
            }
        }
        if (component->IsBehaviour()) {
            RoutineRunner::StopAll(static_cast<Behaviour*>(component));
        }
    }

    static void CancelDestroyToken(Component* component) {
        if (component->IsBehaviour()) {
            auto* const behaviour = static_cast<Behaviour*>(component);
            if (behaviour->_destroySource && !behaviour->_destroySource->IsCancellationRequested()) {
                Runtime::Guarded([behaviour] { behaviour->_destroySource->Cancel(); });
            }
        }
    }

    static void WakeAndEnable(Component* component) {
        GameObject* owner = component->gameObject();
        if (!component->_awoken) {
            component->_awoken = true;
            if (component->Overrides(detail::kAwake)) {
                StartGuarded(component, "Awake", [component] { component->Awake(); });
            }
        }
        if (!component->IsAlive() || component->_destroying || !owner->activeInHierarchy()) {
            return;
        }
        if (component->IsEnabledSelf() && !component->_enableCalled) {
            component->_enableCalled = true;
            if (component->Overrides(detail::kOnEnable)) {
                StartGuarded(component, "OnEnable", [component] { component->OnEnable(); });
            }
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
            if (index >= 0 && state.objects[static_cast<size_t>(index)]) {
                state.objects[static_cast<size_t>(index)].reset();
                --state.liveObjects;
            }
        }
        ++state.structureVersion;
        ++state.hierarchyVersion;
    }

    static void ProcessDestroyQueue() {
        RuntimeState& state = State();
        const double  now = Time::timeAsDouble();
        // Destroying may queue more destruction; loop until nothing due is left.
        for (int round = 0; round < 64; ++round) {
            auto& due = state.dueNow;
            auto& queue = state.destroyQueue;
            due.clear();
            // Keeps the order of what stays queued, as the due ones leave it.
            size_t kept = 0;
            for (size_t i = 0; i < queue.size(); ++i) {
                if (queue[i].due <= now) {
                    due.push_back(queue[i]);
                } else {
                    queue[kept++] = queue[i];
                }
            }
            queue.resize(kept);
            if (due.empty()) {
                return;
            }
            // What these destructions queue waits for the next round.
            for (size_t i = 0; i < due.size(); ++i) {
                const DelayedDestroy entry = due[i];
                Object*              object = Object::FromSlot(entry.slot, entry.generation);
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
    Guarded(call);
}

void Runtime::RecordStartFailure(Component* component, std::string_view phase) {
    RuntimeState& state = State();
    ++state.startFailureCount;
    std::string what = "a non-standard exception";
    try {
        throw;
    } catch (const std::exception& error) {
        Debug::LogException(error);
        what = error.what();
    } catch (...) {
        Debug::LogError("A non-standard exception escaped an engine callback.");
    }
    if (state.startFailures.size() < kMaxStartFailures) {
        const GameObject* const owner = component->gameObject();
        state.startFailures.push_back(fmt::format("{} on {} ({}): {}", component->TypeName(),
                                                  QuoteShort(owner != nullptr ? owner->HierarchyPath() : ""),
                                                  phase,
                                                  what.size() > 400 ? what.substr(0, 400) + "..." : what));
    }
}

const std::vector<std::string>& Runtime::StartFailures() {
    return State().startFailures;
}

size_t Runtime::StartFailureCount() {
    return State().startFailureCount;
}

void Runtime::LogEscapedException() {
    try {
        throw;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("A non-standard exception escaped an engine callback.");
    }
}

uint64_t Runtime::StructureVersion() {
    return State().structureVersion;
}

void Runtime::StructureChanged() {
    ++State().structureVersion;
}

namespace detail {

uint64_t HierarchyVersion() {
    return State().hierarchyVersion;
}

void HierarchyChanged() {
    ++State().hierarchyVersion;
}

}  // namespace detail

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
    ++state.liveObjects;
    ++state.structureVersion;
    ++state.hierarchyVersion;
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
    Internal::List(component);
    ++state.structureVersion;
    ++state.hierarchyVersion;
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
    ++State().structureVersion;
    ScratchList<GameObject*> objects;
    Internal::CollectPreorder(root, *objects, true);
    ScratchList<std::pair<std::shared_ptr<Component>, GameObject*>> components;
    for (GameObject* object : *objects) {
        for (const auto& component : object->components()) {
            components->emplace_back(component, object);
        }
    }
    for (auto& [component, object] : *components) {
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
    ++State().structureVersion;
    ScratchList<GameObject*> objects;
    Internal::CollectPreorder(root, *objects, false);
    ScratchList<std::shared_ptr<Component>> components;
    for (GameObject* object : *objects) {
        for (const auto& component : object->components()) {
            components->push_back(component);
        }
    }
    for (auto& component : *components) {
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
        if (behaviour->Overrides(detail::kOnDisable)) {
            Guarded([behaviour] { behaviour->OnDisable(); });
        }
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
        if (component->_awoken && component.get() != component->gameObject()->transform() &&
            component->Overrides(detail::kOnDestroy)) {
            Guarded([&component] { component->OnDestroy(); });
        }
    }
    Internal::FreeHierarchy(object);
}

void Runtime::DestroyComponentNow(Component* component) {
    if (component == nullptr || !component->IsAlive() || component->_destroying) {
        return;
    }
    if (component->gameObject() != nullptr && component == component->gameObject()->transform()) {
        Debug::LogError("Can't destroy Transform component. If you want to destroy the game object, "
                        "call Destroy on the game object instead.");
        return;
    }
    GameObject*                owner = component->gameObject();
    std::shared_ptr<Component> keep = owner->SharedComponent(component);
    Internal::DisableComponent(component);
    component->_destroying = true;
    Internal::CancelDestroyToken(component);
    if (component->_awoken && component->Overrides(detail::kOnDestroy)) {
        Guarded([component] { component->OnDestroy(); });
    }
    Internal::Unlist(component);
    component->MarkDestroyed();
    ++State().structureVersion;
    ++State().hierarchyVersion;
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
    all.reserve(State().liveObjects);
    ForEachObject([&all](GameObject* object) {
        all.push_back(object);
        return true;
    });
    return all;
}

const std::vector<std::unique_ptr<GameObject>>& Runtime::Storage() {
    return State().objects;
}

size_t Runtime::ComponentCount() {
    return State().liveComponents;
}

size_t Runtime::ObjectCount() {
    return State().liveObjects;
}

Runtime::HookId Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    RuntimeState& state = State();
    const HookId  id = state.nextHookId++;
    state.hooks.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
    return id;
}

void Runtime::RemoveHook(HookId id) {
    RuntimeState& state = State();
    if (state.hookPasses > 0) {
        for (const auto& hook : state.hooks) {
            if (hook->id == id) {
                hook->removed = true;
                state.hooksRemoved = true;
            }
        }
        return;
    }
    std::erase_if(state.hooks, [id](const std::unique_ptr<Hook>& hook) { return hook->id == id; });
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
    // Everything the frame writes to the preferences is committed together at its end.
    PlayerPrefs::BeginFrame();

    SceneManager::ProcessPending();
    Internal::RunHooks(FramePhase::Input);
    Internal::FlushStarts();

    state.fixedAccumulator += gameDelta;
    const double fixed = Time::s_fixedDeltaTime;
    while (fixed > 0 && state.fixedAccumulator + 1e-9 >= fixed) {
        state.fixedAccumulator -= fixed;
        Time::s_inFixedStep = true;
        Internal::UpdatePass(Fixed, [](Component* c) { c->FixedUpdate(); });
        Internal::RunHooks(FramePhase::PhysicsStep);
        Time::s_inFixedStep = false;
    }

    Internal::FlushStarts();
    Internal::UpdatePass(Frame, [](Component* c) { c->Update(); });
    RoutineRunner::Step();
    Scheduler::Main().RunDue();
    Internal::UpdatePass(Late, [](Component* c) { c->LateUpdate(); });
    Internal::RunHooks(FramePhase::Tweens);
    RoutineRunner::StepEndOfFrame();
    Internal::RunHooks(FramePhase::EndOfFrame);
    Internal::ProcessDestroyQueue();
    Internal::CompactStorage();
    PlayerPrefs::EndFrame();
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
    Internal::BroadcastPass(detail::kOnApplicationPause,
                            [paused](Component* c) { c->OnApplicationPause(paused); });
    // A paused application may be killed without another word: what it saved must be on the disk.
    if (paused) {
        PlayerPrefs::Save();
    }
}

void Runtime::SendApplicationFocus(bool focused) {
    Internal::BroadcastPass(detail::kOnApplicationFocus,
                            [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    Internal::BroadcastPass(detail::kOnApplicationQuit, [](Component* c) { c->OnApplicationQuit(); });
    PlayerPrefs::Save();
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
    state.liveObjects = 0;
    for (ComponentList& list : state.lists) {
        list.items.clear();
        list.holes = 0;
    }
    state.startQueue.clear();
    state.destroyQueue.clear();
    state.startFailures.clear();
    state.startFailureCount = 0;
    ++state.structureVersion;
    ++state.hierarchyVersion;
    state.lifecycleSuspended = 0;
    state.passes = 0;
    state.fixedAccumulator = 0;
    state.wallClockRemainderMs = 0;
    state.liveComponents = 0;
    RoutineRunner::Reset();
    Scheduler::Main().Reset();
    // What the objects' flows waited on is gone with the objects and the dropped timers; the flows
    // nobody holds (forgotten ones, and those of systems kept alive only by their own flows) would
    // wait for good, so they are freed here, the tasks they wait on with them.
    detail::FreeDetachedFrames();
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

#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

#include <glm/geometric.hpp>

namespace Engine::detail {
namespace {

enum class TriggerEvent { Enter, Stay, Exit };

// A collider seen through its slot, so a pair can be checked for life without touching memory that
// may have been freed by a callback.
struct ColliderHandle {
    Collider* collider = nullptr;
    uint32_t  slot = 0;
    uint32_t  generation = 0;

    explicit ColliderHandle(Collider* target = nullptr)
        : collider(target), slot(target ? target->Slot() : 0), generation(target ? target->Generation() : 0) {
    }
    Collider* Get() const { return Object::IsAlive(slot, generation) ? collider : nullptr; }
};

// Two colliders touching, keyed by their instance ids (lower first), which are unique for the
// process and grow with creation, so the key order is the order the colliders were made in.
struct Contact {
    int            firstId = 0;
    int            secondId = 0;
    ColliderHandle first;
    ColliderHandle second;

    bool Involves(const Collider* collider) const {
        return first.collider == collider || second.collider == collider;
    }
    friend bool operator<(const Contact& a, const Contact& b) {
        return a.firstId != b.firstId ? a.firstId < b.firstId : a.secondId < b.secondId;
    }
};

// A collider as one step sees it.
struct Entry {
    Collider*  collider = nullptr;
    Rigidbody* body = nullptr;
    WorldShape shape;
    Bounds     bounds;
    float      minX = 0;  // the bounds along the sweep axis
    float      maxX = 0;
    int        id = 0;
    int        registry = 0;  // position in the enabled list: the order solids are resolved in
    int8_t     level = 0;     // the width class of the bounds along x (see WidthLevel)
    bool       trigger = false;
};

struct PendingEvent {
    TriggerEvent kind;
    Contact      contact;
};

// A run of a sorted set holding the boxes of one width class, and the widest of them.
struct Level {
    uint32_t begin = 0;
    uint32_t end = 0;
    float    widest = 0;
};

// Colliders kept between steps (the static ones, those of sleeping bodies) or made once per step
// (those of kinematic bodies), sorted by (width class, min x, id). A range query looks into each
// class for the boxes that can reach the range given the widest of that class, so one floor-wide
// box costs a query one look, not a walk over everything to the left of the range.
struct StaticSet {
    std::vector<Entry> entries;
    std::vector<Level> levels;  // in class order, only classes that hold boxes
};

// What the kept static colliders were built from; any change of the first three rebuilds them,
// a move of one of their transforms refreshes their shapes.
struct LayoutKey {
    uint64_t    registry = 0;
    uint64_t    structure = 0;
    uint64_t    shapes = 0;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

// Every buffer lives here and is reused, so a steady step allocates nothing.
struct WorldState {
    std::vector<Collider*>    colliders;  // enabling order; removed entries are null until compacted
    size_t                    colliderHoles = 0;
    std::vector<Rigidbody*>   bodies;  // the awake enabled bodies, enabling or waking order
    size_t                    bodyHoles = 0;
    std::vector<Rigidbody*>   sleeping;  // the sleeping enabled bodies, in no order
    std::vector<Contact>      contacts;  // sorted by key
    std::vector<Contact>      nextContacts;
    std::vector<Contact>      mergedContacts;
    std::vector<Contact>      frozenContacts;  // sorted; between sleepers and static colliders
    StaticSet                 staticTriggers;
    StaticSet                 staticSolids;
    std::vector<Entry>        previousSolids;   // the static solids before a rebuild, to compare
    std::vector<Collider*>    bodyColliders;    // colliders with a body, enabling order
    std::vector<Collider*>    awakeColliders;   // those of them whose bodies were awake
    std::vector<Collider*>    wokenColliders;   // scratch of a sleeper set update
    StaticSet                 sleepers;         // entries of the others, as they fell asleep
    std::vector<uint32_t>     sleeperTriggers;  // the triggers among them
    std::vector<Entry>        dynamics;         // this step's entries of awakeColliders
    StaticSet                 kinematicSolids;  // this step's solid colliders of kinematic bodies
    StaticSet                 lastKinematic;    // the last step's, to see which moved
    std::vector<Bounds>       changed;          // where solids moved, came or went this step
    std::vector<Collider*>    sortedFor;        // the colliders dynamicOrder was sorted for
    std::vector<uint32_t>     dynamicOrder;     // dynamics by (width class, min x, id)
    std::vector<Level>        dynamicLevels;    // the classes of dynamicOrder
    std::vector<uint32_t>     triggerOrder;     // the triggers among them
    std::vector<const Entry*> obstacles;
    uint64_t                  resolveRound = 0;  // marks the bodies pushed in this step
    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;
    std::vector<PendingEvent> stays;
    LayoutKey                 layout;
    uint64_t                  staticMoves = 0;   // Transform::s_watchedMoves when last refreshed
    uint64_t                  sleeperMoves = 0;  // Transform::s_watchedMoves when sleepers were looked at
    uint64_t                  registryVersion = 1;
    uint64_t                  shapeEdits = 1;
    glm::vec3                 gravity{0, -9.81f, 0};
    bool                      sleepersRebuild = true;  // the layout changed: sort bodies afresh
    bool                      sleepersStale = false;   // a body fell asleep or woke since
    bool                      frozenStale = true;      // the frozen contacts need finding again
    bool                      wakeEveryone = false;    // gravity changed
    bool                      hookInstalled = false;
    bool                      simulating = false;
};

// A body that moves less than this (metres per second, radians per second) for kRestSteps steps in
// a row falls asleep.
constexpr float    kSleepSpeed = 0.01f;
constexpr float    kSleepTurnRate = 0.01f;
constexpr uint16_t kRestSteps = 10;
// A sleeper this close to a solid that moved, came or went wakes: it may have rested on it.
constexpr float kWakeMargin = 1e-3f;

WorldState& State() {
    static WorldState state;
    return state;
}

void EnsureHook() {
    WorldState& state = State();
    if (state.hookInstalled) {
        return;
    }
    state.hookInstalled = true;
    Runtime::AddHook(FramePhase::PhysicsStep, [] { PhysicsWorld::Simulate(Time::fixedDeltaTime()); });
}

constexpr uint16_t KindBit(TriggerEvent kind) {
    switch (kind) {
    case TriggerEvent::Enter:
        return Engine::detail::kOnTriggerEnter;
    case TriggerEvent::Stay:
        return Engine::detail::kOnTriggerStay;
    case TriggerEvent::Exit:
        return Engine::detail::kOnTriggerExit;
    }
    return Engine::detail::kAllCallbacks;
}

void CallTrigger(Component* component, TriggerEvent kind, Collider* other) {
    try {
        switch (kind) {
        case TriggerEvent::Enter:
            component->OnTriggerEnter(other);
            break;
        case TriggerEvent::Stay:
            component->OnTriggerStay(other);
            break;
        case TriggerEvent::Exit:
            component->OnTriggerExit(other);
            break;
        }
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("A non-standard exception escaped a trigger callback.");
    }
}

// Calls every component of the object in list order that overrides the callback. Callbacks may
// add, remove or destroy anything, so the object and the other collider are checked before the
// first call and after each, and the component being called is held until its call returns.
void CallComponents(GameObject* object, TriggerEvent kind, const ColliderHandle& other) {
    const uint32_t slot = object->Slot();
    const uint32_t generation = object->Generation();
    const uint16_t bit = KindBit(kind);
    if (!Object::IsAlive(slot, generation) || other.Get() == nullptr) {
        return;
    }
    for (size_t i = 0;; ++i) {
        const auto& components = object->components();
        if (i >= components.size()) {
            return;
        }
        if (!components[i]->Overrides(bit)) {
            continue;
        }
        const std::shared_ptr<Component> component = components[i];
        if (component->IsAlive()) {
            CallTrigger(component.get(), kind, other.collider);
            if (!Object::IsAlive(slot, generation) || other.Get() == nullptr) {
                return;
            }
        }
    }
}

// One collider's side of an event: its object's components, then those of its body's object.
void SendSide(TriggerEvent kind, const ColliderHandle& self, const ColliderHandle& other) {
    Collider* collider = self.Get();
    if (collider == nullptr || other.Get() == nullptr) {
        return;
    }
    GameObject*      object = collider->gameObject();
    const Rigidbody* body = collider->attachedRigidbody();
    GameObject*      bodyObject = body != nullptr ? body->gameObject() : nullptr;
    const uint32_t   bodySlot = bodyObject != nullptr ? bodyObject->Slot() : 0;
    const uint32_t   bodyGeneration = bodyObject != nullptr ? bodyObject->Generation() : 0;
    CallComponents(object, kind, other);
    if (bodyObject != nullptr && bodyObject != object && Object::IsAlive(bodySlot, bodyGeneration)) {
        CallComponents(bodyObject, kind, other);
    }
}

void Dispatch(const PendingEvent& event) {
    SendSide(event.kind, event.contact.first, event.contact.second);
    SendSide(event.kind, event.contact.second, event.contact.first);
}

// The width class of a box along x: boxes of one class are at most twice as wide as each other.
int8_t WidthLevel(float width) {
    int exponent = 0;
    std::frexp(std::max(width, 1e-3f), &exponent);
    return static_cast<int8_t>(std::clamp(exponent, -16, 64));
}

void Fill(Entry& entry, Collider* collider, Rigidbody* body) {
    entry.collider = collider;
    entry.body = body;
    entry.shape = collider->CachedWorldShape();
    entry.bounds = ShapeMath::BoundsOf(entry.shape);
    entry.minX = entry.bounds.min().x;
    entry.maxX = entry.bounds.max().x;
    entry.id = collider->GetInstanceID();
    entry.registry = PhysicsWorld::RegistryIndexOf(collider);
    entry.level = WidthLevel(entry.maxX - entry.minX);
    entry.trigger = collider->isTrigger();
}

bool SweepLess(const Entry& a, const Entry& b) {
    return a.minX != b.minX ? a.minX < b.minX : a.id < b.id;
}

bool SetLess(const Entry& a, const Entry& b) {
    return a.level != b.level ? a.level < b.level : SweepLess(a, b);
}

// Sorts a list that is sorted already or nearly so (things moved a little since the last step)
// in one pass; a list far out of order is sorted afresh. Either way the order is the one the
// comparison defines, which is total (ids are unique), so the result does not depend on the path.
template <class T, class Less>
void SortNearlySorted(std::vector<T>& items, Less less) {
    size_t moves = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        if (!less(items[i], items[i - 1])) {
            continue;
        }
        T      item = std::move(items[i]);
        size_t j = i;
        while (j > 0 && less(item, items[j - 1])) {
            items[j] = std::move(items[j - 1]);
            --j;
            ++moves;
        }
        items[j] = std::move(item);
        if (moves > 8 * items.size() + 64) {
            std::sort(items.begin(), items.end(), less);
            return;
        }
    }
}

// The runs of one width class in a list sorted by class first.
template <class LevelOf, class WidthOf>
void BuildLevels(std::vector<Level>& levels, size_t count, LevelOf levelOf, WidthOf widthOf) {
    levels.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (levels.empty() || levelOf(levels.back().begin) != levelOf(i)) {
            levels.push_back({i, i, 0.0f});
        }
        Level& level = levels.back();
        level.end = i + 1;
        level.widest = std::max(level.widest, widthOf(i));
    }
}

void FinishStaticSet(StaticSet& set, bool nearlySorted) {
    if (nearlySorted) {
        SortNearlySorted(set.entries, SetLess);
    } else {
        std::sort(set.entries.begin(), set.entries.end(), SetLess);
    }
    const auto& entries = set.entries;
    BuildLevels(
        set.levels, entries.size(), [&entries](uint32_t i) { return entries[i].level; },
        [&entries](uint32_t i) { return entries[i].maxX - entries[i].minX; });
}

// How far left of a range's start, for boxes no wider than `widest`, a box reaching into the
// range may start, with room for the rounding of the bounds.
float RangeStart(float minX, float widest) {
    const float slack = widest * 1e-3f + (std::abs(minX) + widest) * 1e-5f + 1e-4f;
    return minX - widest - slack;
}

// Calls `visit` with every entry of the set whose box may reach into [minX, maxX] along x (a
// superset: the caller makes the exact tests).
template <class Visit>
void ForEachInRange(const StaticSet& set, float minX, float maxX, Visit visit) {
    for (const Level& level : set.levels) {
        const auto first = set.entries.begin() + level.begin;
        const auto last = set.entries.begin() + level.end;
        auto       it = std::lower_bound(first, last, RangeStart(minX, level.widest),
                                         [](const Entry& entry, float x) { return entry.minX < x; });
        for (; it != last && it->minX <= maxX; ++it) {
            visit(*it);
        }
    }
}

// The same over this step's awake colliders, through their sorted order.
template <class Visit>
void ForEachDynamicInRange(const WorldState& state, float minX, float maxX, Visit visit) {
    const auto& dynamics = state.dynamics;
    for (const Level& level : state.dynamicLevels) {
        const auto first = state.dynamicOrder.begin() + level.begin;
        const auto last = state.dynamicOrder.begin() + level.end;
        auto       it = std::lower_bound(first, last, RangeStart(minX, level.widest),
                                         [&dynamics](uint32_t index, float x) { return dynamics[index].minX < x; });
        for (; it != last && dynamics[*it].minX <= maxX; ++it) {
            visit(*it);
        }
    }
}

bool Touches(const Bounds& a, const Bounds& b, float margin) {
    const glm::vec3 aMin = a.min();
    const glm::vec3 aMax = a.max();
    const glm::vec3 bMin = b.min();
    const glm::vec3 bMax = b.max();
    for (int i = 0; i < 3; ++i) {
        if (bMin[i] > aMax[i] + margin || bMax[i] < aMin[i] - margin) {
            return false;
        }
    }
    return true;
}

// Compares two sets of solids sorted alike: where one came, went or changed its box, both boxes
// are noted as places where a sleeper may have lost or gained its support. Only ids and boxes are
// read, so the older set may hold colliders destroyed since.
void NoteChanges(const std::vector<Entry>& before, const std::vector<Entry>& after,
                 std::vector<Bounds>& changed) {
    size_t i = 0;
    size_t j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && SetLess(before[i], after[j]))) {
            changed.push_back(before[i++].bounds);
        } else if (i == before.size() || SetLess(after[j], before[i])) {
            changed.push_back(after[j++].bounds);
        } else {
            if (before[i].bounds.center != after[j].bounds.center ||
                before[i].bounds.extents != after[j].bounds.extents) {
                changed.push_back(before[i].bounds);
                changed.push_back(after[j].bounds);
            }
            ++i;
            ++j;
        }
    }
}

// Sorts the enabled colliders into those with a body (looked at every step or kept as sleepers)
// and the static ones (kept), and marks the static ones' transforms watched so a move of one is
// noticed.
void RebuildLayout(WorldState& state) {
    state.bodyColliders.clear();
    state.staticTriggers.entries.clear();
    state.previousSolids.swap(state.staticSolids.entries);
    state.staticSolids.entries.clear();
    for (Collider* collider : state.colliders) {
        if (collider == nullptr || !collider->isActiveAndEnabled()) {
            continue;
        }
        Rigidbody* const body = collider->attachedRigidbody();
        PhysicsWorld::Watch(collider->transform(), body == nullptr);
        if (body != nullptr) {
            state.bodyColliders.push_back(collider);
            continue;
        }
        StaticSet& set = collider->isTrigger() ? state.staticTriggers : state.staticSolids;
        set.entries.emplace_back();
        Fill(set.entries.back(), collider, nullptr);
    }
    FinishStaticSet(state.staticTriggers, false);
    FinishStaticSet(state.staticSolids, false);
    NoteChanges(state.previousSolids, state.staticSolids.entries, state.changed);
}

// One of the static colliders' transforms moved: their shapes are asked again (unchanged ones
// are kept by the colliders themselves) and the sets re-sorted.
void RefreshStatics(WorldState& state) {
    for (Entry& entry : state.staticTriggers.entries) {
        Fill(entry, entry.collider, nullptr);
    }
    FinishStaticSet(state.staticTriggers, true);
    for (Entry& entry : state.staticSolids.entries) {
        const Bounds before = entry.bounds;
        Fill(entry, entry.collider, nullptr);
        if (before.center != entry.bounds.center || before.extents != entry.bounds.extents) {
            state.changed.push_back(before);
            state.changed.push_back(entry.bounds);
        }
    }
    FinishStaticSet(state.staticSolids, true);
}

// Splits the colliders with a body into the awake ones, whose entries each step makes afresh, and
// the sleepers' set. After a layout change it is made from all of them; otherwise only the bodies
// that fell asleep or woke since the last time change sides, and the kept entries stay as they are.
void UpdateSleepers(WorldState& state) {
    auto& sleepers = state.sleepers.entries;
    if (state.sleepersRebuild) {
        state.awakeColliders.clear();
        sleepers.clear();
        for (Collider* collider : state.bodyColliders) {
            Rigidbody* const body = collider->attachedRigidbody();
            if (body->IsSleeping()) {
                sleepers.emplace_back();
                Fill(sleepers.back(), collider, body);
            } else {
                state.awakeColliders.push_back(collider);
            }
        }
        FinishStaticSet(state.sleepers, false);
        // The layout's rebuild unwatched the transforms of every collider with a body.
        for (Rigidbody* const body : state.sleeping) {
            PhysicsWorld::Watch(body->transform(), true);
        }
    } else {
        state.wokenColliders.clear();
        size_t kept = 0;
        for (size_t i = 0; i < sleepers.size(); ++i) {
            if (!sleepers[i].body->IsSleeping()) {
                state.wokenColliders.push_back(sleepers[i].collider);
            } else {
                if (kept != i) {
                    sleepers[kept] = sleepers[i];
                }
                ++kept;
            }
        }
        sleepers.resize(kept);
        size_t awake = 0;
        for (Collider* collider : state.awakeColliders) {
            Rigidbody* const body = collider->attachedRigidbody();
            if (body->IsSleeping()) {
                sleepers.emplace_back();
                Fill(sleepers.back(), collider, body);
            } else {
                state.awakeColliders[awake++] = collider;
            }
        }
        state.awakeColliders.resize(awake);
        state.awakeColliders.insert(state.awakeColliders.end(), state.wokenColliders.begin(),
                                    state.wokenColliders.end());
        FinishStaticSet(state.sleepers, true);
    }
    state.sleeperTriggers.clear();
    for (uint32_t i = 0; i < sleepers.size(); ++i) {
        if (sleepers[i].trigger) {
            state.sleeperTriggers.push_back(i);
        }
    }
    state.sleepersRebuild = false;
    state.sleepersStale = false;
    state.frozenStale = true;
}

// Wakes the sleepers near the places where a solid moved, came or went.
void WakeNearChanges(WorldState& state) {
    for (const Bounds& place : state.changed) {
        const float minX = place.min().x - kWakeMargin;
        const float maxX = place.max().x + kWakeMargin;
        ForEachInRange(state.sleepers, minX, maxX, [&](const Entry& sleeper) {
            if (sleeper.body->IsSleeping() && Touches(sleeper.bounds, place, kWakeMargin)) {
                PhysicsWorld::Wake(sleeper.body);
            }
        });
    }
    state.changed.clear();
}

// Wakes the sleeping bodies that were moved since they fell asleep. A sleeper's transform is
// watched like those of the static colliders, so this looks only after a step in which one of
// them (or a static collider) was moved.
void WakeMovedSleepers(WorldState& state) {
    if (state.sleeperMoves == PhysicsWorld::WatchedMoves()) {
        return;
    }
    state.sleeperMoves = PhysicsWorld::WatchedMoves();
    for (size_t i = state.sleeping.size(); i-- > 0;) {
        Rigidbody* const body = state.sleeping[i];
        if (body->transform()->WorldVersion() != PhysicsWorld::RestVersion(body)) {
            PhysicsWorld::Wake(body);
        }
    }
}

bool CanTrigger(const Entry& a, const Entry& b) {
    return (a.trigger || b.trigger) && (a.body != nullptr || b.body != nullptr) && a.body != b.body;
}

bool BoxesMeetInYZ(const Entry& a, const Entry& b) {
    const glm::vec3 aMin = a.bounds.min();
    const glm::vec3 aMax = a.bounds.max();
    const glm::vec3 bMin = b.bounds.min();
    const glm::vec3 bMax = b.bounds.max();
    return !(bMin.y > aMax.y || bMax.y < aMin.y || bMin.z > aMax.z || bMax.z < aMin.z);
}

// Whether two entries make a contact: their boxes meet (touching counts), then their shapes do,
// asked with the pair in x order.
bool InContact(const Entry& a, const Entry& b) {
    if (a.maxX < b.minX || b.maxX < a.minX || !CanTrigger(a, b) || !BoxesMeetInYZ(a, b)) {
        return false;
    }
    return SweepLess(a, b) ? ShapeMath::Overlap(a.shape, b.shape) : ShapeMath::Overlap(b.shape, a.shape);
}

void AddContact(std::vector<Contact>& contacts, const Entry& a, const Entry& b) {
    const bool aFirst = a.id < b.id;
    Contact    contact;
    contact.firstId = aFirst ? a.id : b.id;
    contact.secondId = aFirst ? b.id : a.id;
    contact.first = ColliderHandle(aFirst ? a.collider : b.collider);
    contact.second = ColliderHandle(aFirst ? b.collider : a.collider);
    contacts.push_back(contact);
}

// The contacts among things that do not move until something wakes them: sleepers with static
// colliders and sleepers with sleeping triggers. Found when either side changes, kept meanwhile.
void FreezeContacts(WorldState& state) {
    auto& frozen = state.frozenContacts;
    frozen.clear();
    for (const Entry& sleeper : state.sleepers.entries) {
        const auto visit = [&](const Entry& fixed) {
            if (InContact(sleeper, fixed)) {
                AddContact(frozen, sleeper, fixed);
            }
        };
        ForEachInRange(state.staticTriggers, sleeper.minX, sleeper.maxX, visit);
        if (sleeper.trigger) {
            ForEachInRange(state.staticSolids, sleeper.minX, sleeper.maxX, visit);
        }
    }
    for (const uint32_t index : state.sleeperTriggers) {
        const Entry& trigger = state.sleepers.entries[index];
        ForEachInRange(state.sleepers, trigger.minX, trigger.maxX, [&](const Entry& other) {
            if (&other == &trigger || (other.trigger && !SweepLess(trigger, other))) {
                return;  // a pair of triggers is met from the first of them
            }
            if (InContact(trigger, other)) {
                AddContact(frozen, trigger, other);
            }
        });
    }
    std::sort(frozen.begin(), frozen.end());
    state.frozenStale = false;
}

// Brings the kept sets up to date before the bodies move: the static colliders after a layout
// change or a move of one of them, the sleepers after bodies fell asleep, woke or were moved, and
// the sleepers near a solid that changed are woken.
void PrepareStep(WorldState& state) {
    const LayoutKey key{state.registryVersion, Runtime::StructureVersion(), state.shapeEdits};
    if (key != state.layout) {
        RebuildLayout(state);
        state.layout = key;
        state.staticMoves = PhysicsWorld::WatchedMoves();
        state.sleepersRebuild = true;
        state.frozenStale = true;
    } else if (state.staticMoves != PhysicsWorld::WatchedMoves()) {
        RefreshStatics(state);
        state.staticMoves = PhysicsWorld::WatchedMoves();
        state.frozenStale = true;
    }
    if (state.wakeEveryone) {
        state.wakeEveryone = false;
        while (!state.sleeping.empty()) {
            PhysicsWorld::Wake(state.sleeping.back());
        }
    }
    if (state.sleepersRebuild || state.sleepersStale) {
        UpdateSleepers(state);
    }
    WakeMovedSleepers(state);
    WakeNearChanges(state);
    if (state.sleepersStale) {
        UpdateSleepers(state);
    }
    if (state.frozenStale) {
        FreezeContacts(state);
    }
}

void Gather(WorldState& state) {
    state.dynamics.clear();
    for (Collider* collider : state.awakeColliders) {
        if (!collider->isActiveAndEnabled()) {
            continue;
        }
        state.dynamics.emplace_back();
        Fill(state.dynamics.back(), collider, collider->attachedRigidbody());
    }
}

bool IsDynamicSolid(const Entry& entry) {
    return !entry.trigger && entry.body != nullptr && !entry.body->isKinematic();
}

// The solids a mover may sink into, after the one at `after` in enabling order: the static solids
// and the solid colliders of kinematic bodies whose boxes reach its x range, in enabling order (a
// box outside the range cannot overlap it on x, so leaving it out changes nothing).
void CollectObstacles(WorldState& state, const Entry& mover, int after) {
    state.obstacles.clear();
    const float minX = mover.bounds.min().x;
    const float maxX = mover.bounds.max().x;
    const auto  collect = [&](const Entry& obstacle) {
        if (obstacle.registry > after) {
            state.obstacles.push_back(&obstacle);
        }
    };
    ForEachInRange(state.staticSolids, minX, maxX, collect);
    ForEachInRange(state.kinematicSolids, minX, maxX, collect);
    std::sort(state.obstacles.begin(), state.obstacles.end(),
              [](const Entry* a, const Entry* b) { return a->registry < b->registry; });
}

// Kinematic bodies are never pushed, so their entries hold for the whole resolution and can be
// asked by x range like the static solids. Compared with the last step's, they show where a
// kinematic solid moved, came or went: the sleepers there wake for the next step.
void GatherKinematicSolids(WorldState& state) {
    std::swap(state.kinematicSolids, state.lastKinematic);
    state.kinematicSolids.entries.clear();
    for (const Entry& entry : state.dynamics) {
        if (!entry.trigger && entry.body->isKinematic()) {
            state.kinematicSolids.entries.push_back(entry);
        }
    }
    FinishStaticSet(state.kinematicSolids, false);
    if (!state.lastKinematic.entries.empty() || !state.kinematicSolids.entries.empty()) {
        NoteChanges(state.lastKinematic.entries, state.kinematicSolids.entries, state.changed);
        if (!state.changed.empty()) {
            WakeNearChanges(state);
        }
    }
}

// Pushes each non-kinematic body out of the static solids its colliders' boxes sink into, along
// the axis of least overlap, and drops its velocity into that surface. Boxes keep this cheap and
// exact for the level floors and walls it serves. Obstacles are met in enabling order, each
// against the mover's box as the pushes before it left it.
void ResolveSolids(WorldState& state) {
    GatherKinematicSolids(state);
    bool anyMover = false;
    for (const Entry& entry : state.dynamics) {
        anyMover = anyMover || IsDynamicSolid(entry);
    }
    if (!anyMover) {
        return;
    }
    const uint64_t round = ++state.resolveRound;
    bool           pushedAny = false;
    for (Entry& mover : state.dynamics) {
        if (!IsDynamicSolid(mover)) {
            continue;
        }
        int after = -1;
        for (;;) {
            CollectObstacles(state, mover, after);
            int pushedAt = -1;
            for (const Entry* candidate : state.obstacles) {
                const Entry& obstacle = *candidate;
                if (obstacle.collider->gameObject() == mover.collider->gameObject()) {
                    continue;
                }
                const glm::vec3 moverMin = mover.bounds.min();
                const glm::vec3 moverMax = mover.bounds.max();
                const glm::vec3 obstacleMin = obstacle.bounds.min();
                const glm::vec3 obstacleMax = obstacle.bounds.max();
                int             axis = -1;
                float           depth = 0;
                for (int i = 0; i < 3; ++i) {
                    const float overlap =
                        std::min(moverMax[i] - obstacleMin[i], obstacleMax[i] - moverMin[i]);
                    if (overlap <= 0) {
                        axis = -1;
                        break;
                    }
                    if (axis < 0 || overlap < depth) {
                        axis = i;
                        depth = overlap;
                    }
                }
                if (axis < 0) {
                    continue;
                }
                glm::vec3 normal(0);
                normal[axis] = mover.bounds.center[axis] < obstacle.bounds.center[axis] ? -1.0f : 1.0f;
                Rigidbody* body = mover.body;
                body->transform()->set_position(body->transform()->position() + normal * depth);
                mover.bounds.center += normal * depth;
                const float into = body->velocity()[axis] * normal[axis];
                if (into < 0) {
                    glm::vec3 velocity = body->velocity();
                    velocity[axis] = 0;
                    body->set_velocity(velocity);
                }
                PhysicsWorld::MarkPushed(body, round);
                pushedAny = true;
                pushedAt = obstacle.registry;
                break;  // the box moved: the obstacles after this one are found for where it is now
            }
            if (pushedAt < 0) {
                break;
            }
            after = pushedAt;
        }
    }
    if (!pushedAny) {
        return;
    }
    for (Entry& entry : state.dynamics) {
        if (PhysicsWorld::PushedRound(entry.body) == round) {
            Fill(entry, entry.collider, entry.body);
        }
    }
}

// A pair can only trigger when one side has a body and one side is a trigger, so static colliders
// are never paired with each other and two solid bodies never looked at: each awake trigger looks
// along the awake bodies sorted by x, and into the sleepers' set, for those whose boxes reach its
// x range, each awake body asks the sorted static sets for the boxes in its x range, and each
// sleeping trigger looks for the awake solids in its range. The pairs among sleepers and static
// colliders are the frozen ones. Candidates are the pairs whose boxes meet (touching counts), then
// the shapes decide, with the pair's colliders in x order.
void FindContacts(WorldState& state) {
    const auto& dynamics = state.dynamics;
    auto&       order = state.dynamicOrder;
    bool        same = state.sortedFor.size() == dynamics.size();
    for (size_t i = 0; same && i < dynamics.size(); ++i) {
        same = state.sortedFor[i] == dynamics[i].collider;
    }
    const auto less = [&dynamics](uint32_t x, uint32_t y) { return SetLess(dynamics[x], dynamics[y]); };
    if (same) {
        SortNearlySorted(order, less);
    } else {
        order.resize(dynamics.size());
        state.sortedFor.resize(dynamics.size());
        for (uint32_t i = 0; i < order.size(); ++i) {
            order[i] = i;
            state.sortedFor[i] = dynamics[i].collider;
        }
        std::sort(order.begin(), order.end(), less);
    }
    BuildLevels(
        state.dynamicLevels, order.size(), [&](uint32_t i) { return dynamics[order[i]].level; },
        [&](uint32_t i) { return dynamics[order[i]].maxX - dynamics[order[i]].minX; });

    state.triggerOrder.clear();
    for (const uint32_t index : order) {
        if (dynamics[index].trigger) {
            state.triggerOrder.push_back(index);
        }
    }

    auto& next = state.nextContacts;
    next.clear();
    for (const uint32_t ti : state.triggerOrder) {
        const Entry& trigger = dynamics[ti];
        ForEachDynamicInRange(state, trigger.minX, trigger.maxX, [&](uint32_t index) {
            const Entry& other = dynamics[index];
            if (index == ti || (other.trigger && !SweepLess(trigger, other))) {
                return;  // a pair of triggers is met from the first of them
            }
            if (InContact(trigger, other)) {
                AddContact(next, trigger, other);
            }
        });
        ForEachInRange(state.sleepers, trigger.minX, trigger.maxX, [&](const Entry& sleeper) {
            if (InContact(trigger, sleeper)) {
                AddContact(next, trigger, sleeper);
            }
        });
    }
    for (const uint32_t index : state.sleeperTriggers) {
        const Entry& trigger = state.sleepers.entries[index];
        ForEachDynamicInRange(state, trigger.minX, trigger.maxX, [&](uint32_t other) {
            if (!dynamics[other].trigger && InContact(trigger, dynamics[other])) {
                AddContact(next, trigger, dynamics[other]);
            }
        });
    }
    for (const Entry& mover : dynamics) {
        const auto visit = [&](const Entry& fixed) {
            if (InContact(mover, fixed)) {
                AddContact(next, mover, fixed);
            }
        };
        ForEachInRange(state.staticTriggers, mover.minX, mover.maxX, visit);
        if (mover.trigger) {
            ForEachInRange(state.staticSolids, mover.minX, mover.maxX, visit);
        }
    }
    std::sort(next.begin(), next.end());
    if (!state.frozenContacts.empty()) {
        state.mergedContacts.clear();
        std::merge(next.begin(), next.end(), state.frozenContacts.begin(), state.frozenContacts.end(),
                   std::back_inserter(state.mergedContacts));
        next.swap(state.mergedContacts);
    }
}

// Puts to sleep the awake bodies that have stayed still for kRestSteps steps: no velocity or turn
// to speak of, and no move since the last step beyond what such a speed would make.
void RestBodies(WorldState& state, float step) {
    const float reach = kSleepSpeed * step + 1e-6f;
    for (Rigidbody* body : state.bodies) {
        if (body == nullptr || body->isKinematic()) {
            continue;
        }
        PhysicsWorld::Rest(body, reach);
    }
}

// Compares the last step's contacts with this step's: gone ones exit, new ones enter, the rest stay.
void DiffContacts(WorldState& state) {
    state.exits.clear();
    state.enters.clear();
    state.stays.clear();
    const auto& before = state.contacts;
    const auto& after = state.nextContacts;
    size_t      i = 0;
    size_t      j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i] < after[j])) {
            state.exits.push_back({TriggerEvent::Exit, before[i++]});
        } else if (i == before.size() || after[j] < before[i]) {
            state.enters.push_back({TriggerEvent::Enter, after[j++]});
        } else {
            state.stays.push_back({TriggerEvent::Stay, after[j]});
            ++i;
            ++j;
        }
    }
    state.contacts.swap(state.nextContacts);
}

}  // namespace

template <class T>
void PhysicsWorld::Compact(std::vector<T*>& list, size_t& holes) {
    if (holes == 0) {
        return;
    }
    size_t out = 0;
    for (T* item : list) {
        if (item != nullptr) {
            item->_registryIndex = static_cast<int>(out);
            list[out++] = item;
        }
    }
    list.resize(out);
    holes = 0;
}

void PhysicsWorld::AddCollider(Collider* collider) {
    EnsureHook();
    WorldState& state = State();
    if (collider->_registryIndex >= 0) {
        return;
    }
    if (!state.simulating && state.colliderHoles > 64 && state.colliderHoles * 2 > state.colliders.size()) {
        Compact(state.colliders, state.colliderHoles);
        ++state.registryVersion;
    }
    collider->_registryIndex = static_cast<int>(state.colliders.size());
    state.colliders.push_back(collider);
    ++state.registryVersion;
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    WorldState& state = State();
    const int   index = collider->_registryIndex;
    if (index < 0) {
        return;
    }
    state.colliders[static_cast<size_t>(index)] = nullptr;
    ++state.colliderHoles;
    collider->_registryIndex = -1;
    ++state.registryVersion;
    // Unwatched until the next rebuild, which watches it again if another static collider is on it.
    if (Transform* placement = collider->transform()) {
        placement->_watched = false;
    }
}

void PhysicsWorld::ColliderDestroyed(Collider* collider) {
    WorldState&          state = State();
    std::vector<Contact> ended;
    for (const Contact& contact : state.contacts) {
        if (contact.Involves(collider)) {
            ended.push_back(contact);
        }
    }
    if (ended.empty()) {
        return;
    }
    std::erase_if(state.contacts, [collider](const Contact& contact) { return contact.Involves(collider); });
    for (const Contact& contact : ended) {
        const bool            isFirst = contact.first.collider == collider;
        const ColliderHandle& self = isFirst ? contact.first : contact.second;
        const ColliderHandle& partner = isFirst ? contact.second : contact.first;
        SendSide(TriggerEvent::Exit, partner, self);
    }
}

void PhysicsWorld::AddBody(Rigidbody* body) {
    EnsureHook();
    WorldState& state = State();
    if (body->_inWorld) {
        return;
    }
    if (!state.simulating && state.bodyHoles > 64 && state.bodyHoles * 2 > state.bodies.size()) {
        Compact(state.bodies, state.bodyHoles);
    }
    body->_inWorld = true;
    body->_sleeping = false;
    body->_restSteps = 0;
    body->_registryIndex = static_cast<int>(state.bodies.size());
    state.bodies.push_back(body);
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    WorldState& state = State();
    if (!body->_inWorld) {
        return;
    }
    if (body->_sleeping) {
        Wake(body);
    }
    const int index = body->_registryIndex;
    if (index >= 0) {
        state.bodies[static_cast<size_t>(index)] = nullptr;
        ++state.bodyHoles;
    }
    body->_registryIndex = -1;
    body->_inWorld = false;
}

void PhysicsWorld::PutToSleep(Rigidbody* body) {
    WorldState& state = State();
    if (body->_sleeping || !body->_inWorld) {
        return;
    }
    if (body->_registryIndex >= 0) {
        state.bodies[static_cast<size_t>(body->_registryIndex)] = nullptr;
        ++state.bodyHoles;
        body->_registryIndex = -1;
    }
    body->_sleeping = true;
    body->_velocity = glm::vec3(0);
    body->_angularVelocity = glm::vec3(0);
    body->_restSteps = 0;
    body->_sleepIndex = static_cast<int>(state.sleeping.size());
    state.sleeping.push_back(body);
    Transform* const placement = body->transform();
    placement->_watched = true;
    body->_restVersion = placement->WorldVersion();
    state.sleepersStale = true;
}

void PhysicsWorld::Wake(Rigidbody* body) {
    WorldState& state = State();
    if (!body->_sleeping) {
        return;
    }
    const auto index = static_cast<size_t>(body->_sleepIndex);
    state.sleeping[index] = state.sleeping.back();
    state.sleeping[index]->_sleepIndex = static_cast<int>(index);
    state.sleeping.pop_back();
    body->_sleepIndex = -1;
    body->_sleeping = false;
    body->_restSteps = 0;
    Transform* const placement = body->transform();
    placement->_watched = false;
    body->_restPosition = placement->position();
    body->_registryIndex = static_cast<int>(state.bodies.size());
    state.bodies.push_back(body);
    state.sleepersStale = true;
}

void PhysicsWorld::Rest(Rigidbody* body, float reach) {
    const glm::vec3 position = body->transform()->position();
    const glm::vec3 moved = position - body->_restPosition;
    body->_restPosition = position;
    const bool still =
        glm::dot(body->_velocity, body->_velocity) <= kSleepSpeed * kSleepSpeed &&
        glm::dot(body->_angularVelocity, body->_angularVelocity) <= kSleepTurnRate * kSleepTurnRate &&
        glm::dot(moved, moved) <= reach * reach && !body->_pendingPosition && !body->_pendingRotation;
    if (!still) {
        body->_restSteps = 0;
        return;
    }
    if (++body->_restSteps >= kRestSteps) {
        PutToSleep(body);
    }
}

size_t PhysicsWorld::SleepingCount() {
    return State().sleeping.size();
}

uint32_t PhysicsWorld::RestVersion(const Rigidbody* body) {
    return body->_restVersion;
}

const std::vector<Collider*>& PhysicsWorld::Colliders() {
    return State().colliders;
}

size_t PhysicsWorld::ContactCount() {
    return State().contacts.size();
}

int PhysicsWorld::RegistryIndexOf(const Collider* collider) {
    return collider->_registryIndex;
}

void PhysicsWorld::Watch(Transform* transform, bool watched) {
    transform->_watched = watched;
}

uint64_t PhysicsWorld::WatchedMoves() {
    return Transform::s_watchedMoves;
}

void PhysicsWorld::MarkPushed(Rigidbody* body, uint64_t round) {
    body->_pushedInRound = round;
}

uint64_t PhysicsWorld::PushedRound(const Rigidbody* body) {
    return body->_pushedInRound;
}

void PhysicsWorld::ShapeEdited() {
    ++State().shapeEdits;
}

const glm::vec3& PhysicsWorld::Gravity() {
    return State().gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    WorldState& state = State();
    if (value != state.gravity) {
        state.gravity = value;
        state.wakeEveryone = true;
    }
}

void PhysicsWorld::Simulate(float step) {
    WorldState& state = State();
    if (state.simulating) {
        Debug::LogWarning("Physics.Simulate was called from inside a physics step; the call was ignored.");
        return;
    }
    // The step's buffers stay in use until its last callback has returned.
    struct Busy {
        bool& flag;
        explicit Busy(bool& flag) : flag(flag) { flag = true; }
        ~Busy() { flag = false; }
    } busy(state.simulating);

    if (state.colliderHoles > 0) {
        Compact(state.colliders, state.colliderHoles);
        ++state.registryVersion;
    }
    Compact(state.bodies, state.bodyHoles);
    PrepareStep(state);
    for (Rigidbody* body : state.bodies) {
        if (body != nullptr) {
            body->Integrate(state.gravity, step);
        }
    }
    Gather(state);
    ResolveSolids(state);
    if (step > 0) {
        RestBodies(state, step);
    }
    FindContacts(state);
    DiffContacts(state);

    // Exits first, so an object moving from one volume into the next leaves before it arrives.
    // Callbacks may change anything, including the contact list; each event checks both colliders.
    for (const auto* list : {&state.exits, &state.enters, &state.stays}) {
        for (size_t i = 0; i < list->size(); ++i) {
            Dispatch((*list)[i]);
        }
    }
}

}  // namespace Engine::detail

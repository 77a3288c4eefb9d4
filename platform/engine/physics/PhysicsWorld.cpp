#include "platform/engine/physics/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <cstdint>
#include <memory>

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
    bool       trigger = false;
};

struct PendingEvent {
    TriggerEvent kind;
    Contact      contact;
};

// Colliders without a body, sorted by (min x, id), with the widest box along x so a range query
// knows how far to the left a box reaching into the range can start.
struct StaticSet {
    std::vector<Entry> entries;
    float              widest = 0;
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
    std::vector<Rigidbody*>   bodies;
    size_t                    bodyHoles = 0;
    std::vector<Contact>      contacts;  // sorted by key
    std::vector<Contact>      nextContacts;
    StaticSet                 staticTriggers;
    StaticSet                 staticSolids;
    std::vector<Collider*>    bodyColliders;    // colliders with a body, enabling order
    std::vector<Entry>        dynamics;         // this step's entries of bodyColliders
    StaticSet                 kinematicSolids;  // this step's solid colliders of kinematic bodies
    std::vector<Collider*>    sortedFor;        // the colliders dynamicOrder was sorted for
    std::vector<uint32_t>     dynamicOrder;     // dynamics by (min x, id)
    std::vector<uint32_t>     triggerOrder;     // the triggers among them, in the same order
    std::vector<const Entry*> obstacles;
    uint64_t                  resolveRound = 0;  // marks the bodies pushed in this step
    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;
    std::vector<PendingEvent> stays;
    LayoutKey                 layout;
    uint64_t                  staticMoves = 0;  // PhysicsWorld::WatchedMoves() when last refreshed
    uint64_t                  registryVersion = 1;
    uint64_t                  shapeEdits = 1;
    glm::vec3                 gravity{0, -9.81f, 0};
    bool                      hookInstalled = false;
    bool                      simulating = false;
};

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
// add, remove or destroy anything, so the object and the other collider are checked before each
// call, and the component being called is held until its call returns.
void CallComponents(GameObject* object, TriggerEvent kind, const ColliderHandle& other) {
    const uint32_t slot = object->Slot();
    const uint32_t generation = object->Generation();
    const uint16_t bit = KindBit(kind);
    for (size_t i = 0;; ++i) {
        if (!Object::IsAlive(slot, generation) || other.Get() == nullptr) {
            return;
        }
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

void Fill(Entry& entry, Collider* collider, Rigidbody* body) {
    entry.collider = collider;
    entry.body = body;
    entry.shape = collider->CachedWorldShape();
    entry.bounds = ShapeMath::BoundsOf(entry.shape);
    entry.minX = entry.bounds.min().x;
    entry.maxX = entry.bounds.max().x;
    entry.id = collider->GetInstanceID();
    entry.registry = PhysicsWorld::RegistryIndexOf(collider);
    entry.trigger = collider->isTrigger();
}

bool SweepLess(const Entry& a, const Entry& b) {
    return a.minX != b.minX ? a.minX < b.minX : a.id < b.id;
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

void FinishStaticSet(StaticSet& set, bool nearlySorted) {
    if (nearlySorted) {
        SortNearlySorted(set.entries, SweepLess);
    } else {
        std::sort(set.entries.begin(), set.entries.end(), SweepLess);
    }
    set.widest = 0;
    for (const Entry& entry : set.entries) {
        set.widest = std::max(set.widest, entry.maxX - entry.minX);
    }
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
    if (set.entries.empty()) {
        return;
    }
    const float from = RangeStart(minX, set.widest);
    auto        it = std::lower_bound(set.entries.begin(), set.entries.end(), from,
                                      [](const Entry& entry, float x) { return entry.minX < x; });
    for (; it != set.entries.end() && it->minX <= maxX; ++it) {
        visit(*it);
    }
}

// Sorts the enabled colliders into those with a body (looked at every step) and the static ones
// (kept), and marks the static ones' transforms watched so a move of one is noticed.
void RebuildLayout(WorldState& state) {
    state.bodyColliders.clear();
    state.staticTriggers.entries.clear();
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
}

// One of the static colliders' transforms moved: their shapes are asked again (unchanged ones
// are kept by the colliders themselves) and the sets re-sorted.
void RefreshStatics(WorldState& state) {
    for (StaticSet* set : {&state.staticTriggers, &state.staticSolids}) {
        for (Entry& entry : set->entries) {
            Fill(entry, entry.collider, nullptr);
        }
        FinishStaticSet(*set, true);
    }
}

void Gather(WorldState& state) {
    const LayoutKey key{state.registryVersion, Runtime::StructureVersion(), state.shapeEdits};
    if (key != state.layout) {
        RebuildLayout(state);
        state.layout = key;
        state.staticMoves = PhysicsWorld::WatchedMoves();
    } else if (state.staticMoves != PhysicsWorld::WatchedMoves()) {
        RefreshStatics(state);
        state.staticMoves = PhysicsWorld::WatchedMoves();
    }
    state.dynamics.clear();
    for (Collider* collider : state.bodyColliders) {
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

// Pushes each non-kinematic body out of the static solids its colliders' boxes sink into, along
// the axis of least overlap, and drops its velocity into that surface. Boxes keep this cheap and
// exact for the level floors and walls it serves. Obstacles are met in enabling order, each
// against the mover's box as the pushes before it left it.
void ResolveSolids(WorldState& state) {
    // Kinematic bodies are never pushed, so their entries hold for the whole resolution and can be
    // asked by x range like the static solids: a world full of resting bodies then costs what each
    // body's neighbourhood costs.
    state.kinematicSolids.entries.clear();
    bool anyMover = false;
    for (const Entry& entry : state.dynamics) {
        if (IsDynamicSolid(entry)) {
            anyMover = true;
        } else if (!entry.trigger && entry.body->isKinematic()) {
            state.kinematicSolids.entries.push_back(entry);
        }
    }
    if (!anyMover) {
        return;
    }
    FinishStaticSet(state.kinematicSolids, false);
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

void AddContact(WorldState& state, const Entry& a, const Entry& b) {
    const bool aFirst = a.id < b.id;
    Contact    contact;
    contact.firstId = aFirst ? a.id : b.id;
    contact.secondId = aFirst ? b.id : a.id;
    contact.first = ColliderHandle(aFirst ? a.collider : b.collider);
    contact.second = ColliderHandle(aFirst ? b.collider : a.collider);
    state.nextContacts.push_back(contact);
}

// A pair can only trigger when one side has a body and one side is a trigger, so static colliders
// are never paired with each other and two solid bodies never looked at: each trigger with a body
// looks along the bodies sorted by x for those whose boxes reach its x range, and each body asks
// the sorted static sets for the boxes in its x range. Candidates are the pairs whose boxes meet
// (touching counts), then the shapes decide, with the pair's colliders in x order.
void FindContacts(WorldState& state) {
    const auto& dynamics = state.dynamics;
    auto&       order = state.dynamicOrder;
    bool        same = state.sortedFor.size() == dynamics.size();
    for (size_t i = 0; same && i < dynamics.size(); ++i) {
        same = state.sortedFor[i] == dynamics[i].collider;
    }
    const auto less = [&dynamics](uint32_t x, uint32_t y) { return SweepLess(dynamics[x], dynamics[y]); };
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

    float widest = 0;
    state.triggerOrder.clear();
    for (const uint32_t index : order) {
        const Entry& entry = dynamics[index];
        widest = std::max(widest, entry.maxX - entry.minX);
        if (entry.trigger) {
            state.triggerOrder.push_back(index);
        }
    }

    state.nextContacts.clear();
    for (const uint32_t ti : state.triggerOrder) {
        const Entry& trigger = dynamics[ti];
        const float  from = RangeStart(trigger.minX, widest);
        auto         it = std::lower_bound(order.begin(), order.end(), from,
                                           [&dynamics](uint32_t index, float x) { return dynamics[index].minX < x; });
        for (; it != order.end() && dynamics[*it].minX <= trigger.maxX; ++it) {
            const Entry& other = dynamics[*it];
            if (*it == ti || other.maxX < trigger.minX) {
                continue;
            }
            const bool triggerFirst = SweepLess(trigger, other);
            if (other.trigger && !triggerFirst) {
                continue;  // a pair of triggers is met from the first of them
            }
            const Entry& a = triggerFirst ? trigger : other;
            const Entry& b = triggerFirst ? other : trigger;
            if (!CanTrigger(a, b) || !BoxesMeetInYZ(a, b) || !ShapeMath::Overlap(a.shape, b.shape)) {
                continue;
            }
            AddContact(state, a, b);
        }
    }
    for (const Entry& mover : dynamics) {
        const auto visit = [&](const Entry& fixed) {
            if (fixed.minX > mover.maxX || fixed.maxX < mover.minX || !CanTrigger(mover, fixed) ||
                !BoxesMeetInYZ(mover, fixed) || !ShapeMath::Overlap(mover.shape, fixed.shape)) {
                return;
            }
            AddContact(state, mover, fixed);
        };
        ForEachInRange(state.staticTriggers, mover.minX, mover.maxX, visit);
        if (mover.trigger) {
            ForEachInRange(state.staticSolids, mover.minX, mover.maxX, visit);
        }
    }
    std::sort(state.nextContacts.begin(), state.nextContacts.end());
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
    ++State().registryVersion;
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
    if (body->_registryIndex >= 0) {
        return;
    }
    if (!state.simulating && state.bodyHoles > 64 && state.bodyHoles * 2 > state.bodies.size()) {
        Compact(state.bodies, state.bodyHoles);
    }
    body->_registryIndex = static_cast<int>(state.bodies.size());
    state.bodies.push_back(body);
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    WorldState& state = State();
    const int   index = body->_registryIndex;
    if (index < 0) {
        return;
    }
    state.bodies[static_cast<size_t>(index)] = nullptr;
    ++state.bodyHoles;
    body->_registryIndex = -1;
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
    State().gravity = value;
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

    Compact(state.colliders, state.colliderHoles);
    Compact(state.bodies, state.bodyHoles);
    for (Rigidbody* body : state.bodies) {
        if (body != nullptr) {
            body->Integrate(state.gravity, step);
        }
    }
    Gather(state);
    ResolveSolids(state);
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

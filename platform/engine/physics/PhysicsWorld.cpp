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
    int        id = 0;
    bool       trigger = false;
};

struct PendingEvent {
    TriggerEvent kind;
    Contact      contact;
};

// Every buffer lives here and is reused, so a steady step allocates nothing.
struct WorldState {
    std::vector<Collider*>    colliders;  // enabling order; removed entries are null until compacted
    size_t                    colliderHoles = 0;
    std::vector<Rigidbody*>   bodies;
    size_t                    bodyHoles = 0;
    std::vector<Contact>      contacts;  // sorted by key
    std::vector<Contact>      nextContacts;
    std::vector<Entry>        entries;
    std::vector<uint32_t>     sweepOrder;
    std::vector<Rigidbody*>   pushedBodies;
    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;
    std::vector<PendingEvent> stays;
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

// Calls every component of the object in list order. Callbacks may add, remove or destroy anything,
// so the object and the other collider are checked before each call, and the component being
// called is held until its call returns.
void CallComponents(GameObject* object, TriggerEvent kind, const ColliderHandle& other) {
    const uint32_t slot = object->Slot();
    const uint32_t generation = object->Generation();
    for (size_t i = 0;; ++i) {
        if (!Object::IsAlive(slot, generation) || other.Get() == nullptr) {
            return;
        }
        const auto& components = object->components();
        if (i >= components.size()) {
            return;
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

void Gather(WorldState& state) {
    state.entries.clear();
    for (Collider* collider : state.colliders) {
        if (collider == nullptr || !collider->isActiveAndEnabled()) {
            continue;
        }
        Entry entry;
        entry.collider = collider;
        entry.body = collider->attachedRigidbody();
        entry.shape = collider->ComputeWorldShape();
        entry.bounds = ShapeMath::BoundsOf(entry.shape);
        entry.id = collider->GetInstanceID();
        entry.trigger = collider->isTrigger();
        state.entries.push_back(entry);
    }
}

bool IsDynamicSolid(const Entry& entry) {
    return !entry.trigger && entry.body != nullptr && !entry.body->isKinematic();
}

bool IsStaticSolid(const Entry& entry) {
    return !entry.trigger && (entry.body == nullptr || entry.body->isKinematic());
}

// Pushes each non-kinematic body out of the static solids its colliders' boxes sink into, along
// the axis of least overlap, and drops its velocity into that surface. Boxes keep this cheap and
// exact for the level floors and walls it serves.
void ResolveSolids(WorldState& state) {
    state.pushedBodies.clear();
    for (Entry& mover : state.entries) {
        if (!IsDynamicSolid(mover)) {
            continue;
        }
        for (const Entry& obstacle : state.entries) {
            if (!IsStaticSolid(obstacle) || obstacle.collider->gameObject() == mover.collider->gameObject()) {
                continue;
            }
            const glm::vec3 moverMin = mover.bounds.min();
            const glm::vec3 moverMax = mover.bounds.max();
            const glm::vec3 obstacleMin = obstacle.bounds.min();
            const glm::vec3 obstacleMax = obstacle.bounds.max();
            int             axis = -1;
            float           depth = 0;
            for (int i = 0; i < 3; ++i) {
                const float overlap = std::min(moverMax[i] - obstacleMin[i], obstacleMax[i] - moverMin[i]);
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
            if (std::find(state.pushedBodies.begin(), state.pushedBodies.end(), body) ==
                state.pushedBodies.end()) {
                state.pushedBodies.push_back(body);
            }
        }
    }
    if (state.pushedBodies.empty()) {
        return;
    }
    for (Entry& entry : state.entries) {
        if (entry.body != nullptr && std::find(state.pushedBodies.begin(), state.pushedBodies.end(),
                                               entry.body) != state.pushedBodies.end()) {
            entry.shape = entry.collider->ComputeWorldShape();
            entry.bounds = ShapeMath::BoundsOf(entry.shape);
        }
    }
}

bool CanTrigger(const Entry& a, const Entry& b) {
    return (a.trigger || b.trigger) && (a.body != nullptr || b.body != nullptr) && a.body != b.body;
}

// Sweep and prune along x: candidates are the pairs whose boxes overlap, then the shapes decide.
void FindContacts(WorldState& state) {
    auto& entries = state.entries;
    auto& order = state.sweepOrder;
    order.resize(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&entries](uint32_t x, uint32_t y) {
        const float xMin = entries[x].bounds.min().x;
        const float yMin = entries[y].bounds.min().x;
        return xMin != yMin ? xMin < yMin : entries[x].id < entries[y].id;
    });
    state.nextContacts.clear();
    for (size_t oi = 0; oi < order.size(); ++oi) {
        const Entry&    a = entries[order[oi]];
        const glm::vec3 aMin = a.bounds.min();
        const glm::vec3 aMax = a.bounds.max();
        for (size_t oj = oi + 1; oj < order.size(); ++oj) {
            const Entry&    b = entries[order[oj]];
            const glm::vec3 bMin = b.bounds.min();
            if (bMin.x > aMax.x) {
                break;
            }
            if (!CanTrigger(a, b)) {
                continue;
            }
            const glm::vec3 bMax = b.bounds.max();
            if (bMin.y > aMax.y || bMax.y < aMin.y || bMin.z > aMax.z || bMax.z < aMin.z) {
                continue;
            }
            if (!ShapeMath::Overlap(a.shape, b.shape)) {
                continue;
            }
            const bool aFirst = a.id < b.id;
            Contact    contact;
            contact.firstId = aFirst ? a.id : b.id;
            contact.secondId = aFirst ? b.id : a.id;
            contact.first = ColliderHandle(aFirst ? a.collider : b.collider);
            contact.second = ColliderHandle(aFirst ? b.collider : a.collider);
            state.nextContacts.push_back(contact);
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

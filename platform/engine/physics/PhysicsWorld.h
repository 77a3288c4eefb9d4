#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

namespace detail {

// The physics state behind the Physics facade: the enabled colliders and bodies in the order
// they were enabled, and the trigger contacts of the last fixed step. Colliders without a body
// are kept between steps, sorted along x, and looked at again only when the colliders, the object
// structure, a shape or one of their transforms changed; each step then costs what its bodies
// cost, however many static colliders the world holds. It installs its frame hook
// the first time a collider or body appears; hooks outlive Runtime::Reset, and the contacts of a
// reset world go away with its colliders, so one installation serves every world.
//
// Sleeping bodies are kept the same way: their colliders sit in a sorted set of their own that the
// moving triggers look into, and their contacts with the static colliders are kept as found when
// they fell asleep; the step looks at them again only when one of them is moved or woken, or when
// a solid they may rest on moves. Every sorted set is split by the width of its boxes, so a range
// query walks only the boxes that can reach it, however wide the widest (a floor) is.
class PhysicsWorld {
public:
    static void AddCollider(Collider* collider);
    static void RemoveCollider(Collider* collider);
    // Sends exit to the partners of a collider that is being destroyed and forgets its contacts.
    static void ColliderDestroyed(Collider* collider);
    static void AddBody(Rigidbody* body);
    static void RemoveBody(Rigidbody* body);
    // Sleep and wake (Rigidbody::Sleep and WakeUp, and the step itself).
    static void PutToSleep(Rigidbody* body);
    static void Wake(Rigidbody* body);
    // Enabled bodies asleep now (for tests and benchmarks).
    static size_t SleepingCount();

    // The enabled colliders in enabling order; removed entries read as nullptr until the next step.
    static const std::vector<Collider*>& Colliders();
    // Collider pairs in contact after the last step (for tests and debugging).
    static size_t ContactCount();

    // A collider's shape values or trigger flag changed: the kept static colliders are rebuilt.
    static void ShapeEdited();

    static const glm::vec3& Gravity();
    static void             SetGravity(const glm::vec3& value);

    // Moves the bodies by one step, keeps them out of solid colliders, then reports triggers.
    static void Simulate(float step);

    // For the step's own helpers: a collider's place in the enabled list, the mark on the bodies
    // a step's resolution pushed, and the watch on the transforms of static colliders and
    // sleeping bodies.
    static int      RegistryIndexOf(const Collider* collider);
    static void     MarkPushed(Rigidbody* body, uint64_t round);
    static uint64_t PushedRound(const Rigidbody* body);
    static void     Watch(Transform* transform, bool watched);
    static uint64_t WatchedMoves();
    static uint32_t RestVersion(const Rigidbody* body);
    // Counts one more step of rest for an awake body, or starts counting again; puts it to sleep
    // after enough of them. `reach` is the move within one step that still counts as rest.
    static void Rest(Rigidbody* body, float reach);

private:
    template <class T>
    static void Compact(std::vector<T*>& list, size_t& holes);
};

}  // namespace detail
}  // namespace Engine

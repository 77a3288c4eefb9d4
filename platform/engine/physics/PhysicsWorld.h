#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;

namespace detail {

// The physics state behind the Physics facade: the enabled colliders and bodies in the order
// they were enabled, and the trigger contacts of the last fixed step. It installs its frame hook
// the first time a collider or body appears; hooks outlive Runtime::Reset, and the contacts of a
// reset world go away with its colliders, so one installation serves every world.
class PhysicsWorld {
public:
    static void AddCollider(Collider* collider);
    static void RemoveCollider(Collider* collider);
    // Sends exit to the partners of a collider that is being destroyed and forgets its contacts.
    static void ColliderDestroyed(Collider* collider);
    static void AddBody(Rigidbody* body);
    static void RemoveBody(Rigidbody* body);

    // The enabled colliders in enabling order; removed entries read as nullptr until the next step.
    static const std::vector<Collider*>& Colliders();
    // Collider pairs in contact after the last step (for tests and debugging).
    static size_t ContactCount();

    static const glm::vec3& Gravity();
    static void             SetGravity(const glm::vec3& value);

    // Moves the bodies by one step, keeps them out of solid colliders, then reports triggers.
    static void Simulate(float step);

private:
    template <class T>
    static void Compact(std::vector<T*>& list, size_t& holes);
};

}  // namespace detail
}  // namespace Engine

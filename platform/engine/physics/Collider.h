#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/physics/Bounds.h"
#include "platform/engine/physics/ShapeMath.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {

class Rigidbody;
struct Ray;
struct RaycastHit;
namespace detail {
class PhysicsWorld;
}  // namespace detail

// Base of the sphere, box and capsule colliders. An enabled collider on an active object takes
// part in queries, ray casts and trigger detection. A trigger reports OnTriggerEnter, Stay and
// Exit (to every component of both objects, and of the body's object when the body sits on a
// parent) against colliders it overlaps, provided at least one of the two has a Rigidbody.
// Solid (non-trigger) colliders also stop non-kinematic bodies from sinking into them.
class Collider : public Behaviour {
public:
    void Reflect(Fields& fields) override;

    bool isTrigger() const { return _isTrigger; }
    void set_isTrigger(bool value) {
        _isTrigger = value;
        ShapeChanged();
    }
    // The shape's centre in the object's local space.
    const glm::vec3& center() const { return _center; }
    void             set_center(const glm::vec3& value) {
                    _center = value;
                    ShapeChanged();
    }

    // The Rigidbody on this object or the nearest parent, or nullptr. Kept until the object
    // structure changes (a parent, a component added or destroyed).
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to `position` (the position itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& position) const;
    // Casts against this collider alone (whatever its layer or enabled state).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in world space, with the transform applied.
    virtual detail::WorldShape ComputeWorldShape() const = 0;
    // The same shape, kept until the transform (or a parent) moves or the shape's own values
    // change, so a collider that stays put costs nothing to ask again.
    const detail::WorldShape& CachedWorldShape() const;

protected:
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    // Called by every setter of the shape's values: the kept world shape is made again.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    glm::vec3 _center{0, 0, 0};
    bool      _isTrigger = false;
    int       _registryIndex = -1;  // position in the physics world's list while enabled

    mutable Rigidbody*         _body = nullptr;
    mutable uint64_t           _bodyStructure = 0;  // detail::HierarchyVersion when _body was found
    mutable detail::WorldShape _shape;
    mutable uint32_t           _shapeTransformVersion = 0;
    mutable bool               _shapeCurrent = false;
};

}  // namespace Engine

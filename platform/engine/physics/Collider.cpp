/*
 * Gives every collider its cached world shape, its body lookup and its place in the physics world.
 * Bounds, closest point and ray casts all read the cached shape, which is recomputed on demand
 * after an edit or a move. Enabling and disabling add and remove the collider in the PhysicsWorld.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HierarchyVersion.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Ray.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/ShapeMath.h"

namespace Engine {

void Collider::Reflect(Fields& fields) {
    fields.Field("isTrigger", _isTrigger);
    fields.Field("center", _center);
    ShapeChanged();  // loading writes the fields directly
}

Rigidbody* Collider::attachedRigidbody() const {
    // The body is looked up among inactive objects too: only the hierarchy's changes matter.
    const uint64_t structure = detail::HierarchyVersion();
    // A null result is kept as well, so a collider without a body does not search its parents on
    // every call.
    if (_bodyStructure != structure) {
        _body = GetComponentInParent<Rigidbody>(true);
        _bodyStructure = structure;
    }
    return _body;
}

const detail::WorldShape& Collider::CachedWorldShape() const {
    const uint32_t version = transform()->WorldVersion();
    // The version catches movement of the transform, the flag catches edited shape values; either
    // alone would miss the other.
    if (!_shapeCurrent || _shapeTransformVersion != version) {
        _shape = ComputeWorldShape();
        _shapeTransformVersion = version;
        _shapeCurrent = true;
    }
    return _shape;
}

void Collider::ShapeChanged() {
    _shapeCurrent = false;
    detail::PhysicsWorld::ShapeEdited();
    // A sleeping body whose collider grew may now sink into what it rested on.
    if (_registryIndex >= 0) {
        if (Rigidbody* const body = attachedRigidbody()) {
            body->WakeUp();
        }
    }
}

Bounds Collider::bounds() const {
    return detail::ShapeMath::BoundsOf(CachedWorldShape());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    return detail::ShapeMath::ClosestPoint(CachedWorldShape(), position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float     distance = 0;
    glm::vec3 normal(0);
    // A miss returns before the hit is touched, so the caller's earlier contents survive.
    if (!detail::ShapeMath::Raycast(CachedWorldShape(), ray, maxDistance, distance, normal)) {
        return false;
    }
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::OnEnable() {
    detail::PhysicsWorld::AddCollider(this);
}

void Collider::OnDisable() {
    detail::PhysicsWorld::RemoveCollider(this);
}

void Collider::OnDestroy() {
    // Leaves the list before the world is told of the destruction.
    detail::PhysicsWorld::RemoveCollider(this);
    detail::PhysicsWorld::ColliderDestroyed(this);
}

}  // namespace Engine

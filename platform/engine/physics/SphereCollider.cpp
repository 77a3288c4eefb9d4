/*
 * Derives a ball's world-space shape afresh on each call from its centre, its radius and the
 * object's transform.
 */
#include "platform/engine/physics/SphereCollider.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <cfloat>

namespace Engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields.Field("radius", _radius, {0.0f, FLT_MAX});
}

detail::WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform* placement = transform();
    // Absolute values keep a mirrored object's radius positive: scale (1, -3, 2) with radius 0.5
    // gives a world radius of 1.5.
    const glm::vec3  scale = glm::abs(placement->lossyScale());
    return detail::ShapeMath::Sphere(placement->TransformPoint(center()),
                                     std::abs(_radius) * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace Engine

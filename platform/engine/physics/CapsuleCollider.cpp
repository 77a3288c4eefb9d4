/*
 * Derives a world-space capsule, a segment with a radius, from the stored dimensions and the
 * object's transform, and keeps the axis number within 0 to 2 because it indexes vectors.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <cfloat>

#include <fmt/format.h>

namespace Engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields.Field("radius", _radius, {0.0f, FLT_MAX});
    fields.Field("height", _height);
    fields.Field("direction", _direction);
    // Loading writes the field directly, past the setter's check, so a bad axis is clamped here
    // instead of throwing.
    if (fields.IsLoading()) {
        _direction = std::clamp(_direction, 0, 2);
    }
}

void CapsuleCollider::set_direction(int value) {
    if (value < 0 || value > 2) {
        throw ArgumentOutOfRangeException(
            fmt::format("A capsule's direction is 0 (X), 1 (Y) or 2 (Z), got {}.", value));
    }
    _direction = value;
    ShapeChanged();
}

detail::WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform* placement = transform();
    const glm::vec3  scale = glm::abs(placement->lossyScale());
    const auto       axis = static_cast<glm::length_t>(_direction);
    // The cross-section stays round, so the larger scale across the axis decides. With the
    // defaults and scale (2, 1, 3) the radius is 0.5 * 3 = 1.5; the half height of 1 is raised to
    // 1.5, and the capsule becomes a sphere.
    const float      radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float      radius = std::abs(_radius) * radial;
    const float      halfHeight = std::max(std::abs(_height) * scale[axis] * 0.5f, radius);
    glm::vec3        localAxis(0);
    localAxis[axis] = 1;
    const glm::vec3 along = placement->rotation() * localAxis * (halfHeight - radius);

    detail::WorldShape shape;
    shape.kind = detail::ShapeKind::Capsule;
    shape.center = placement->TransformPoint(center());
    shape.rotation = placement->rotation();
    // The ends are the centres of the caps, not the tips, hence the radius taken off the half
    // height.
    shape.a = shape.center - along;
    shape.b = shape.center + along;
    shape.radius = radius;
    return shape;
}

}  // namespace Engine

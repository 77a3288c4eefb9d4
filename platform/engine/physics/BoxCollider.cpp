/*
 * Derives the world-space box from the stored size, the centre and the object's transform, for the
 * base class to cache.
 */
#include "platform/engine/physics/BoxCollider.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/physics/ShapeMath.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields.Field("size", _size);
}

detail::WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform*   placement = transform();
    detail::WorldShape shape;
    shape.kind = detail::ShapeKind::Box;
    shape.center = placement->TransformPoint(center());
    shape.rotation = placement->rotation();
    // The absolute value absorbs negative sizes and mirrored scales: size 2 at scale -3 gives half
    // extent 3.
    shape.halfExtents = glm::abs(_size * placement->lossyScale()) * 0.5f;
    shape.a = shape.center;
    shape.b = shape.center;
    return shape;
}

}  // namespace Engine

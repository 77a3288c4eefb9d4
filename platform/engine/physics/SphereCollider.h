#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

// A ball around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT("SphereCollider")

public:
    void Reflect(Fields& fields) override;

    float radius() const { return _radius; }
    void  set_radius(float value) {
         _radius = value;
         ShapeChanged();
    }

    detail::WorldShape ComputeWorldShape() const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine

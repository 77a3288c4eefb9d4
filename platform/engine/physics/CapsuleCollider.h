#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

// A capsule around `center` along one local axis (`direction`: 0 = X, 1 = Y, 2 = Z). `height`
// is the full length including both caps; it never reads shorter than the diameter.
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT("CapsuleCollider")

public:
    void Reflect(Fields& fields) override;

    float radius() const { return _radius; }
    void  set_radius(float value) {
         _radius = value;
         ShapeChanged();
    }
    float height() const { return _height; }
    void  set_height(float value) {
         _height = value;
         ShapeChanged();
    }
    int direction() const { return _direction; }
    // Throws ArgumentOutOfRangeException for an axis other than 0, 1 or 2.
    void set_direction(int value);

    detail::WorldShape ComputeWorldShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int   _direction = 1;
};

}  // namespace Engine

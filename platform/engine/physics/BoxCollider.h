#pragma once

#include "platform/engine/physics/Collider.h"

namespace Engine {

// A box around `center`, turned and scaled with the object.
class BoxCollider final : public Collider {
    ENGINE_COMPONENT("BoxCollider")

public:
    void Reflect(Fields& fields) override;

    // The full size in the object's local space.
    const glm::vec3& size() const { return _size; }
    void             set_size(const glm::vec3& value) {
                    _size = value;
                    ShapeChanged();
    }

    detail::WorldShape ComputeWorldShape() const override;

private:
    glm::vec3 _size{1, 1, 1};
};

}  // namespace Engine

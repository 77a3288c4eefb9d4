#pragma once

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider. Valid for the frame it was made in: it points at the collider.
struct RaycastHit {
    glm::vec3 point{0, 0, 0};
    glm::vec3 normal{0, 0, 0};
    float     distance = 0;
    Collider* collider = nullptr;

    // The hit collider's transform, or nullptr when nothing was hit.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace Engine

#pragma once

#include "platform/engine/MathUtil.h"

#include <glm/vec3.hpp>

namespace Engine {

// A half-line: an origin and a unit direction (normalised on construction; zero stays zero).
struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction)
        : origin(origin), direction(Vector3::Normalize(direction)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine

#pragma once

#include <glm/vec3.hpp>

namespace Engine {

struct Ray;

// An axis-aligned box in world space, as colliders and renderers report their extent.
struct Bounds {
    glm::vec3 center{0, 0, 0};
    glm::vec3 extents{0, 0, 0};  // half the size; never negative

    Bounds() = default;
    // `size` is the full size; its components are taken as absolute values.
    Bounds(const glm::vec3& center, const glm::vec3& size);

    glm::vec3 size() const { return extents * 2.0f; }
    void      set_size(const glm::vec3& value);
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void      SetMinMax(const glm::vec3& min, const glm::vec3& max);

    // Grows the box to hold the point or the other box.
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);

    // Points on the surface count as inside.
    bool      Contains(const glm::vec3& point) const;
    bool      Intersects(const Bounds& other) const;
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    float     SqrDistance(const glm::vec3& point) const;
    // Whether the ray meets the box; `distance` is where it enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace Engine

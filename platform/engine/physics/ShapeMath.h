#pragma once

#include "platform/engine/physics/Bounds.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Ray;

namespace detail {

enum class ShapeKind { Sphere, Box, Capsule };

// A collider's volume in world space, with the transform's position, rotation and scale applied.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0, 0, 0};       // sphere and box centre; the capsule's segment midpoint
    glm::quat rotation{1, 0, 0, 0};  // the box's orientation
    glm::vec3 halfExtents{0, 0, 0};  // box
    glm::vec3 a{0, 0, 0};            // capsule: the ends of its core segment
    glm::vec3 b{0, 0, 0};
    float     radius = 0;  // sphere and capsule
};

// The shape math behind the physics queries and trigger detection. Touching counts as overlapping.
struct ShapeMath {
    static WorldShape Sphere(const glm::vec3& center, float radius);
    static Bounds     BoundsOf(const WorldShape& shape);
    // The point itself when it lies inside the shape.
    static glm::vec3 ClosestPoint(const WorldShape& shape, const glm::vec3& point);
    static bool      Overlap(const WorldShape& first, const WorldShape& second);
    // The entry distance and surface normal of a ray that starts outside the shape; a ray that
    // starts inside does not hit it, as the engine's ray casts behave.
    static bool Raycast(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance,
                        glm::vec3& normal);

    static glm::vec3 ClosestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& point);
    // Squared distance between the segment from `a` to `b` and an oriented box (zero when they meet).
    static float SegmentBoxDistanceSq(const WorldShape& box, const glm::vec3& a, const glm::vec3& b);
    // Squared distance between two segments.
    static float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                          const glm::vec3& q2);
};

}  // namespace detail
}  // namespace Engine

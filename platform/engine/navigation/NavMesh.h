#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {

class NavMeshPath;

// The result of a query on the walkable floor.
struct NavMeshHit {
    glm::vec3 position{0, 0, 0};  // the point found on the floor
    glm::vec3 normal{0, 1, 0};
    float     distance = 0;  // from the query's point
    int32_t   mask = 0;      // the area bit of the floor found
    bool      hit = false;
};

// Queries on the walkable floor that the enabled NavMeshSurface components declare: axis-aligned
// rectangles on the XZ plane, each at its own height. A rectangle's area number n is its bit 1 << n
// in an area mask.
class NavMesh {
public:
    static constexpr int32_t AllAreas = -1;

    // The floor point nearest to `sourcePosition` within maxDistance (a sphere), on an area of the
    // mask. Returns false (and `hit.hit` false) when there is none.
    static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int32_t areaMask);
    // The shortest route on the floor between two floor points (each is first moved onto the floor
    // when it lies within 1 unit of it). Returns false, with an invalid path, when either end is off
    // the floor or the two are not connected.
    static bool CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                              int32_t areaMask, NavMeshPath& path);
};

}  // namespace Engine

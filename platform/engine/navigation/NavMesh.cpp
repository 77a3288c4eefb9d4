/*
 * Answers floor queries by passing them to NavMeshWorld and turning the outcome into hits and
 * paths. CalculatePath samples both ends first, so the route search starts and finishes on floor
 * points allowed by the mask.
 */
#include "platform/engine/navigation/NavMesh.h"

#include "platform/engine/navigation/NavMeshPath.h"
#include "platform/engine/navigation/NavMeshWorld.h"

#include <glm/geometric.hpp>

namespace Engine {

namespace {
// How far off the floor the ends of a path query may lie.
constexpr float kPathEndReach = 1.0f;
}  // namespace

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int32_t areaMask) {
    hit = NavMeshHit();
    glm::vec3 found(0);
    int32_t   areaBit = 0;
    if (!detail::NavMeshWorld::Sample(sourcePosition, maxDistance, areaMask, found, areaBit)) {
        // A miss still reports the query's own point, with a mask of 0.
        hit.position = sourcePosition;
        return false;
    }
    hit.position = found;
    hit.distance = glm::length(found - sourcePosition);
    hit.mask = areaBit;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int32_t areaMask, NavMeshPath& path) {
    // Resetting before the early returns keeps an earlier route from surviving a failed query.
    path.ClearCorners();
    NavMeshHit from;
    NavMeshHit to;
    if (!SamplePosition(sourcePosition, from, kPathEndReach, areaMask) ||
        !SamplePosition(targetPosition, to, kPathEndReach, areaMask)) {
        return false;
    }
    if (!detail::NavMeshWorld::FindPath(from.position, to.position, areaMask, path._corners)) {
        return false;
    }
    path._status = NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace Engine

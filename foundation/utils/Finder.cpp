/*
 * Scans the transforms once and keeps the closest so far, judged by squared distance, which orders
 * candidates as the true distance does without a square root.
 */
#include "foundation/utils/Finder.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Transform.h"

#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Algorithm {

Engine::Transform* Finder::FindNearest(std::span<Engine::Transform* const> transforms,
                                       const Engine::Transform*            origin) {
    if (origin == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'origin')");
    }
    const glm::vec3    from = origin->position();
    Engine::Transform* nearest = nullptr;
    float              best = std::numeric_limits<float>::max();
    for (Engine::Transform* const candidate : transforms) {
        if (candidate == nullptr || candidate == origin) {
            continue;
        }
        const glm::vec3 offset = candidate->position() - from;
        // The dot product of the offset with itself: (3, 0, 4) gives 25, not 5, so this value is
        // good for comparing but is not a length.
        const float     distance = glm::dot(offset, offset);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace QuorVella::Scripts::Algorithm

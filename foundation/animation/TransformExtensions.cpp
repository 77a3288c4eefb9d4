/*
 * Places transforms in world or local space and picks the nearest or farthest one from a list. The
 * functions keep no state between calls and use the transform pointers they are given unchecked;
 * only list entries may be null. Both searches are single passes over world positions.
 */
#include "foundation/animation/TransformExtensions.h"

#include "platform/engine/Transform.h"

#include <limits>

#include <glm/geometric.hpp>

namespace QuorVella::Extensions {

void TransformExtensions::Reset(Engine::Transform* t) {
    t->set_position(glm::vec3(0, 0, 0));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    t->set_rotation(glm::quat(1, 0, 0, 0));
    // Scale is set locally even here, so a scaled parent still affects the object's final size.
    t->set_localScale(glm::vec3(1, 1, 1));
}

void TransformExtensions::ResetLocal(Engine::Transform* t) {
    t->set_localPosition(glm::vec3(0, 0, 0));
    t->set_localRotation(glm::quat(1, 0, 0, 0));
    t->set_localScale(glm::vec3(1, 1, 1));
}

void TransformExtensions::SetPositionAndRotation(Engine::Transform* t, const glm::vec3& position,
                                                 const glm::vec3& rotation) {
    t->set_position(position);
    t->set_eulerAngles(rotation);
}

void TransformExtensions::SetLocalPositionAndRotation(Engine::Transform* t, const glm::vec3& Localposition,
                                                      const glm::vec3& localRotation) {
    t->set_localPosition(Localposition);
    t->set_localEulerAngles(localRotation);
}

Engine::Transform* TransformExtensions::GetClosest(const std::vector<Engine::Transform*>& transforms,
                                                   const Engine::Transform*               target) {
    // Read before the loop, so target must be valid even when the list is empty.
    const glm::vec3    point = target->position();
    Engine::Transform* best = nullptr;
    float              bestDistance = std::numeric_limits<float>::infinity();
    for (Engine::Transform* each : transforms) {
        if (each == nullptr) {
            continue;
        }
        const float distance = glm::distance(each->position(), point);
        // The null test accepts the first usable entry even at infinite distance, which < alone
        // would reject.
        if (best == nullptr || distance < bestDistance) {
            best = each;
            bestDistance = distance;
        }
    }
    return best;
}

Engine::Transform* TransformExtensions::GetFarthest(const std::vector<Engine::Transform*>& transforms,
                                                    const Engine::Transform*               target) {
    const glm::vec3    point = target->position();
    Engine::Transform* best = nullptr;
    float              bestDistance = 0;
    for (Engine::Transform* each : transforms) {
        if (each == nullptr) {
            continue;
        }
        const float distance = glm::distance(each->position(), point);
        // Starting from 0 with a strict > means target itself, if listed, is never picked;
        // distances 0, 3, 5, 5 yield the third entry.
        if (distance > bestDistance) {
            best = each;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace QuorVella::Extensions

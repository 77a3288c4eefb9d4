#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella::Extensions {

// Placement shortcuts and nearest / farthest picks among transforms.
class TransformExtensions {
public:
    // World position zero, no world rotation, local scale one.
    static void Reset(Engine::Transform* t);
    // Local position zero, no local rotation, local scale one.
    static void ResetLocal(Engine::Transform* t);
    // The world position, then the world Euler angles (degrees).
    static void SetPositionAndRotation(Engine::Transform* t, const glm::vec3& position,
                                       const glm::vec3& rotation);
    static void SetLocalPositionAndRotation(Engine::Transform* t, const glm::vec3& Localposition,
                                            const glm::vec3& localRotation);

    // The element nearest to target's world position; of equal distances the earliest wins.
    // nullptr for an empty list. Entries that are nullptr are passed over.
    static Engine::Transform* GetClosest(const std::vector<Engine::Transform*>& transforms,
                                         const Engine::Transform*               target);
    // The element farthest from target; of equal distances the earliest wins, and a list whose
    // elements all sit on target yields nullptr, as does an empty list.
    static Engine::Transform* GetFarthest(const std::vector<Engine::Transform*>& transforms,
                                          const Engine::Transform*               target);
};

}  // namespace QuorVella::Extensions

#pragma once

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

#include <functional>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

namespace Quorvella::Core {

// Drops things onto points with a jump: the bills of a paid step, the tokens a machine drops, the
// bad customer's spread.
class ItemDropper {
public:
    // Jumps the transform in world space to the target (with a random offset of -0.5 to 0.5 on x and
    // on z when hasOffset) with that jump power and number of jumps over the duration and ease, and
    // calls onComplete (when given) at the end. A transform of none drops nothing.
    static Tweening::Sequence Drop(Engine::Transform* transform, glm::vec3 target, float duration,
                                   bool hasOffset, Tweening::Ease ease, int jumpPower, int numJump,
                                   std::function<void()> onComplete = {});

    // Spreads the items around the centre: item i of N jumps (no offset, in-quad, jump power 1,
    // one jump) to the point at (360 / N, integer division) * i degrees, keeping its own height.
    static void DropCircular(const std::vector<Engine::GameObject*>& items, glm::vec3 center, float radius,
                             float duration);
    static void DropCircular(const std::vector<Engine::Transform*>& items, glm::vec3 center, float radius,
                             float duration);
    template <class T>
    requires std::is_base_of_v<Engine::Component, T>
    static void DropCircular(const std::vector<T*>& items, glm::vec3 center, float radius, float duration) {
        std::vector<Engine::Transform*> transforms;
        transforms.reserve(items.size());
        for (T* const item : items) {
            transforms.push_back(item != nullptr ? TransformOf(item) : nullptr);
        }
        DropCircular(transforms, center, radius, duration);
    }

    // (center.x + cos(angle) * radius, position.y, center.z + sin(angle) * radius), angle in degrees.
    static glm::vec3 GetCircularPos(glm::vec3 position, glm::vec3 center, float angle, float radius);

private:
    static Engine::Transform* TransformOf(const Engine::Component* component);
};

}  // namespace Quorvella::Core

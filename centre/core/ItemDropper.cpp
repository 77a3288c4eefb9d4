/*
 * Turns drops into jump tweens. The GameObject overload of DropCircular converts its list and
 * calls the Transform one, which gets each landing point from GetCircularPos and passes it to
 * Drop. Drop returns its tween to the caller, while the circular calls keep no handle to theirs.
 */
#include "centre/core/ItemDropper.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"

#include <cmath>
#include <numbers>

namespace Quorvella::Core {

Tweening::Sequence ItemDropper::Drop(Engine::Transform* transform, glm::vec3 target, float duration,
                                     bool hasOffset, Tweening::Ease ease, int jumpPower, int numJump,
                                     std::function<void()> onComplete) {
    if (transform == nullptr) {
        return nullptr;
    }
    if (hasOffset) {
        // The target is a by-value copy, so the scatter does not reach the caller's point.
        target.x += Engine::Random::Range(-0.5f, 0.5f);
        target.z += Engine::Random::Range(-0.5f, 0.5f);
    }
    Tweening::Sequence jump =
        Tweening::DOJump(transform, target, static_cast<float>(jumpPower), numJump, duration).SetEase(ease);
    if (onComplete) {
        jump.OnComplete(std::move(onComplete));
    }
    return jump;
}

void ItemDropper::DropCircular(const std::vector<Engine::Transform*>& items, glm::vec3 center, float radius,
                               float duration) {
    if (items.empty()) {
        return;
    }
    // Whole degrees only: 7 items give a step of 51, so the last lands at 306 and the closing gap
    // is 54. The empty check above also prevents a division by zero.
    const int step = 360 / static_cast<int>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Engine::Transform* const item = items[i];
        // A missing item still uses up its index: of 4 items with the second null, the others land
        // at 0, 180 and 270 degrees.
        if (item == nullptr) {
            continue;
        }
        const float     angle = static_cast<float>(step * static_cast<int>(i));
        const glm::vec3 target = GetCircularPos(item->position(), center, angle, radius);
        Drop(item, target, duration, false, Tweening::Ease::InQuad, 1, 1);
    }
}

void ItemDropper::DropCircular(const std::vector<Engine::GameObject*>& items, glm::vec3 center, float radius,
                               float duration) {
    std::vector<Engine::Transform*> transforms;
    transforms.reserve(items.size());
    for (Engine::GameObject* const item : items) {
        // Nulls are kept in place because the step depends on the full count.
        transforms.push_back(item != nullptr ? item->transform() : nullptr);
    }
    DropCircular(transforms, center, radius, duration);
}

glm::vec3 ItemDropper::GetCircularPos(glm::vec3 position, glm::vec3 center, float angle, float radius) {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    return glm::vec3(center.x + std::cos(radians) * radius, position.y,
                     center.z + std::sin(radians) * radius);
}

// The component must not be null; the header's template checks that before calling.
Engine::Transform* ItemDropper::TransformOf(const Engine::Component* component) {
    return component->transform();
}

}  // namespace Quorvella::Core

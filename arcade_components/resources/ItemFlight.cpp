/*
 * Builds the tweens that carry items, either as a spinning arc through a middle point or as a
 * straight move, and hands the caller's callback to the tween to run at the end.
 */
#include "arcade_components/resources/ItemFlight.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <utility>

namespace TembuPavro::Arcade {

// From (0, 0, 0) to (4, 0, 0) with height 2 this gives (2, 2, 0).
glm::vec3 ItemFlight::ArcMiddle(const glm::vec3& start, const glm::vec3& end, float height) {
    return (start + end) * 0.5f + Engine::Vector3::up * height;
}

Tweening::Sequence ItemFlight::Throw(Engine::Transform* item, const glm::vec3& middle,
                                     const glm::vec3& landing, float duration, float delay,
                                     std::function<void()> onLanded) {
    const float spinX = Engine::Random::Range(MinSpin, MaxSpin);
    const float spinY = Engine::Random::Range(MinSpin, MaxSpin);
    const float spinZ = Engine::Random::Range(MinSpin, MaxSpin);

    const Tweening::Tweener spin = Tweening::DOLocalRotate(item, glm::vec3(spinX, spinY, spinZ), duration,
                                                           Tweening::RotateMode::FastBeyond360)
                                       .SetEase(Tweening::Ease::OutQuad);
    // The path's first point is the item's position at the time of this call, not when the delay
    // has passed.
    const Tweening::Tweener flight =
        Tweening::DOPath(item, {item->position(), middle, landing}, duration, Tweening::PathType::CatmullRom,
                         Tweening::PathMode::Full3D, PathResolution)
            .SetEase(Tweening::Ease::OutQuad);
    // Both last the flight's time, so the spin ends with the sequence.
    return Tweening::Tweens::Sequence().Join(spin).Join(flight).SetDelay(delay).OnComplete(
        std::move(onLanded));
}

// The target is a fixed point, so the item does not follow something that moves away during the
// delay or the flight.
void ItemFlight::Straight(Engine::Transform* item, const glm::vec3& target, float duration, float delay,
                          std::function<void()> onArrived) {
    Tweening::DOMove(item, target, duration)
        .SetEase(Tweening::Ease::Linear)
        .SetDelay(delay)
        .OnComplete(std::move(onArrived));
}

}  // namespace TembuPavro::Arcade

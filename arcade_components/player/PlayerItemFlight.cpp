/*
 * Builds item flights as tweens and returns at once; the tween library then moves the item and
 * calls `onArrived` at the end. The straight flight is a single move, while the throw is a
 * sequence whose spin and path share one duration.
 */
#include "arcade_components/player/PlayerItemFlight.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <utility>

namespace TembuPavro::Arcade {

void PlayerItemFlight::Straight(Engine::Transform* item, const glm::vec3& target, float duration, float delay,
                                std::function<void()> onArrived) {
    Tweening::DOMove(item, target, duration)
        .SetEase(Tweening::Ease::Linear)
        .SetDelay(delay)
        .OnComplete(std::move(onArrived));
}

void PlayerItemFlight::Thrown(Engine::Transform* item, const glm::vec3& target, float throwHeight,
                              float duration, float delay, std::function<void()> onArrived) {
    // Drawn separately per axis, so items thrown together tumble differently.
    const float     spinX = Engine::Random::Range(MinSpin, MaxSpin);
    const float     spinY = Engine::Random::Range(MinSpin, MaxSpin);
    const float     spinZ = Engine::Random::Range(MinSpin, MaxSpin);
    const glm::vec3 start = item->position();
    // From height 0 to a target at height 2 with a `throwHeight` of 3, the middle lies at (0 + 2)
    // * 0.5 + 3 = 4 and the landing at 1.65.
    const glm::vec3 middle = (start + target) * 0.5f + Engine::Vector3::up * throwHeight;
    const glm::vec3 landing = target - glm::vec3(0.0f, LandingDrop, 0.0f);

    // FastBeyond360 turns through the whole angle; the shortest way round would show 350 degrees
    // as a small turn backwards.
    const Tweening::Tweener spin = Tweening::DOLocalRotate(item, glm::vec3(spinX, spinY, spinZ), duration,
                                                           Tweening::RotateMode::FastBeyond360)
                                       .SetEase(Tweening::Ease::OutQuad);
    const Tweening::Tweener flight =
        Tweening::DOPath(item, {start, middle, landing}, duration, Tweening::PathType::CatmullRom,
                         Tweening::PathMode::Full3D, PathResolution)
            .SetEase(Tweening::Ease::OutQuad);
    // The delay and the callback sit on the sequence, so spin and flight start together and
    // `onArrived` runs once for both.
    Tweening::Tweens::Sequence().Join(spin).Join(flight).SetDelay(delay).OnComplete(std::move(onArrived));
}

}  // namespace TembuPavro::Arcade

/*
 * Builds the tween sequence for one thrown item: a random spin and a curved path run side by side,
 * optionally after a delay, and the completion callback is attached last.
 */
#include "arcade_components/characters/WorkerItemFlight.h"

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <utility>

namespace TembuPavro::Arcade {

Tweening::Sequence WorkerItemFlight::Fly(Engine::Transform* item, const glm::vec3& middle,
                                         const glm::vec3& landing, float duration, float delay,
                                         std::function<void()> onLanded) {
    const float spinX = Engine::Random::Range(MinSpin, MaxSpin);
    const float spinY = Engine::Random::Range(MinSpin, MaxSpin);
    const float spinZ = Engine::Random::Range(MinSpin, MaxSpin);

    // FastBeyond360 plays the whole angle: 300 degrees turns through 300, where the shortest way
    // would be 60 backwards.
    const Tweening::Tweener spin = Tweening::DOLocalRotate(item, glm::vec3(spinX, spinY, spinZ), duration,
                                                           Tweening::RotateMode::FastBeyond360)
                                       .SetEase(Tweening::Ease::OutQuad);
    // The start point is read now, not when the delay ends, so an item moved in between still
    // starts from its old position.
    const Tweening::Tweener flight =
        Tweening::DOPath(item, {item->position(), middle, landing}, duration, Tweening::PathType::CatmullRom,
                         Tweening::PathMode::Full3D, PathResolution)
            .SetEase(Tweening::Ease::OutQuad);
    // Both last the flight's time, so the spin ends with the sequence.
    Tweening::Sequence sequence = Tweening::Tweens::Sequence().Join(spin).Join(flight);
    // Prepending shifts both joined tweens together, keeping them in step.
    if (delay > 0.0f) {
        sequence.PrependInterval(delay);
    }
    return sequence.OnComplete(std::move(onLanded));
}

}  // namespace TembuPavro::Arcade

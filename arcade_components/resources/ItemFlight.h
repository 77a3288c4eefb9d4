#pragma once

#include "platform/tween/Sequence.h"

#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

// How the framework's items travel: thrown in a spinning arc (a farmable's drops, a worker's
// loads and deliveries, the player's payments) or moved straight (the player's pickups). The
// tweens target the item's transform, so destroying the item ends its flight without the
// completion callback.
struct ItemFlight {
    static constexpr float MinSpin = 50.0f;  // degrees, per axis
    static constexpr float MaxSpin = 360.0f;
    static constexpr int   PathResolution = 10;  // path points per segment of an arc
    static constexpr float LandingDrop = 0.35f;  // a throw at a target lands this far below it

    // The top of an arc from `start` to `end`: their midpoint raised by `height`.
    static glm::vec3 ArcMiddle(const glm::vec3& start, const glm::vec3& end, float height);

    // A throw over `duration`, starting after `delay`: a spin to three random angles (each from
    // MinSpin to MaxSpin, drawn from the engine's Random, turning beyond 360 allowed) joined with a
    // Catmull-Rom path from where the item is through `middle` to `landing`, both easing out
    // quadratically. `onLanded` runs when it ends.
    static Tweening::Sequence Throw(Engine::Transform* item, const glm::vec3& middle,
                                    const glm::vec3& landing, float duration, float delay,
                                    std::function<void()> onLanded);

    // A straight, even move to `target` over `duration`, starting after `delay`; `onArrived` runs
    // when it ends.
    static void Straight(Engine::Transform* item, const glm::vec3& target, float duration, float delay,
                         std::function<void()> onArrived);
};

}  // namespace TembuPavro::Arcade

#pragma once

#include "platform/tween/Sequence.h"

#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

// The throw a worker makes with one item: along a Catmull-Rom path from where the item stands
// through `middle` to `landing`, eased out-quadratically, while the item spins to a random local
// rotation (50 to 360 degrees per axis, drawn from the engine's Random). Destroying the item ends
// the flight without `onLanded`.
struct WorkerItemFlight {
    static constexpr float MinSpin = 50.0f;  // degrees, per axis
    static constexpr float MaxSpin = 360.0f;
    static constexpr int   PathResolution = 10;  // path points per segment

    // The flight starts after `delay` seconds; `onLanded` runs when it ends.
    static Tweening::Sequence Fly(Engine::Transform* item, const glm::vec3& middle, const glm::vec3& landing,
                                  float duration, float delay, std::function<void()> onLanded);
};

}  // namespace TembuPavro::Arcade

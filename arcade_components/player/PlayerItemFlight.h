#pragma once

#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

// The flights of the items the player handles: picked-up items flying straight to the player, and
// paid items thrown in a spinning arc onto a sink.
class PlayerItemFlight {
public:
    static constexpr float LandingDrop = 0.35f;  // a thrown item lands this far below the sink
    static constexpr float MinSpin = 50.0f;      // degrees, per axis
    static constexpr float MaxSpin = 360.0f;
    static constexpr int   PathResolution = 10;  // path points per segment of the arc

    // A straight, even flight to `target` over `duration`, starting after `delay`. `onArrived` runs
    // when it ends, never for an item destroyed on the way.
    static void Straight(Engine::Transform* item, const glm::vec3& target, float duration, float delay,
                         std::function<void()> onArrived);
    // A throw over `duration`, starting after `delay`: a spin to three random angles joined with a
    // Catmull-Rom arc from where the item is, over the midpoint raised by `throwHeight`, to just
    // below `target`; both ease out. `onArrived` as above.
    static void Thrown(Engine::Transform* item, const glm::vec3& target, float throwHeight, float duration,
                       float delay, std::function<void()> onArrived);
};

}  // namespace TembuPavro::Arcade

#pragma once

namespace Engine {
class Fields;
}  // namespace Engine

namespace TembuPavro::Arcade {

// The player's movement values, with their JSON names. Nothing in the framework reads the
// animation speed.
struct PlayerMovementConfig {
    float MovementSpeed = 0;   // "movement_speed"
    float AnimationSpeed = 0;  // "animation_speed"

    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Arcade

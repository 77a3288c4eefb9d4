/*
 * Binds the movement and camera records to their field names and turns the camera's float arrays
 * into vectors.
 */
#include "arcade_components/player/PlayerCameraConfig.h"

#include "arcade_components/player/PlayerMovementConfig.h"
#include "platform/engine/Fields.h"

namespace TembuPavro::Arcade {

void PlayerMovementConfig::Reflect(Engine::Fields& fields) {
    fields.Field("movement_speed", MovementSpeed);
    fields.Field("animation_speed", AnimationSpeed);
}

void PlayerCameraConfig::Reflect(Engine::Fields& fields) {
    fields.Field("projection", Projection);
    fields.Field("position", Position);
    fields.Field("rotation", Rotation);
    fields.Field("fov", FOV);
    fields.Field("size", Size);
    fields.Field("near", Near);
    fields.Field("far", Far);
    fields.Field("distance", Distance);
    fields.Field("framing_offset", FramingOffset);
}

// Tolerates arrays of any length: {1, 2} gives (1, 2, 0), {1, 2, 3, 4} gives (1, 2, 3), and an
// empty array gives the zero vector.
glm::vec3 PlayerCameraConfig::AsVector(const std::vector<float>& values) {
    glm::vec3 vector(0);
    for (size_t axis = 0; axis < 3 && axis < values.size(); ++axis) {
        vector[static_cast<glm::length_t>(axis)] = values[axis];
    }
    return vector;
}

}  // namespace TembuPavro::Arcade

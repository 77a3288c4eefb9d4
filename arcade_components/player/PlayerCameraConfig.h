#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Fields;
}  // namespace Engine

namespace TembuPavro::Arcade {

// How the player's follow camera sits and sees, with its JSON names.
struct PlayerCameraConfig {
    static constexpr const char* OrthographicProjection = "orthographic";

    std::string        Projection;     // "projection": "orthographic" exactly, else perspective
    std::vector<float> Position;       // "position": from the player's position
    std::vector<float> Rotation;       // "rotation": Euler angles, degrees
    float              FOV = 0;        // "fov": degrees
    float              Size = 0;       // "size": orthographic size
    float              Near = 0;       // "near"
    float              Far = 0;        // "far"
    float              Distance = 0;   // "distance": of the framing follower
    std::vector<float> FramingOffset;  // "framing_offset": of the tracked point from the player

    // The arrays as vectors; an entry the array lacks reads 0.
    glm::vec3 PositionVector3() const { return AsVector(Position); }
    glm::vec3 RotationVector3() const { return AsVector(Rotation); }
    glm::vec3 FramingOffsetVector3() const { return AsVector(FramingOffset); }
    bool      IsOrthographic() const { return Projection == OrthographicProjection; }

    void Reflect(Engine::Fields& fields);

private:
    static glm::vec3 AsVector(const std::vector<float>& values);
};

}  // namespace TembuPavro::Arcade

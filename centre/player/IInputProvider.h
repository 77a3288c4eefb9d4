#pragma once

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::PlayerMovement {

// The player's input: a direction on the ground plane and its smoothed strength.
class IInputProvider {
public:
    virtual ~IInputProvider() = default;

    // (horizontal, 0, vertical); also advances the smoothed strength by one physics step.
    virtual glm::vec3 GetInputDirection() = 0;
    virtual float     GetVelocity() const = 0;
};

}  // namespace QuorVella::Scripts::PlayerMovement

#pragma once

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Areas::Interfaces {

// Moves the player and tells whether he is moving (areas take nothing while he is).
class IMovementProvider {
public:
    virtual ~IMovementProvider() = default;

    virtual void Move(const glm::vec3& direction, float speed) = 0;
    virtual bool IsMoving() const = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces

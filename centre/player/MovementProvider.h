#pragma once

#include "centre/areas/interfaces/IMovementProvider.h"
#include "platform/engine/Ref.h"

#include <glm/vec3.hpp>

namespace Engine {
class Camera;
class Rigidbody;
}  // namespace Engine

namespace QuorVella::Scripts::PlayerMovement {

// Moves the player's body relative to the camera. The camera's ground axes are taken once, when
// the provider is made: forward is the camera's forward with its height dropped (not normalised),
// right is forward turned 90 degrees about the vertical; without a camera forward is +Z.
class MovementProvider final : public Areas::Interfaces::IMovementProvider {
public:
    MovementProvider(Engine::Ref<Engine::Rigidbody> rigidbody, const Engine::Camera* camera);

    // The body's velocity becomes (right * x + forward * z) * speed * the physics step, so speed is
    // a distance per step per unit of input scaled by the step; a moving body turns toward its
    // velocity by a spherical step of 15 * the step.
    void Move(const glm::vec3& direction, float speed) override;
    bool IsMoving() const override { return _isMoving; }

    const glm::vec3& Forward() const { return _forward; }
    const glm::vec3& Right() const { return _right; }
    const glm::vec3& LastMoveDirection() const { return _lastMoveDirection; }

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    glm::vec3                      _forward{0, 0, 1};
    glm::vec3                      _right{1, 0, 0};
    glm::vec3                      _lastMoveDirection{0, 0, 0};
    bool                           _isMoving = false;
};

// The engine's zero test of a direction: its squared length below 1e-10.
bool IsZeroDirection(const glm::vec3& direction);

}  // namespace QuorVella::Scripts::PlayerMovement

/*
 * Turns input into velocity and facing for a rigidbody, along ground axes taken from the camera in
 * the constructor. Later camera turns therefore do not change the steering.
 */
#include "centre/player/MovementProvider.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace QuorVella::Scripts::PlayerMovement {

bool IsZeroDirection(const glm::vec3& direction) {
    return glm::dot(direction, direction) < 1e-10f;
}

MovementProvider::MovementProvider(Engine::Ref<Engine::Rigidbody> rigidbody, const Engine::Camera* camera)
    : _rigidbody(std::move(rigidbody)) {
    if (camera != nullptr) {
        const glm::vec3 forward = camera->transform()->forward();
        // The shortened length carries into the speed: a camera pitched down 60 degrees gives a
        // forward of length 0.5 and halves the movement.
        _forward = glm::vec3(forward.x, 0, forward.z);
    }
    // Turned +90 degrees about +Y: +Z goes to +X.
    _right = glm::vec3(_forward.z, 0, -_forward.x);
}

void MovementProvider::Move(const glm::vec3& direction, float speed) {
    _isMoving = !IsZeroDirection(direction);
    _lastMoveDirection = direction;
    Engine::Rigidbody* const body = _rigidbody.Get();
    if (body == nullptr) {
        return;
    }
    const float     step = Engine::Time::fixedDeltaTime();
    const glm::vec3 velocity = (_right * direction.x + _forward * direction.z) * speed * step;
    // Both axes have no height, so this also sets the vertical velocity to 0.
    body->set_velocity(velocity);
    // Velocity can vanish despite input, for instance at speed 0, and would then give LookRotation
    // no direction.
    if (_isMoving && !IsZeroDirection(velocity)) {
        const glm::quat target = Engine::Quaternion::LookRotation(velocity);
        body->set_rotation(Engine::Quaternion::Slerp(body->rotation(), target, step * 15.0f));
    }
}

}  // namespace QuorVella::Scripts::PlayerMovement

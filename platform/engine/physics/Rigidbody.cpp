/*
 * Holds a body's motion state and advances it by one fixed step. Setters store velocities or queue
 * targets and wake the body through PhysicsWorld, which the body joins on enable and leaves on
 * disable. Integrate then applies the queued targets, gravity, velocity and spin to the object's
 * transform, where the placement itself lives.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Engine {

ENGINE_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Reflect(Fields& fields) {
    fields.Field("mass", _mass);
    fields.Field("useGravity", _useGravity);
    fields.Field("isKinematic", _isKinematic);
    fields.Field("velocity", _velocity);
    fields.Field("angularVelocity", _angularVelocity);
}

void Rigidbody::set_velocity(const glm::vec3& value) {
    _velocity = value;
    // Zero is stored without waking, so stopping a body that sleeps leaves it asleep.
    if (value != glm::vec3(0)) {
        WakeUp();
    }
}

void Rigidbody::set_angularVelocity(const glm::vec3& value) {
    _angularVelocity = value;
    if (value != glm::vec3(0)) {
        WakeUp();
    }
}

void Rigidbody::set_useGravity(bool value) {
    if (value != _useGravity) {
        _useGravity = value;
        WakeUp();
    }
}

void Rigidbody::set_isKinematic(bool value) {
    _isKinematic = value;
    if (value) {
        _velocity = glm::vec3(0);
        _angularVelocity = glm::vec3(0);
        // A kinematic body is moved by its owner alone and never sleeps.
        WakeUp();
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // A later call before the step replaces this target; Integrate clears it once applied.
    _pendingPosition = position;
    WakeUp();
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    _pendingRotation = rotation;
    WakeUp();
}

void Rigidbody::WakeUp() {
    if (_sleeping) {
        detail::PhysicsWorld::Wake(this);
    }
}

void Rigidbody::Sleep() {
    if (!_sleeping && _inWorld && !_isKinematic) {
        detail::PhysicsWorld::PutToSleep(this);
    }
}

glm::vec3 Rigidbody::position() const {
    return transform()->position();
}
void Rigidbody::set_position(const glm::vec3& value) {
    transform()->set_position(value);
    WakeUp();
}
glm::quat Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::set_rotation(const glm::quat& value) {
    transform()->set_rotation(value);
    WakeUp();
}

void Rigidbody::Integrate(const glm::vec3& gravity, float step) {
    Transform* placement = transform();
    // Queued targets come before the kinematic return below, since that is how a kinematic body
    // gets moved; they are applied even when the step is zero.
    if (_pendingPosition) {
        placement->set_position(*_pendingPosition);
        _pendingPosition.reset();
    }
    if (_pendingRotation) {
        placement->set_rotation(*_pendingRotation);
        _pendingRotation.reset();
    }
    if (_isKinematic || step <= 0) {
        return;
    }
    if (_useGravity) {
        // Velocity changes before position, so the new speed counts in this same step: from rest,
        // gravity -10 and step 0.02 give velocity -0.2 and a move of -0.004.
        _velocity += gravity * step;
    }
    if (_velocity != glm::vec3(0)) {
        placement->set_position(placement->position() + _velocity * step);
    }
    const float turnRate = glm::length(_angularVelocity);
    // Without spin there is no axis, and the division below would be by zero.
    if (turnRate > 0) {
        const glm::quat turn = glm::angleAxis(turnRate * step, _angularVelocity / turnRate);
        // Multiplying from the left turns the body about world axes, not its own.
        placement->set_rotation(turn * placement->rotation());
    }
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::AddBody(this);
}

void Rigidbody::OnDisable() {
    detail::PhysicsWorld::RemoveBody(this);
}

}  // namespace Engine

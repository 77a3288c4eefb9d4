#pragma once

#include "platform/engine/Component.h"

#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

namespace detail {
class PhysicsWorld;
}  // namespace detail

// A physics body. Every fixed step a non-kinematic body on an active object gains gravity (when
// `useGravity`), moves by its velocity and turns by its angular velocity, and is then pushed out of
// the solid colliders of the world (those without a body, or on kinematic ones) it sank into; its
// velocity into such a surface is dropped, so it comes to rest on a floor. Bodies do not push each
// other. A kinematic body moves only when placed or through MovePosition / MoveRotation.
//
// A non-kinematic body that has stayed still for a few steps falls asleep: the step then neither
// moves, pushes nor measures it, and its colliders keep their place in trigger detection, so a
// floor full of resting tokens costs nothing per step. It wakes when it is given a velocity, a
// turn, gravity or a kinematic change, when its object is moved, when a solid it may rest on (a
// static collider or a kinematic body) moves, appears or goes, and on WakeUp().
class Rigidbody final : public Component {
    ENGINE_COMPONENT("Rigidbody")

public:
    void Reflect(Fields& fields) override;

    const glm::vec3& velocity() const { return _velocity; }
    // A velocity other than zero wakes the body.
    void set_velocity(const glm::vec3& value);
    // Radians per second about the axis it points along.
    const glm::vec3& angularVelocity() const { return _angularVelocity; }
    void             set_angularVelocity(const glm::vec3& value);
    bool             useGravity() const { return _useGravity; }
    void             set_useGravity(bool value);
    bool             isKinematic() const { return _isKinematic; }
    // Becoming kinematic stops the body: its velocities read zero.
    void  set_isKinematic(bool value);
    float mass() const { return _mass; }
    void  set_mass(float value) { _mass = value; }

    // The body's placement is its object's world placement.
    glm::vec3 position() const;
    void      set_position(const glm::vec3& value);
    glm::quat rotation() const;
    void      set_rotation(const glm::quat& value);
    // Moves or turns the body to the target during the next fixed step.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Whether the body sleeps (see the class comment); a kinematic or disabled body never does.
    bool IsSleeping() const { return _sleeping; }
    // Wakes a sleeping body for the next step; it falls asleep again once it has rested a while.
    void WakeUp();
    // Puts an enabled non-kinematic body to sleep at once, its velocities dropped.
    void Sleep();

    // One fixed step of motion (called by the physics world).
    void Integrate(const glm::vec3& gravity, float step);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    glm::vec3                _velocity{0, 0, 0};
    glm::vec3                _angularVelocity{0, 0, 0};
    float                    _mass = 1;
    bool                     _useGravity = true;
    bool                     _isKinematic = false;
    std::optional<glm::vec3> _pendingPosition;
    std::optional<glm::quat> _pendingRotation;
    int                      _registryIndex = -1;  // in the world's awake bodies; -1 asleep or disabled
    int                      _sleepIndex = -1;     // in the world's sleeping bodies
    bool                     _sleeping = false;
    bool                     _inWorld = false;        // enabled, awake or asleep
    uint16_t                 _restSteps = 0;          // the steps in a row it ended still
    glm::vec3                _restPosition{0, 0, 0};  // where the last step left it
    uint32_t                 _restVersion = 0;        // its transform's WorldVersion when it fell asleep
    uint64_t                 _pushedInRound = 0;      // the physics step's last resolution that moved it
};

}  // namespace Engine

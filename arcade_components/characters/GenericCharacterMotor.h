#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tweener.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

class Interactor;

// Moves one framework character: the player through Move (a physics body whose velocity it sets),
// or a computer-driven one through SetDestination (a navigation agent). It turns the model where
// the character goes or towards a locked target, feeds the animator's "IsMoving" and
// "MovingVelocity", tells listeners when the character starts and stops moving, and stamps each
// movement into the character's Interactor so that areas can tell standing from walking.
class GenericCharacterMotor : public Engine::Behaviour {
    ENGINE_COMPONENT("GenericCharacterMotor")

public:
    enum class MovementMode : int32_t { Physics = 0, Navmesh = 1 };
    enum class CurrentState : int32_t { Idle = 0, Moving = 1 };

    // The animator parameters, as the characters' controllers name them.
    static constexpr const char* IsMovingParameter = "IsMoving";
    static constexpr const char* MovingVelocityParameter = "MovingVelocity";
    // The navigation agent counts as moving above this speed, whatever the threshold.
    static constexpr float NavmeshMovingSpeed = 0.2f;
    static constexpr float PhysicsVelocityCap = 4.0f;
    static constexpr float NavmeshVelocityCap = 2.0f;
    // How close to its destination the character must stand to have reached it.
    static constexpr float DestinationTolerance = 0.25f;
    // The agent halts when what is left of its path is within a hair of its stopping distance (the
    // float sum of its legs); that hair still counts as arrived.
    static constexpr float StoppingDistanceSlack = 1e-4f;
    static constexpr float LookAtSeconds = 0.2f;

    void Reflect(Engine::Fields& fields) override;
    // The first frame: initialises with the scene's speed when it has one.
    void Start() override;
    // The physics step, once initialised: state (navigation), rotations, animations, movement.
    void FixedUpdate() override;
    void OnDestroy() override;

    // Stores the speed and finds the body or agent the mode needs. Throws ArgumentException when
    // it is missing; the motor then stays inert.
    virtual void Initialize(float speed);
    // One movement input; lengths up to the threshold count as no movement.
    void Move(const glm::vec3& direction);
    // Enables the agent, stops a running turn and sends the agent to the point.
    void SetDestination(const glm::vec3& destination);
    // The agent is within its stopping distance and the character within 0.25 of the destination.
    bool ReachedDestination() const;
    // Turns the model to face the point over 0.2 s.
    void LookAt(const glm::vec3& target);
    // Keeps the model facing the target while set; nullptr clears it.
    void LookAtLock(Engine::Transform* target) { _lookAtTarget.Reset(target); }

    void                  SetAnimator(Engine::Animator* animator);
    Engine::Animator*     Animator() const { return _animator.Get(); }
    Engine::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent.Get(); }
    bool                  IsInitialized() const { return _initialized; }
    CurrentState          State() const { return _currentState; }
    MovementMode          Mode() const { return _movementMode; }
    void                  set_Mode(MovementMode mode) { _movementMode = mode; }
    const glm::vec3&      MovementDirection() const { return _movementDirection; }
    float                 MovementSpeed() const { return _movementSpeed; }
    float                 MinMovementThreshold() const { return _minMovementThreshold; }
    void set_CharacterTransform(Engine::Transform* model) { _characterTransform.Reset(model); }

    float            LastMovementTime = 0;  // game-clock seconds of the last real movement
    Engine::Signal<> OnStartedMoving;
    Engine::Signal<> OnStoppedMoving;

protected:
    virtual void HandleRotations();
    virtual void HandleAnimations();
    virtual void HandleMovement();

    MovementMode                      _movementMode = MovementMode::Physics;
    Engine::Ref<Engine::Transform>    _characterTransform;
    Engine::Ref<Engine::Animator>     _animator;
    float                             _movementSpeed = 0;
    float                             _minMovementThreshold = 0.2f;
    Engine::Ref<Engine::Rigidbody>    _rigidbody;
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    glm::vec3                         _movementDirection{0, 0, 0};
    Engine::Ref<Engine::Transform>    _lookAtTarget;
    CurrentState                      _currentState = CurrentState::Idle;
    Engine::Ref<Interactor>           _interactor;
    Tweening::Tweener                 _lookAtTween;
    bool                              _initialized = false;

private:
    void StopLookAt();
    // The model's facing towards a point, taken at the model's own height.
    void FacePoint(const glm::vec3& point);
};

}  // namespace TembuPavro::Arcade

/*
 * Drives a character in one of two modes: by setting a rigidbody's velocity from the last Move
 * input, or by sending a navigation agent to a point. Initialize must succeed first, since it
 * finds the mode's component and opens the gate that FixedUpdate checks. Each physics step then
 * settles the state, turns the model, feeds the animator and applies the velocity, in that order.
 * Move and SetDestination only record what is wanted and cancel a running LookAt turn, so that the
 * turn does not compete with the new movement.
 */
#include "arcade_components/characters/GenericCharacterMotor.h"

#include "arcade_components/interaction/Interactor.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/tween/TransformShortcuts.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(GenericCharacterMotor);

namespace {
// Hashed at compile time, so the per-step animator calls pass an integer and no string is hashed
// while the game runs.
constexpr int kIsMovingId = Engine::Animator::StringToHash(GenericCharacterMotor::IsMovingParameter);
constexpr int kMovingVelocityId =
    Engine::Animator::StringToHash(GenericCharacterMotor::MovingVelocityParameter);
// Below this length a vector has no usable direction: it guards the division in HandleMovement and
// the rotation in FacePoint.
constexpr float kStillLength = 0.00001f;
}  // namespace

void GenericCharacterMotor::Reflect(Engine::Fields& fields) {
    fields.Field("_movementMode", _movementMode);
    fields.Field("_characterTransform", _characterTransform);
    fields.Field("_animator", _animator);
    fields.Field("_movementSpeed", _movementSpeed);
    fields.Field("_minMovementThreshold", _minMovementThreshold);
}

void GenericCharacterMotor::Start() {
    // A speed of 0 leaves the motor idle until other code calls Initialize with the speed to use.
    if (_movementSpeed != 0) {
        Initialize(_movementSpeed);
    }
}

void GenericCharacterMotor::OnDestroy() {
    StopLookAt();
}

// Only the current mode's component is looked up, so the mode has to be set before this call. When
// the component is missing on the first call, the throw comes before _initialized is set and
// FixedUpdate keeps returning early.
void GenericCharacterMotor::Initialize(float speed) {
    _movementSpeed = speed;
    if (_movementMode == MovementMode::Navmesh) {
        _navMeshAgent.Reset(GetComponent<Engine::NavMeshAgent>());
        if (_navMeshAgent.Get() == nullptr) {
            throw Engine::ArgumentException(
                "GenericCharacterMotor requires a NavMeshAgent when using Navmesh movement mode.");
        }
    } else {
        _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
        if (_rigidbody.Get() == nullptr) {
            throw Engine::ArgumentException(
                "GenericCharacterMotor requires a Rigidbody when using Physics movement mode.");
        }
    }
    // Optional: Move stamps the interactor only when the object has one.
    _interactor.Reset(GetComponent<Interactor>());
    if (Engine::NavMeshAgent* const agent = _navMeshAgent.Get();
        agent != nullptr && _movementMode == MovementMode::Navmesh) {
        agent->set_enabled(true);
        agent->set_speed(speed);
    }
    _initialized = true;
}

void GenericCharacterMotor::SetAnimator(Engine::Animator* animator) {
    _animator.Reset(animator);
}

void GenericCharacterMotor::StopLookAt() {
    if (_lookAtTween.IsActive()) {
        _lookAtTween.Kill();
    }
}

void GenericCharacterMotor::Move(const glm::vec3& direction) {
    // The comparison is strict, so with the default threshold an input of length exactly 0.2
    // counts as standing still. An accepted direction stays in force for every physics step until
    // the next call, so stopping takes a call with a short or zero vector.
    if (glm::length(direction) > _minMovementThreshold) {
        _movementDirection = direction;
        LastMovementTime = Engine::Time::time();
        if (Interactor* const interactor = _interactor.Get()) {
            interactor->LastMovementTime = LastMovementTime;
        }
        StopLookAt();
        // The signals mark changes of state, so holding a direction over many calls raises
        // OnStartedMoving once.
        if (_currentState == CurrentState::Idle) {
            _currentState = CurrentState::Moving;
            OnStartedMoving.Invoke();
        }
        return;
    }
    _movementDirection = glm::vec3(0);
    if (_currentState == CurrentState::Moving) {
        _currentState = CurrentState::Idle;
        OnStoppedMoving.Invoke();
    }
}

void GenericCharacterMotor::SetDestination(const glm::vec3& destination) {
    Engine::NavMeshAgent* const agent = _navMeshAgent.Get();
    if (agent == nullptr) {
        throw Engine::InvalidOperationException(
            "GenericCharacterMotor.SetDestination needs the motor initialised in Navmesh movement mode.");
    }
    agent->set_enabled(true);
    StopLookAt();
    agent->SetDestination(destination);
}

bool GenericCharacterMotor::ReachedDestination() const {
    const Engine::NavMeshAgent* const agent = _navMeshAgent.Get();
    if (agent == nullptr) {
        return false;
    }
    // The straight distance first: it is false for nearly the whole walk and cheaper than summing
    // the path's legs.
    return glm::distance(agent->destination(), transform()->position()) <= DestinationTolerance &&
           agent->remainingDistance() <= agent->stoppingDistance() + StoppingDistanceSlack;
}

void GenericCharacterMotor::LookAt(const glm::vec3& target) {
    // The earlier turn is killed first, so two tweens never rotate the model together.
    StopLookAt();
    if (Engine::Transform* const model = _characterTransform.Get()) {
        _lookAtTween = Tweening::DOLookAt(model, target, LookAtSeconds);
    }
}

void GenericCharacterMotor::FixedUpdate() {
    if (!_initialized) {
        return;
    }
    if (_movementMode == MovementMode::Navmesh) {
        const Engine::NavMeshAgent* const agent = _navMeshAgent.Get();
        const bool moving = agent != nullptr && glm::length(agent->velocity()) > NavmeshMovingSpeed;
        // Derived afresh from the agent's speed before the handlers run, so the animator sees this
        // step's state. Neither movement signal is raised here.
        _currentState = moving ? CurrentState::Moving : CurrentState::Idle;
    }
    HandleRotations();
    HandleAnimations();
    HandleMovement();
}

void GenericCharacterMotor::FacePoint(const glm::vec3& point) {
    Engine::Transform* const model = _characterTransform.Get();
    if (model == nullptr) {
        return;
    }
    const glm::vec3 from = model->position();
    // Dropping the height keeps the model upright: from (1, 2, 1) towards (4, 7, 5) the direction
    // is (3, 0, 4).
    const glm::vec3 flat(point.x - from.x, 0, point.z - from.z);
    if (glm::length(flat) <= kStillLength) {
        return;
    }
    model->set_rotation(Engine::Quaternion::LookRotation(flat));
}

void GenericCharacterMotor::HandleRotations() {
    // A locked target wins over the direction of travel in both modes.
    if (const Engine::Transform* const target = _lookAtTarget.Get()) {
        FacePoint(target->position());
        return;
    }
    if (_movementMode == MovementMode::Physics) {
        Engine::Transform* const model = _characterTransform.Get();
        if (model != nullptr && glm::length(_movementDirection) > _minMovementThreshold) {
            model->set_rotation(Engine::Quaternion::LookRotation(_movementDirection));
        }
        return;
    }
    const Engine::NavMeshAgent* const agent = _navMeshAgent.Get();
    if (agent != nullptr && glm::length(agent->velocity()) > _minMovementThreshold && agent->hasPath() &&
        agent->path().corners().size() > 1) {
        // Corner 0 is where the path begins, so corner 1 is the next point to walk towards; the
        // size check above keeps this index valid.
        FacePoint(agent->path().corners()[1]);
    }
}

void GenericCharacterMotor::HandleAnimations() {
    if (Engine::Animator* const animator = _animator.Get()) {
        animator->SetBool(kIsMovingId, _currentState == CurrentState::Moving);
    }
}

void GenericCharacterMotor::HandleMovement() {
    Engine::Animator* const animator = _animator.Get();
    if (_movementMode == MovementMode::Navmesh) {
        const Engine::NavMeshAgent* const agent = _navMeshAgent.Get();
        const float                       speed = agent != nullptr ? glm::length(agent->velocity()) : 0.0f;
        if (animator != nullptr) {
            // The cap limits only the animation value: an agent moving at 3.5 reports 2.
            animator->SetFloat(kMovingVelocityId, std::min(speed, NavmeshVelocityCap));
        }
        return;
    }
    const float     length = glm::length(_movementDirection);
    // The input's length scales the speed: direction (0.5, 0, 0) at speed 4 gives (2, 0, 0).
    const glm::vec3 velocity =
        length > kStillLength ? (_movementDirection / length) * _movementSpeed * length : glm::vec3(0);
    if (Engine::Rigidbody* const body = _rigidbody.Get()) {
        body->set_velocity(velocity);
    }
    if (animator != nullptr) {
        animator->SetFloat(kMovingVelocityId, std::min(glm::length(velocity), PhysicsVelocityCap));
    }
}

}  // namespace TembuPavro::Arcade

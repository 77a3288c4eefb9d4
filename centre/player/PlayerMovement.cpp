/*
 * Drives a character's body straight from a joystick. Awake builds the helpers from the reflected
 * references, and each FixedUpdate then reads the input once, hands its strength to the animator
 * and its direction to the movement helper.
 */
#include "centre/player/PlayerMovement.h"

#include "centre/player/AnimatorController.h"
#include "centre/player/InputProvider.h"
#include "centre/player/MovementProvider.h"
#include "centre/player/StateChecker.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/physics/Rigidbody.h"

namespace QuorVella::Scripts::PlayerMovement {

ENGINE_REGISTER_COMPONENT(PlayerMovement);

void PlayerMovement::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("joystick", joystick);
    fields.Field("speed", speed);
    fields.Field("cam", cam);
    fields.Field("animator", animator);
}

void PlayerMovement::Awake() {
    _inputProvider = std::make_shared<InputProvider>(joystick);
    // cam.Get() is evaluated once here, so assigning another camera to cam later does not reach
    // the movement helper.
    _movementProvider = std::make_shared<MovementProvider>(
        Engine::Ref<Engine::Rigidbody>(GetComponent<Engine::Rigidbody>()), cam.Get());
    _animatorController = std::make_shared<AnimatorController>(animator);
    _stateChecker = std::make_shared<StateChecker>(_animatorController);
}

void PlayerMovement::FixedUpdate() {
    const glm::vec3 direction = _inputProvider->GetInputDirection();
    _animatorController->SetVelocity(_inputProvider->GetVelocity());
    // speed is read on every step, so a SetSpeed call takes effect from the next physics step.
    _movementProvider->Move(direction, speed);
}

}  // namespace QuorVella::Scripts::PlayerMovement

/*
 * Starts the player's parts in a fixed order: motor, camera, input. Awake finds the motor and
 * input controller on the player's own object, so it has to run before Initialize, while the
 * camera comes from a reflected field.
 */
#include "arcade_components/player/Player.h"

#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/player/IJoystick.h"
#include "arcade_components/player/PlayerCamera.h"
#include "arcade_components/player/PlayerInputController.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(Player);

void Player::Reflect(Engine::Fields& fields) {
    fields.Field("_playerCamera", _playerCamera);
}

void Player::Awake() {
    _characterMotor.Reset(GetComponent<GenericCharacterMotor>());
    _inputController.Reset(GetComponent<PlayerInputController>());
}

void Player::Initialize(float movementSpeed, const PlayerCameraConfig& cameraConfig,
                        std::shared_ptr<IJoystick> joystick) {
    // The motor is required and checked first, so the throw leaves camera and input untouched. The
    // other two are optional: a player without a camera still gets its speed and joystick.
    GenericCharacterMotor* const motor = _characterMotor.Get();
    if (motor == nullptr) {
        throw Engine::InvalidOperationException("The framework player on " + gameObject()->name() +
                                                " has no GenericCharacterMotor on its object.");
    }
    motor->Initialize(movementSpeed);
    if (TembuPavro::Arcade::PlayerCamera* const camera = _playerCamera.Get()) {
        camera->Initialize(cameraConfig, transform());
    }
    if (PlayerInputController* const input = _inputController.Get()) {
        input->Initialize(std::move(joystick));
    }
}

}  // namespace TembuPavro::Arcade

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace TembuPavro::Arcade {

class GenericCharacterMotor;
class IJoystick;
class PlayerCamera;
class PlayerInputController;
struct PlayerCameraConfig;

// The framework's player character: the root that starts its motor, its follow camera and its
// joystick input in one call. A scene's own start-up calls Initialize.
class Player : public Engine::Behaviour {
    ENGINE_COMPONENT("TembuPavro.Arcade.Player")

public:
    void Reflect(Engine::Fields& fields) override;
    // Takes the motor and the input controller from its own object.
    void Awake() override;

    // The motor with the speed, then the camera with the record and the player's transform, then
    // the input with the joystick. Throws what the motor's initialisation throws.
    virtual void Initialize(float movementSpeed, const PlayerCameraConfig& cameraConfig,
                            std::shared_ptr<IJoystick> joystick);

    GenericCharacterMotor*            CharacterMotor() const { return _characterMotor.Get(); }
    PlayerInputController*            InputController() const { return _inputController.Get(); }
    TembuPavro::Arcade::PlayerCamera* PlayerCamera() const { return _playerCamera.Get(); }

protected:
    Engine::Ref<GenericCharacterMotor>            _characterMotor;
    Engine::Ref<PlayerInputController>            _inputController;
    Engine::Ref<TembuPavro::Arcade::PlayerCamera> _playerCamera;
};

}  // namespace TembuPavro::Arcade

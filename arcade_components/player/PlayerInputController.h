#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace TembuPavro::Arcade {

class GenericCharacterMotor;
class IJoystick;

// Turns the joystick into movement of the character motor on its own object, once per physics
// step. Releasing the stick stops the character through the motor's threshold.
class PlayerInputController final : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerInputController")

public:
    // Finds the motor and keeps the joystick; inert unless both are there.
    void Initialize(std::shared_ptr<IJoystick> joystick);
    void FixedUpdate() override;

    bool IsInitialized() const { return _initialized; }

private:
    Engine::Ref<GenericCharacterMotor> _characterMotor;
    std::shared_ptr<IJoystick>         _joystick;
    bool                               _initialized = false;
};

}  // namespace TembuPavro::Arcade

/*
 * Feeds the two joystick axes to a motor as a direction on the ground plane, once Initialize has
 * found both.
 */
#include "arcade_components/player/PlayerInputController.h"

#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/player/IJoystick.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(PlayerInputController);

void PlayerInputController::Initialize(std::shared_ptr<IJoystick> joystick) {
    _characterMotor.Reset(GetComponent<GenericCharacterMotor>());
    _joystick = std::move(joystick);
    // Worked out again on every call, so a later call with a null joystick switches movement off.
    _initialized = _joystick != nullptr && _characterMotor.Get() != nullptr;
}

void PlayerInputController::FixedUpdate() {
    if (!_initialized) {
        return;
    }
    // Asked for again each step, because the motor can be destroyed after Initialize succeeded;
    // the step then does nothing.
    if (GenericCharacterMotor* const motor = _characterMotor.Get()) {
        motor->Move(glm::vec3(_joystick->Horizontal(), 0, _joystick->Vertical()));
    }
}

}  // namespace TembuPavro::Arcade

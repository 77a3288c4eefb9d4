/*
 * Forwards axis reads to a joystick looked up afresh on every call, so one destroyed during play
 * yields zero input instead of a dangling pointer.
 */
#include "arcade_components/sample/EngineJoystickAdapter.h"

#include "platform/engine/input/Joystick.h"

namespace TembuPavro::Arcade {

EngineJoystickAdapter::EngineJoystickAdapter(Engine::Joystick* joystick) : _joystick(joystick) {}

float EngineJoystickAdapter::Horizontal() const {
    const Engine::Joystick* const joystick = _joystick.Get();
    return joystick != nullptr ? joystick->Horizontal() : 0.0f;
}

float EngineJoystickAdapter::Vertical() const {
    const Engine::Joystick* const joystick = _joystick.Get();
    return joystick != nullptr ? joystick->Vertical() : 0.0f;
}

// Combines the two axes as they are, without normalising the result.
glm::vec2 EngineJoystickAdapter::Direction() const {
    return glm::vec2(Horizontal(), Vertical());
}

}  // namespace TembuPavro::Arcade

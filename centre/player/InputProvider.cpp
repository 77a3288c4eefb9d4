/*
 * Turns the joystick's two axes into a ground-plane direction and advances a smoothed strength as
 * a side effect of each read.
 */
#include "centre/player/InputProvider.h"

#include "platform/engine/Time.h"
#include "platform/engine/input/Joystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace QuorVella::Scripts::PlayerMovement {

InputProvider::InputProvider(Engine::Ref<Engine::Joystick> joystick) : _joystick(std::move(joystick)) {}

glm::vec3 InputProvider::GetInputDirection() {
    glm::vec3 direction(0, 0, 0);
    if (const Engine::Joystick* const joystick = _joystick.Get()) {
        direction = glm::vec3(joystick->Horizontal(), 0, joystick->Vertical());
    }
    // A second call in the same step would smooth twice: at 0.02 s each call closes 0.4 of the
    // gap.
    const float factor = std::clamp(Engine::Time::fixedDeltaTime() * 20.0f, 0.0f, 1.0f);
    _velocity += (glm::length(direction) - _velocity) * factor;
    _velocity = std::clamp(_velocity, 0.0f, 1.0f);
    return direction;
}

}  // namespace QuorVella::Scripts::PlayerMovement

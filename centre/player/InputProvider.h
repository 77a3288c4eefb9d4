#pragma once

#include "centre/player/IInputProvider.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Joystick;
}  // namespace Engine

namespace QuorVella::Scripts::PlayerMovement {

// Reads the on-screen joystick. The strength follows the input's length smoothly:
// v += (length - v) * clamp(step * 20, 0, 1), kept within 0..1, once per physics step.
class InputProvider final : public IInputProvider {
public:
    explicit InputProvider(Engine::Ref<Engine::Joystick> joystick);

    // Zero without a joystick (or once it has been destroyed).
    glm::vec3 GetInputDirection() override;
    float     GetVelocity() const override { return _velocity; }

private:
    Engine::Ref<Engine::Joystick> _joystick;
    float                         _velocity = 0;  // smoothed input strength, 0..1
};

}  // namespace QuorVella::Scripts::PlayerMovement

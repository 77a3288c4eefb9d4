#pragma once

#include "arcade_components/player/IJoystick.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Joystick;
}  // namespace Engine

namespace TembuPavro::Arcade {

// The scene's on-screen joystick as the framework's joystick; a joystick that is gone reads 0.
class EngineJoystickAdapter final : public IJoystick {
public:
    explicit EngineJoystickAdapter(Engine::Joystick* joystick);

    float     Horizontal() const override;
    float     Vertical() const override;
    glm::vec2 Direction() const override;

private:
    Engine::Ref<Engine::Joystick> _joystick;
};

}  // namespace TembuPavro::Arcade

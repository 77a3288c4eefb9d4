#pragma once

#include <glm/vec2.hpp>

namespace TembuPavro::Arcade {

// The on-screen stick as the framework reads it. The framework has no implementation of its own:
// a scene supplies an adapter over its joystick.
class IJoystick {
public:
    virtual ~IJoystick() = default;
    virtual float     Horizontal() const = 0;
    virtual float     Vertical() const = 0;
    virtual glm::vec2 Direction() const = 0;
};

}  // namespace TembuPavro::Arcade

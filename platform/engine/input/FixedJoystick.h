#pragma once

#include "platform/engine/input/Joystick.h"

namespace Engine {

// A joystick whose background stays where the scene put it.
class FixedJoystick final : public Joystick {
    ENGINE_COMPONENT("FixedJoystick")
};

}  // namespace Engine

/*
 * Registers the FixedJoystick component, which adds no behaviour to Joystick.
 */
#include "platform/engine/input/FixedJoystick.h"

#include "platform/engine/ComponentFactory.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(FixedJoystick);

}  // namespace Engine

#pragma once

#include "platform/engine/input/Joystick.h"

namespace Engine {

// A joystick whose background is hidden until a press, then appears under the press and stays
// there until the release.
class FloatingJoystick final : public Joystick {
    ENGINE_COMPONENT("FloatingJoystick")

public:
    void Start() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
};

}  // namespace Engine

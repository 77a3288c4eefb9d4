#pragma once

#include "platform/engine/input/Joystick.h"

namespace Engine {

// A floating joystick whose background follows the finger once it is dragged further than the
// move threshold (in radii).
class DynamicJoystick final : public Joystick {
    ENGINE_COMPONENT("DynamicJoystick")

public:
    void Reflect(Fields& fields) override;
    void Start() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    float MoveThreshold() const { return _moveThreshold; }
    void  set_MoveThreshold(float value);

protected:
    void HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& radius) override;

private:
    float _moveThreshold = 1;
};

}  // namespace Engine

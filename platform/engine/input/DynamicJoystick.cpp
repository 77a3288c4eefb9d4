/*
 * Shows the joystick's background under the press, drags it along when the finger goes past the
 * threshold and hides it on release. Each override does its own part and also calls the Joystick
 * version, which handles the input proper.
 */
#include "platform/engine/input/DynamicJoystick.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(DynamicJoystick);

void DynamicJoystick::Reflect(Fields& fields) {
    Joystick::Reflect(fields);
    fields.Field("moveThreshold", _moveThreshold);
}

void DynamicJoystick::set_MoveThreshold(float value) {
    _moveThreshold = std::abs(value);
}

void DynamicJoystick::Start() {
    // Reflect binds the raw field, past the setter, so a loaded value gets its sign dropped here:
    // -1.5 becomes 1.5.
    set_MoveThreshold(_moveThreshold);
    Joystick::Start();
    if (RectTransform* back = background()) {
        back->gameObject()->SetActive(false);
    }
}

void DynamicJoystick::OnPointerDown(const PointerEventData& eventData) {
    if (RectTransform* back = background()) {
        // The background is moved before it is shown and before the base class handles the press,
        // so both happen at the new place.
        back->set_anchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        back->gameObject()->SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(const PointerEventData& eventData) {
    if (RectTransform* back = background()) {
        back->gameObject()->SetActive(false);
    }
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& radius) {
    if (magnitude > _moveThreshold) {
        if (RectTransform* back = background()) {
            // Only the excess over the threshold moves the background: magnitude 1.5, threshold 1,
            // direction (1, 0) and radius (64, 64) shift it by 32 to the right.
            back->set_anchoredPosition(back->anchoredPosition() +
                                       normalised * (magnitude - _moveThreshold) * radius);
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius);
}

}  // namespace Engine

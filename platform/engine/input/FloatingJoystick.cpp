/*
 * Hides the joystick's background at start, shows it at the press point and hides it again on
 * release, passing each event on to Joystick.
 */
#include "platform/engine/input/FloatingJoystick.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(FloatingJoystick);

void FloatingJoystick::Start() {
    Joystick::Start();
    if (RectTransform* back = background()) {
        back->gameObject()->SetActive(false);
    }
}

void FloatingJoystick::OnPointerDown(const PointerEventData& eventData) {
    if (RectTransform* back = background()) {
        // Position comes first, so the background doesn't appear at its old place and the base
        // class handles the press with it already moved.
        back->set_anchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        back->gameObject()->SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& eventData) {
    if (RectTransform* back = background()) {
        back->gameObject()->SetActive(false);
    }
    Joystick::OnPointerUp(eventData);
}

}  // namespace Engine

/*
 * Holds an on/off state and switches its mark graphic to match. Clicks and setters meet in Set,
 * which stores the value, updates the mark, then raises the event if asked.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(Fields& fields) {
    Selectable::Reflect(fields);
    fields.Field("isOn", _isOn);
    fields.Field("graphic", _graphic);
    fields.Field("onValueChanged", _onValueChanged);
}

void Toggle::Awake() {
    UpdateGraphic();
}

void Toggle::set_graphic(Graphic* value) {
    _graphic.Reset(value);
    UpdateGraphic();
}

void Toggle::Click() {
    OnPointerClick(RectTransformUtility::PointerAt(gameObject()));
}

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (IsActive() && IsInteractable()) {
        set_isOn(!_isOn);
    }
}

void Toggle::Set(bool value, bool notify) {
    // Setting the current value does nothing, so a listener that sets the same value again cannot
    // start a loop. Listeners run last and see the new state and mark.
    if (_isOn == value) {
        return;
    }
    _isOn = value;
    UpdateGraphic();
    if (notify) {
        _onValueChanged.Invoke(_isOn);
    }
}

void Toggle::UpdateGraphic() {
    if (Graphic* mark = _graphic.Get()) {
        mark->set_enabled(_isOn);
    }
}

}  // namespace Engine

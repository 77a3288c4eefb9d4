/*
 * Sends clicks made from code through the same overridable hook as pointer clicks, so a subclass
 * sees both before onClick is raised.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Reflect(Fields& fields) {
    Selectable::Reflect(fields);
    fields.Field("onClick", _onClick);
}

void Button::Click() {
    OnPointerClick(RectTransformUtility::PointerAt(gameObject()));
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
    Press();
}

void Button::Press() {
    // Tested here, so overrides that call the base keep this rule.
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    _onClick.Invoke();
}

}  // namespace Engine

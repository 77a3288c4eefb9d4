/*
 * Tracks whether a pointer holds the control: a press is recorded only while the control is active
 * and interactable, and a release or a disable clears it.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace Engine {

void Selectable::Reflect(Fields& fields) {
    fields.Field("interactable", _interactable);
    fields.Field("targetGraphic", _targetGraphic);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEventData& /*eventData*/) {
    if (IsActive() && IsInteractable()) {
        _pressed = true;
    }
}

// Clears without checking the state, so a control made non-interactable during a press is still
// released.
void Selectable::OnPointerUp(const PointerEventData& /*eventData*/) {
    _pressed = false;
}

void Selectable::OnDisable() {
    _pressed = false;
}

}  // namespace Engine

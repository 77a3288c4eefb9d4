#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

namespace Engine {

// Base of the controls a player can use. A control is usable (IsInteractable) while its own
// switch is on and no enabled canvas group above it says otherwise; it takes pointer presses
// only while it is active and enabled.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    void Reflect(Fields& fields) override;

    bool interactable() const { return _interactable; }
    void set_interactable(bool value) { _interactable = value; }
    // The graphic that shows the control's state (usually the image on its own object).
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void     set_targetGraphic(Graphic* value) { _targetGraphic.Reset(value); }

    virtual bool IsInteractable() const;
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    // Held down by a pointer that has not been released yet.
    bool IsPressed() const { return _pressed && IsActive() && IsInteractable(); }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool         _interactable = true;
    Ref<Graphic> _targetGraphic;
    bool         _pressed = false;
};

}  // namespace Engine

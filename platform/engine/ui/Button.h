#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace Engine {

// A push button. A click (a pointer released over it, UIInput::Click, or Click() from code)
// raises onClick while the button is active, enabled and interactable. Subclasses that need to
// do more on a click override OnPointerClick and call the base when the click should count.
class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT("Button")

public:
    using ButtonClickedEvent = UIEvent<>;

    void Reflect(Fields& fields) override;

    ButtonClickedEvent&       onClick() { return _onClick; }
    const ButtonClickedEvent& onClick() const { return _onClick; }

    // Clicks the button as a pointer would, at the centre of its rectangle: nothing happens
    // while it is inactive, disabled or not interactable. Canvas-group raycast blocking and
    // covering graphics are for the pointer to respect: UIInput::Click checks those first.
    void Click();

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    // Raises onClick when the button may be used; the click hook's default.
    void Press();

private:
    ButtonClickedEvent _onClick;
};

}  // namespace Engine

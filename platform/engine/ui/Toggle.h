#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace Engine {

// An on/off switch. A click flips it while it is usable; every change of isOn raises
// onValueChanged with the new state. The graphic (a check mark), when set, is enabled exactly
// while the toggle is on.
class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT("Toggle")

public:
    using ToggleEvent = UIEvent<bool>;

    void Reflect(Fields& fields) override;
    void Awake() override;

    bool         isOn() const { return _isOn; }
    void         set_isOn(bool value) { Set(value, true); }
    void         SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleEvent& onValueChanged() { return _onValueChanged; }
    Graphic*     graphic() const { return _graphic.Get(); }
    void         set_graphic(Graphic* value);

    // Clicks the toggle as a pointer would.
    void Click();
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool         _isOn = true;
    Ref<Graphic> _graphic;
    ToggleEvent  _onValueChanged;
};

}  // namespace Engine

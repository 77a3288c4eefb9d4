#pragma once

#include "platform/engine/ui/Button.h"

namespace QuorVella {

// A button whose clicks are to be reported to the game's analytics (its object's name, whether it
// shows an alert, the map's display name and the time of day) before the normal click; the report
// joins OnPointerClick once analytics are part of the game, until then a click is a plain one. It
// takes the place of a plain button, keeping its name, so whatever addressed the button (a
// reference to an Engine::Button, a tap by name) still reaches it.
class AnalyticButton final : public Engine::Button {
    ENGINE_COMPONENT("AnalyticButton")

public:
    void Reflect(Engine::Fields& fields) override;

    void SetAlertStatus(bool status) { isThereAlert = status; }

    // A click that counts (the button active and interactable) is reported with the button's
    // name, its alert flag, the map's display name and the time of day; then the button clicks.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    bool isThereAlert = false;
};

}  // namespace QuorVella

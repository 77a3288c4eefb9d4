#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "rewards/IAlertable.h"

#include <vector>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

// The badge of the HUD's collections button: on while any of the popup's panels has something new.
// Each panel asks it to recompute (CheckAlerts) whenever its own alert changes.
class SkinAndAbilityAlertHandler final : public Engine::Behaviour, public IAlertable {
    ENGINE_COMPONENT("SkinAndAbilityAlertHandler")

public:
    void Reflect(Engine::Fields& fields) override;
    void Start() override;

    // Once: keeps the objects of alertableRefs that carry an IAlertable, in order; an object
    // without one is logged and left out.
    void Initalize();
    bool IsInitalized() const { return _isInitalized; }
    // The badge on while any panel has an alert, else off.
    void CheckAlerts();

    bool HasAlert() const override { return _hasAlert; }
    void SetHasAlert(bool value) override { _hasAlert = value; }
    // Stores the state and shows or hides the badge by it.
    void SetAlert(bool state) override;

    Engine::Ref<Engine::GameObject>              alertOnMainButton;  // may be empty
    std::vector<Engine::Ref<Engine::GameObject>> alertableRefs;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _alertableList;  // the objects carrying an IAlertable
    bool                                         _isInitalized = false;
    bool                                         _hasAlert = false;
};

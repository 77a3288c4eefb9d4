#pragma once

#include "centre/areas/TimerArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/Signal.h"

#include <string>

namespace QuorVella {

// The ground area that ends the night: shown only at night, it fills while the player stands
// still on it for `time` seconds, and then raises OnInteract, on which the day clock starts the
// next day. Every night starts from its full time cost; leaving it before the time is out
// restarts it.
class DayNightSwitch : public Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>,
                       public Scripts::Areas::Interfaces::IUIUpdate {
    ENGINE_COMPONENT("DayNightSwitch")
    using Base = Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>;

public:
    // Raised when the switch is completed; cleared of every subscriber when a switch is destroyed
    // with its scene, so the next map's clock binds again.
    static inline Engine::Signal<> OnInteract;
    static constexpr const char*   DayNightTutorialId = "DayNightTutorial";

    void Reflect(Engine::Fields& fields) override;
    // The creation: hears the night start, and hides by day.
    void Awake() override;
    // Each time it is shown, the time cost is full again.
    void OnEnable() override;
    // The first frame: the timed area's, then the switch announces itself as the day-night
    // tutorial's target.
    void Start() override;
    void OnDestroy() override;

    // The player's entry: while the energy system shows its not-enough-energy popup instead (once
    // a day at most), the entry is ignored and the player steps off and on again.
    void               OnEnter(Engine::Collider* other) override;
    void               ResetData() override;
    Engine::Task<void> OnComplete() override;
    void UpdateSlider(float value, float maxValue) override { Base::UpdateSlider(value, maxValue); }
    void UpdateText(std::string /*text*/) override {}

    // The hook on the clock's night start: shows the switch.
    void OnNightStart();
    // Starts the next day without the wait, for a control of the scene; hides the switch.
    void Interact();

    float time = 5;  // seconds

protected:
    float GetCost() override { return time; }

private:
    void Hide();

    Engine::SignalToken _nightStartToken;
};

}  // namespace QuorVella

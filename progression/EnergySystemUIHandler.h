#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/kit/systems/Energy.h"
#include "platform/tween/Sequence.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Fields;
class Slider;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class EnergySystemManager;
class NotEnoghEnergyPopup;

// The HUD's energy bar: the centre's energy as current over maximum with a slider, a countdown to
// the kit's next refill (or "MAX"), and a floating signed difference each time the amount changes.
// It owns the not-enough-energy popup, which it initialises once.
class EnergySystemUIHandler final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("EnergySystemUIHandler")

public:
    static constexpr const char* UnlockCenterBatteryId = "UnlockCenterBattery";
    static constexpr const char* TutorialCompletedEvent = "TutorialCompleted";

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void OnDestroy() override;
    // "TutorialCompleted" with "UnlockCenterBattery": the bar, hidden until then, is shown.
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Queues the popup without the energy system's checks.
    void ShowNotEnoughEnergy();

    // The amount text: "{0}/{1:f0}", the current amount with two decimals unless it is whole.
    void UpdateRemainingEnergy(float remainingEnergy, float maxEnergy);
    // The energy system's amount changed: the text, the slider and the floating difference.
    void OnEnergyAmountChange(float currentEnergy);
    // The kit's record arrived: the text, and the countdown to its next refill or "MAX".
    void Refresh(const MetaKit::Energy& energy);
    void OnEnergySystemInitalize();

    // The amount as the bar writes it: 12 -> "12", 12.5 -> "12.50".
    static std::string FormatAmount(float amount);
    // The floating difference: "+2.5", "-2.5", "0".
    static std::string FormatDelta(float delta);

    bool IsMax() const;
    bool HasTime() const { return _reminingSec > 0; }

    Engine::Ref<Engine::TextLabel>   remainingEnergyText;
    Engine::Ref<Engine::TextLabel>   energyRefillText;
    Engine::Ref<Engine::TextLabel>   animationText;  // the floating change text
    Engine::Ref<Engine::Slider>      energySlider;   // its parent is the whole bar
    Engine::Ref<NotEnoghEnergyPopup> noEnergyPopup;

private:
    void EnergyChangeAnimation(float currentEnergy);
    void StopWaitingForBattery();
    // Shows or hides the whole bar (the slider's parent).
    void            SetBarShown(bool shown);
    void            StopCountdown();
    Engine::Routine RefillTimer();

    Engine::Ref<EnergySystemManager> _energySystemManager;
    bool                             _waitsForBattery = false;  // hears "TutorialCompleted"
    std::optional<MetaKit::Energy>   _lastEnergy;
    int64_t                          _reminingSec = 0;
    float                            _lastEnergyAmount = 0;
    Tweening::Sequence               _textSeq;
    std::optional<Engine::Coroutine> _countdown;
    Engine::SignalToken              _refreshToken;
    Engine::SignalToken              _amountToken;
    bool                             _started = false;
};

}  // namespace QuorVella

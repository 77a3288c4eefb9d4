#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "progression/SliderValues.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Fields;
class Slider;
}  // namespace Engine

namespace QuorVella {

// Sweeps the end-of-day slider to and fro between its own minimum and maximum over the bands
// that carry the bonus multipliers, until a claim stops it.
class MultiplierController final : public Engine::Behaviour {
    ENGINE_COMPONENT("MultiplierController")

public:
    static constexpr float SweepSeconds = 1.2f;
    static constexpr float LabelScale = 1.4f;
    static constexpr float LabelScaleSeconds = 0.1f;  // to and from the highlight

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Update() override;

    // Slider at 0, moving, with the day's earnings (at least 100) as the base of the bonus.
    void WhenShowPopUp(int32_t moneyEarnedToday);
    void WhenHidePopUp();
    // The first band in list order holding the slider's value, or none.
    SliderValues* GetSliderConfig();
    // The bonus for the current band, 0 without one.
    int32_t CalculateMoneyWithMultiplier();
    void    SetMovingState(bool state);

    int32_t MoneyEarnedToday() const { return _moneyEarnedToday; }
    bool    IsMoving() const { return _canMoving; }

    Engine::Ref<Engine::Slider> multiplierSlider;
    std::vector<SliderValues>   sliderConfigs;
    SliderValues*               lastClaimedSliderValues = nullptr;

private:
    // The band under the slider scales its label up to LabelScale, and the band it left back to 1,
    // each over LabelScaleSeconds.
    void Highlight(const SliderValues* current);

    bool    _canMoving = true;
    int32_t _moneyEarnedToday = 0;
    // The running sweep: from, to and the time spent on it; none while `_sweeping` is clear.
    float _sweepFrom = 0;
    float _sweepTo = 0;
    float _sweepElapsed = 0;
    bool  _sweeping = false;
};

}  // namespace QuorVella

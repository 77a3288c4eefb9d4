/*
 * Moves a slider back and forth over a list of value bands and turns the band under it into a
 * money bonus. WhenShowPopUp rewinds the slider and stores the base amount, then Update moves it
 * each frame and passes the band from GetSliderConfig to Highlight. CalculateMoneyWithMultiplier
 * uses the same lookup, so the sum matches the lit label once SetMovingState(false) has frozen the
 * slider.
 */
#include "progression/MultiplierController.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(MultiplierController);

void SliderValues::Reflect(Engine::Fields& fields) {
    fields.Field("minSliderValue", minSliderValue);
    fields.Field("maxSliderValue", maxSliderValue);
    fields.Field("multiplierValue", multiplierValue);
    fields.Field("multiplierText", multiplierText);
    fields.Field("isAnimationPlayed", isAnimationPlayed);
}

void MultiplierController::Reflect(Engine::Fields& fields) {
    fields.Field("multiplierSlider", multiplierSlider);
    fields.Field("sliderConfigs", sliderConfigs);
}

void MultiplierController::Awake() {
    if (Engine::Slider* const slider = multiplierSlider.Get()) {
        slider->set_value(0);
    }
}

void MultiplierController::WhenShowPopUp(int32_t moneyEarnedToday) {
    if (Engine::Slider* const slider = multiplierSlider.Get()) {
        slider->set_value(0);
    }
    _sweeping = false;
    _canMoving = true;
    // The floor of 100 keeps the bonus above zero on a poor day: earnings of 0 with a multiplier
    // of 2 pay 200.
    _moneyEarnedToday = std::max(moneyEarnedToday, 100);
}

void MultiplierController::WhenHidePopUp() {
    if (lastClaimedSliderValues != nullptr) {
        // With the flag clear, Highlight sees the band as unlit and plays its scale-up again when
        // the slider next enters it.
        lastClaimedSliderValues->isAnimationPlayed = false;
    }
}

SliderValues* MultiplierController::GetSliderConfig() {
    const Engine::Slider* const slider = multiplierSlider.Get();
    if (slider == nullptr) {
        return nullptr;
    }
    const float value = slider->value();
    // Bounds are inclusive, so with bands 0 to 0.3 and 0.3 to 0.6 a value of 0.3 gives the first.
    // The pointer returned refers into sliderConfigs and is good only while that vector is not
    // resized.
    for (SliderValues& band : sliderConfigs) {
        if (band.Contains(value)) {
            return &band;
        }
    }
    return nullptr;
}

// The cast drops the fraction: 1.5 times 101 is 151.5 and pays 151.
int32_t MultiplierController::CalculateMoneyWithMultiplier() {
    const SliderValues* const band = GetSliderConfig();
    return band != nullptr
               ? static_cast<int32_t>(band->multiplierValue * static_cast<float>(_moneyEarnedToday))
               : 0;
}

void MultiplierController::SetMovingState(bool state) {
    _canMoving = state;
    if (!state) {
        _sweeping = false;
    }
}

void MultiplierController::Update() {
    Engine::Slider* const slider = multiplierSlider.Get();
    if (!_canMoving || slider == nullptr) {
        return;
    }
    const float value = slider->value();
    // A sweep starts only at an end of the slider. The frame that lands on one end leaves the
    // value there, and the next frame starts the way back.
    if (value <= slider->minValue() || value >= slider->maxValue()) {
        _sweepFrom = value;
        _sweepTo = value <= slider->minValue() ? slider->maxValue() : slider->minValue();
        _sweepElapsed = 0;
        _sweeping = true;
    }
    if (_sweeping) {
        _sweepElapsed += Engine::Time::deltaTime();
        const float t = std::clamp(_sweepElapsed / SweepSeconds, 0.0f, 1.0f);
        // In-out sine.
        const float eased = -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        // At 0.3 s of 1.2 s, t is 0.25 and eased about 0.15; at 0.6 s the slider is halfway.
        slider->set_value(_sweepFrom + (_sweepTo - _sweepFrom) * eased);
    }
    Highlight(GetSliderConfig());
}

void MultiplierController::Highlight(const SliderValues* current) {
    for (SliderValues& band : sliderConfigs) {
        const bool isCurrent = &band == current;
        // Only a band whose state changes gets a new tween, since restarting it every frame would
        // keep the scale from finishing. A null current unlights the lit band.
        if (isCurrent == band.isAnimationPlayed) {
            continue;
        }
        band.isAnimationPlayed = isCurrent;
        band.labelTween.Kill();
        if (Engine::TextLabel* const label = band.multiplierText.Get()) {
            band.labelTween =
                Tweening::DOScale(label->transform(), isCurrent ? LabelScale : 1.0f, LabelScaleSeconds);
        }
    }
}

}  // namespace QuorVella

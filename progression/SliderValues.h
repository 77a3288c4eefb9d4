#pragma once

#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Fields;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// One band of the end-of-day multiplier slider: the slider values it covers (both bounds
// inclusive) and the multiplier it pays.
struct SliderValues {
    float                          minSliderValue = 0;
    float                          maxSliderValue = 0;
    float                          multiplierValue = 1;
    Engine::Ref<Engine::TextLabel> multiplierText;
    bool                           isAnimationPlayed = false;  // the label is highlighted
    Tweening::Tween                labelTween;  // the label's running scale to or from the highlight

    bool Contains(float value) const { return value >= minSliderValue && value <= maxSliderValue; }
    void Reflect(Engine::Fields& fields);
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rectangle and a handle. The value is
// always kept inside [minValue, maxValue] (rounded half to even with wholeNumbers); a change
// raises onValueChanged with the new value, also when a new minimum or maximum moves it.
class Slider : public Selectable {
    ENGINE_COMPONENT("Slider")

public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UIEvent<float>;

    void Reflect(Fields& fields) override;
    void Awake() override;

    float value() const { return _value; }
    void  set_value(float value) { Set(value, true); }
    void  SetValueWithoutNotify(float value) { Set(value, false); }
    float minValue() const { return _minValue; }
    void  set_minValue(float value);
    float maxValue() const { return _maxValue; }
    void  set_maxValue(float value);
    bool  wholeNumbers() const { return _wholeNumbers; }
    void  set_wholeNumbers(bool value);
    // Where the value lies between the minimum and the maximum, in [0, 1] (0 when they meet).
    float        normalizedValue() const;
    void         set_normalizedValue(float value);
    Direction    direction() const { return _direction; }
    void         set_direction(Direction value);
    SliderEvent& onValueChanged() { return _onValueChanged; }

    // The fill is anchored from the start edge to the value; the handle sits at the value.
    RectTransform* fillRect() const { return _fillRect.Get(); }
    void           set_fillRect(RectTransform* value);
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void           set_handleRect(RectTransform* value);

private:
    float ClampValue(float value) const;
    void  Set(float value, bool notify);
    void  UpdateVisuals();

    float              _minValue = 0;
    float              _maxValue = 1;
    bool               _wholeNumbers = false;
    float              _value = 0;
    Direction          _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    SliderEvent        _onValueChanged;
};

}  // namespace Engine

/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Value changes go through Set, which clamps, stores, moves the rectangles and then notifies.
 * Loading bypasses Set, so it raises no event, and Awake places the rectangles afterwards.
 */
#include "platform/engine/ui/Slider.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Slider);

void Slider::Reflect(Fields& fields) {
    Selectable::Reflect(fields);
    fields.Field("minValue", _minValue);
    fields.Field("maxValue", _maxValue);
    fields.Field("wholeNumbers", _wholeNumbers);
    fields.Field("value", _value);
    fields.Field("direction", _direction);
    fields.Field("fillRect", _fillRect);
    fields.Field("handleRect", _handleRect);
    fields.Field("onValueChanged", _onValueChanged);
    // Clamped only after the fields are read, because the result depends on the limits and on
    // wholeNumbers.
    if (fields.IsLoading()) {
        _value = ClampValue(_value);
    }
}

void Slider::Awake() {
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    float clamped = Mathf::Clamp(value, _minValue, _maxValue);
    if (_wholeNumbers) {
        clamped = Mathf::Round(clamped);
    }
    return clamped;
}

// The value is stored and shown before listeners run, so they see the new state. A listener that
// sets the same value again ends at the equality test instead of recursing.
void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (_value == clamped) {
        return;
    }
    _value = clamped;
    UpdateVisuals();
    if (notify) {
        _onValueChanged.Invoke(_value);
    }
}

void Slider::set_minValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value itself is unchanged, yet its place in the range has moved:
    // with value 0.5 and maximum 1, raising the minimum from 0 to 0.25 moves the normalised value
    // from 0.5 to 0.33.
    UpdateVisuals();
}

void Slider::set_maxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue)) {
        return 0;
    }
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::set_normalizedValue(float value) {
    // Clamping and rounding still apply: 0.34 on a 0 to 10 range gives 3.4, stored as 3 with
    // wholeNumbers.
    set_value(Mathf::Lerp(_minValue, _maxValue, value));
}

void Slider::set_direction(Direction value) {
    _direction = value;
    UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* value) {
    _fillRect.Reset(value);
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* value) {
    _handleRect.Reset(value);
    UpdateVisuals();
}

// At a normalised value of 0.25, LeftToRight anchors the fill from 0 to 0.25 and the handle at
// 0.25; RightToLeft gives 0.75 to 1 and 0.75. The other axis stays stretched from 0 to 1.
void Slider::UpdateVisuals() {
    const int   axis = (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
    const bool  reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    const float t = normalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        glm::vec2 anchorMin(0, 0);
        glm::vec2 anchorMax(1, 1);
        if (reversed) {
            anchorMin[axis] = 1 - t;
        } else {
            anchorMax[axis] = t;
        }
        fill->set_anchorMin(anchorMin);
        fill->set_anchorMax(anchorMax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        glm::vec2 anchorMin(0, 0);
        glm::vec2 anchorMax(1, 1);
        anchorMin[axis] = anchorMax[axis] = reversed ? 1 - t : t;
        handle->set_anchorMin(anchorMin);
        handle->set_anchorMax(anchorMax);
    }
}

}  // namespace Engine

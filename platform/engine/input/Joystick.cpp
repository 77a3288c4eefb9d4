/*
 * Turns pointer positions, or deflections supplied by code, into a joystick input vector and moves
 * the handle to match. OnPointerDown and OnDrag measure the pointer against the background's
 * centre and radius, while SetInput takes a deflection as it is; both paths meet in
 * ApplyDeflection, which limits the axes, calls the virtual HandleInput and places the handle.
 * Horizontal and Vertical read the stored _input and snap only at that moment, so _input itself
 * stays unsnapped. Enabled joysticks also sit in one static list that OnEnable and OnDisable
 * maintain.
 */
#include "platform/engine/input/Joystick.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(Joystick);

void Joystick::Reflect(Fields& fields) {
    fields.Field("handleRange", _handleRange);
    fields.Field("deadZone", _deadZone);
    fields.Field("axisOptions", _axisOptions);
    fields.Field("snapX", _snapX);
    fields.Field("snapY", _snapY);
    fields.Field("background", _background);
    fields.Field("handle", _handle);
}

namespace {
// Joysticks leave when disabled or destroyed (destruction disables first), so a new world starts
// empty.
std::vector<Ref<Joystick>>& Enabled() {
    static std::vector<Ref<Joystick>> joysticks;
    return joysticks;
}
}  // namespace

void Joystick::OnEnable() {
    // Removing its own entry before appending keeps a joystick listed once and moves it to the end
    // if it was there already. References whose joystick is gone are dropped in the same pass.
    std::erase_if(Enabled(),
                  [this](const Ref<Joystick>& j) { return j.Get() == nullptr || j.Get() == this; });
    Enabled().emplace_back(this);
}

void Joystick::OnDisable() {
    std::erase_if(Enabled(),
                  [this](const Ref<Joystick>& j) { return j.Get() == nullptr || j.Get() == this; });
}

std::vector<Joystick*> Joystick::AllEnabled() {
    // The result is a separate list, so a caller may enable or disable joysticks while walking it
    // without upsetting the iteration.
    std::vector<Joystick*> live;
    for (const Ref<Joystick>& joystick : Enabled()) {
        if (Joystick* each = joystick.Get()) {
            live.push_back(each);
        }
    }
    return live;
}

void Joystick::Start() {
    set_HandleRange(_handleRange);
    set_DeadZone(_deadZone);
    if (GetComponentInParent<Canvas>() == nullptr) {
        Debug::LogError("The Joystick is not placed inside a canvas");
    }
    const glm::vec2 center(0.5f, 0.5f);
    if (RectTransform* background = _background.Get()) {
        background->set_pivot(center);
    }
    if (RectTransform* handle = _handle.Get()) {
        handle->set_anchorMin(center);
        handle->set_anchorMax(center);
        handle->set_pivot(center);
        handle->set_anchoredPosition(glm::vec2(0, 0));
    }
}

void Joystick::set_HandleRange(float value) {
    _handleRange = std::abs(value);
}
void Joystick::set_DeadZone(float value) {
    _deadZone = std::abs(value);
}

float Joystick::Horizontal() const {
    return _snapX ? SnapFloat(_input.x, AxisOptions::Horizontal) : _input.x;
}
float Joystick::Vertical() const {
    return _snapY ? SnapFloat(_input.y, AxisOptions::Vertical) : _input.y;
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) {
        return value;
    }
    if (_axisOptions == AxisOptions::Both) {
        // The angle from straight up runs from 0 to 180 degrees, the same on the left as on the
        // right. Each axis reads zero near the other one, which leaves eight directions: (0.3,
        // 0.9) lies about 18 degrees from up and snaps to (0, 1), while (0.5, 0.5) at 45 degrees
        // snaps to (1, 1).
        const float angle = Vector2::Angle(_input, Vector2::up);
        if (snapAxis == AxisOptions::Horizontal) {
            return (angle < 22.5f || angle > 157.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
        }
        if (snapAxis == AxisOptions::Vertical) {
            return (angle > 67.5f && angle < 112.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
        }
        return value;
    }
    return value > 0 ? 1.0f : -1.0f;
}

glm::vec2 Joystick::Radius() const {
    const RectTransform* background = _background.Get();
    return background != nullptr ? background->sizeDelta() * 0.5f : glm::vec2(0, 0);
}

void Joystick::HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& /*radius*/) {
    // _input already holds the deflection here, so lengths between the dead zone and 1 are left as
    // they are, not rescaled: with a dead zone of 0.2, a length of 0.2 gives zero and 0.21 stays
    // 0.21.
    if (magnitude > _deadZone) {
        if (magnitude > 1) {
            _input = normalised;
        }
    } else {
        _input = glm::vec2(0, 0);
    }
}

void Joystick::ApplyDeflection(const glm::vec2& deflection) {
    _input = deflection;
    // The unused axis is cleared before the length is taken, so sideways movement can neither lift
    // the input over the dead zone nor shorten it when it is normalised.
    if (_axisOptions == AxisOptions::Horizontal) {
        _input.y = 0;
    } else if (_axisOptions == AxisOptions::Vertical) {
        _input.x = 0;
    }
    const glm::vec2 radius = Radius();
    HandleInput(Vector2::Magnitude(_input), Vector2::Normalize(_input), radius);
    if (RectTransform* handle = _handle.Get()) {
        handle->set_anchoredPosition(_input * radius * _handleRange);
    }
}

void Joystick::OnPointerDown(const PointerEventData& eventData) {
    OnDrag(eventData);
}

void Joystick::OnDrag(const PointerEventData& eventData) {
    RectTransform* background = _background.Get();
    Canvas*        canvas = GetComponentInParent<Canvas>();
    if (background == nullptr || canvas == nullptr) {
        return;
    }
    const auto      corners = background->GetWorldCorners();
    const glm::vec2 center =
        RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    const glm::vec2 radius = Radius();
    // Screen pixels are divided by the radius in pixels: a radius of 100 at a scale factor of 2
    // gives 200, so a pointer 100 pixels right of the centre is a deflection of 0.5. A zero size
    // is refused below because it would divide by zero.
    const glm::vec2 scaled = radius * canvas->scaleFactor();
    if (scaled.x == 0 || scaled.y == 0) {
        return;
    }
    ApplyDeflection((eventData.position - center) / scaled);
}

void Joystick::OnPointerUp(const PointerEventData& /*eventData*/) {
    ResetInput();
}

void Joystick::ResetInput() {
    _input = glm::vec2(0, 0);
    if (RectTransform* handle = _handle.Get()) {
        handle->set_anchoredPosition(glm::vec2(0, 0));
    }
}

void Joystick::SetInput(const glm::vec2& deflection) {
    if (deflection == glm::vec2(0, 0)) {
        // Goes through the virtual handler so that a derived joystick's release code runs too.
        OnPointerUp(PointerEventData{});
        return;
    }
    ApplyDeflection(deflection);
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(const glm::vec2& screenPosition) {
    RectTransform* baseRect = GetComponent<RectTransform>();
    RectTransform* background = _background.Get();
    glm::vec2      local(0, 0);
    if (baseRect == nullptr || background == nullptr ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(baseRect, screenPosition, nullptr, local)) {
        return glm::vec2(0, 0);
    }
    // Adding the pivot offset measures the point from the rectangle's lower-left corner, and
    // subtracting the anchor makes it relative to the background's anchor. For a size of 400 by
    // 200, pivot (0.5, 0.5) and anchor (0, 0), local (-100, 0) becomes (100, 100).
    const glm::vec2 pivotOffset = baseRect->pivot() * baseRect->sizeDelta();
    return local - background->anchorMax() * baseRect->sizeDelta() + pivotOffset;
}

}  // namespace Engine

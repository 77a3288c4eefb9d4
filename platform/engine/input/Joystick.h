#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"

#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

class Canvas;

// The on-screen joystick: a background circle and a handle inside a UI rectangle. A pointer
// pressed and dragged on it deflects the handle; the input is the deflection relative to the
// background's radius, at most 1 long, zero within the dead zone, optionally limited to one
// axis or snapped to -1, 0 or 1. Releasing the pointer zeroes it.
class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    ENGINE_COMPONENT("Joystick")

public:
    enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

    void Reflect(Fields& fields) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled joysticks on active objects, in the order they were enabled.
    static std::vector<Joystick*> AllEnabled();

    float     Horizontal() const;
    float     Vertical() const;
    glm::vec2 Direction() const { return glm::vec2(Horizontal(), Vertical()); }

    float          HandleRange() const { return _handleRange; }
    void           set_HandleRange(float value);
    float          DeadZone() const { return _deadZone; }
    void           set_DeadZone(float value);
    AxisOptions    axisOptions() const { return _axisOptions; }
    void           set_axisOptions(AxisOptions value) { _axisOptions = value; }
    bool           SnapX() const { return _snapX; }
    void           set_SnapX(bool value) { _snapX = value; }
    bool           SnapY() const { return _snapY; }
    void           set_SnapY(bool value) { _snapY = value; }
    RectTransform* background() const { return _background.Get(); }
    void           set_background(RectTransform* value) { _background.Reset(value); }
    RectTransform* handle() const { return _handle.Get(); }
    void           set_handle(RectTransform* value) { _handle.Reset(value); }

    // Drives the joystick directly with a deflection, processed as a drag to that deflection
    // would be (dead zone, unit length, axis options); a zero vector releases it as a pointer-up.
    void SetInput(const glm::vec2& deflection);
    // Zeroes the input and centres the handle.
    void ResetInput();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    // Turns a deflection into the input (the dead zone and the unit length); derived joysticks
    // may move their background first.
    virtual void HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& radius);
    // A screen point as the background's anchored position within the joystick's rectangle.
    glm::vec2 ScreenPointToAnchoredPosition(const glm::vec2& screenPosition);
    glm::vec2 Radius() const;
    void      ApplyDeflection(const glm::vec2& deflection);

    glm::vec2 _input{0, 0};

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;

    float              _handleRange = 1;
    float              _deadZone = 0;
    AxisOptions        _axisOptions = AxisOptions::Both;
    bool               _snapX = false;
    bool               _snapY = false;
    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
};

}  // namespace Engine

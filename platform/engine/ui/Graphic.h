#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace Engine {

class Canvas;
class RectTransform;

// Base of everything a canvas would draw: a colour and whether pointers can hit it. Nothing is
// drawn; the alpha a player would see is EffectiveAlpha().
class Graphic : public Behaviour {
public:
    void Reflect(Fields& fields) override;

    const Color& color() const { return _color; }
    virtual void set_color(const Color& value) { _color = value; }
    bool         raycastTarget() const { return _raycastTarget; }
    void         set_raycastTarget(bool value) { _raycastTarget = value; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above, or nullptr (then nothing is drawn).
    Canvas* canvas() const;

    // The colour's alpha times the alphas of the canvas groups above.
    float EffectiveAlpha() const;
    // Whether a pointer can hit it: active and enabled, a raycast target, under an enabled
    // canvas, and no canvas group above stops raycasts.
    bool IsRaycastable() const;

    // Sizes the RectTransform to the graphic's own size (images: their sprite's).
    virtual void SetNativeSize() {}

protected:
    // Something a layout reads of this graphic (its preferred size) changed: the layout it sits
    // in is rebuilt in the next pass.
    void LayoutChanged() const;

private:
    Color _color = Color::white;
    bool  _raycastTarget = true;
};

}  // namespace Engine

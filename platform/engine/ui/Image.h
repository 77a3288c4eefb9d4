#pragma once

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"

#include <memory>

namespace Engine {

// A picture on a canvas: a sprite tinted by the colour, drawn whole, nine-sliced, tiled or filled
// up to a fill amount. As a layout element it prefers the sprite's native size.
class Image : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT("Image")

public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Where a horizontal fill starts (Left, Right) and a vertical one (Bottom, Top); radial fills
    // number their corners and edges from 0 as the engine does.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    void Reflect(Fields& fields) override;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void                           set_sprite(std::shared_ptr<Sprite> value) {
                                  _sprite = std::move(value);
                                  LayoutChanged();
    }
    Type type() const { return _type; }
    void set_type(Type value) {
        _type = value;
        LayoutChanged();
    }
    FillMethod fillMethod() const { return _fillMethod; }
    void       set_fillMethod(FillMethod value) { _fillMethod = value; }
    int        fillOrigin() const { return _fillOrigin; }
    void       set_fillOrigin(int value) { _fillOrigin = value; }
    // Clamped to [0, 1].
    float fillAmount() const { return _fillAmount; }
    void  set_fillAmount(float value);
    bool  fillClockwise() const { return _fillClockwise; }
    void  set_fillClockwise(bool value) { _fillClockwise = value; }
    bool  fillCenter() const { return _fillCenter; }
    void  set_fillCenter(bool value) { _fillCenter = value; }
    bool  preserveAspect() const { return _preserveAspect; }
    void  set_preserveAspect(bool value) {
         _preserveAspect = value;
         LayoutChanged();
    }
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void  set_pixelsPerUnitMultiplier(float value) {
         _pixelsPerUnitMultiplier = value > 0.01f ? value : 0.01f;
         LayoutChanged();
    }
    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
    float pixelsPerUnit() const;
    bool  hasBorder() const;

    // Sizes the RectTransform to the sprite's rectangle in canvas units (anchors drawn together
    // at their lower-left value, as the engine does). Nothing happens without a sprite.
    void SetNativeSize() override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int   layoutPriority() const override { return 0; }

private:
    std::shared_ptr<Sprite> _sprite;
    Type                    _type = Type::Simple;
    FillMethod              _fillMethod = FillMethod::Radial360;
    int                     _fillOrigin = 0;
    float                   _fillAmount = 1;
    bool                    _fillClockwise = true;
    bool                    _fillCenter = true;
    bool                    _preserveAspect = false;
    float                   _pixelsPerUnitMultiplier = 1;
};

}  // namespace Engine

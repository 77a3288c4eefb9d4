/*
 * Derives an image's sizes in canvas units from its sprite's pixels. The native size and both
 * preferred sizes divide by pixelsPerUnit(), which combines the sprite's density, the canvas's
 * reference density and the image's own multiplier. Without a sprite the preferred sizes are 0 and
 * the native size leaves the rectangle alone.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::Reflect(Fields& fields) {
    Graphic::Reflect(fields);
    fields.Field("sprite", _sprite);
    fields.Field("type", _type);
    fields.Field("fillMethod", _fillMethod);
    fields.Field("fillOrigin", _fillOrigin);
    fields.Field("fillAmount", _fillAmount);
    fields.Field("fillClockwise", _fillClockwise);
    fields.Field("fillCenter", _fillCenter);
    fields.Field("preserveAspect", _preserveAspect);
    fields.Field("pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
    if (fields.IsLoading()) {
        // Loading bypasses set_fillAmount, so the clamp is repeated.
        _fillAmount = Mathf::Clamp01(_fillAmount);
    }
}

void Image::set_fillAmount(float value) {
    _fillAmount = Mathf::Clamp01(value);
}

float Image::pixelsPerUnit() const {
    const float spritePixelsPerUnit = _sprite ? _sprite->pixelsPerUnit() : 100.0f;
    Canvas*     owner = canvas();
    const float reference = owner != nullptr ? owner->referencePixelsPerUnit() : 100.0f;
    // A sprite at 200 under a reference of 100 gives 2, so 64 sprite pixels span 32 units; without
    // a canvas the reference is 100.
    return spritePixelsPerUnit / reference * _pixelsPerUnitMultiplier;
}

bool Image::hasBorder() const {
    if (!_sprite) {
        return false;
    }
    const glm::vec4& border = _sprite->border();
    return border.x + border.y + border.z + border.w > 0;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!_sprite || rect == nullptr) {
        return;
    }
    const float ppu = pixelsPerUnit();
    // Sizes add to the span between the anchors, so the anchors are brought together first to make
    // sizeDelta the full size.
    rect->set_anchorMax(rect->anchorMin());
    rect->set_sizeDelta(_sprite->rect().size() / ppu);
}

float Image::preferredWidth() const {
    if (!_sprite) {
        return 0;
    }
    if (_type == Type::Sliced || _type == Type::Tiled) {
        // The centre can shrink away, so only the left and right borders ask for room: 10 and 10
        // at 2 pixels per unit prefer 10.
        return (_sprite->border().x + _sprite->border().z) / pixelsPerUnit();
    }
    return _sprite->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!_sprite) {
        return 0;
    }
    if (_type == Type::Sliced || _type == Type::Tiled) {
        // The vertical pair of borders, y and w, by the same rule as the width.
        return (_sprite->border().y + _sprite->border().w) / pixelsPerUnit();
    }
    return _sprite->rect().height / pixelsPerUnit();
}

}  // namespace Engine

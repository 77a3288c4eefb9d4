/*
 * Loads and sizes a filled, sliced picture, clamping the fill amount both when it is set and after
 * loading.
 */
#include "platform/engine/ui/SlicedFilledImage.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(SlicedFilledImage);

void SlicedFilledImage::Reflect(Fields& fields) {
    Graphic::Reflect(fields);
    fields.Field("sprite", _sprite);
    fields.Field("fillDirection", _fillDirection);
    fields.Field("fillAmount", _fillAmount);
    fields.Field("fillCenter", _fillCenter);
    fields.Field("pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
    if (fields.IsLoading()) {
        _fillAmount = Mathf::Clamp01(_fillAmount);
    }
}

void SlicedFilledImage::set_fillAmount(float value) {
    _fillAmount = Mathf::Clamp01(value);
}

void SlicedFilledImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!_sprite || rect == nullptr) {
        return;
    }
    // A sprite of 200 pixels per unit against a reference of 100, with a multiplier of 1, gives 2,
    // so 64 pixels become 32 units.
    Canvas*     owner = canvas();
    const float reference = owner != nullptr ? owner->referencePixelsPerUnit() : 100.0f;
    const float ppu = _sprite->pixelsPerUnit() / reference * _pixelsPerUnitMultiplier;
    // The anchors must meet first: sizeDelta is the full size only then, and with stretched
    // anchors it would add to the span between them.
    rect->set_anchorMax(rect->anchorMin());
    rect->set_sizeDelta(_sprite->rect().size() / ppu);
}

}  // namespace Engine

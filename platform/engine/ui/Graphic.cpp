/*
 * Resolves what a graphic inherits from its place in the hierarchy: its canvas, its faded alpha
 * and whether pointers reach it. Each answer is worked out on demand by walking up the parents, so
 * reparenting needs no bookkeeping here.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

void Graphic::Reflect(Fields& fields) {
    fields.Field("color", _color);
    fields.Field("raycastTarget", _raycastTarget);
}

void Graphic::LayoutChanged() const {
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object; a disabled or inactive canvas is passed over and the
    // search goes on above it.
    for (const Transform* at = transform(); at != nullptr; at = at->parent()) {
        Canvas* found = at->gameObject()->GetComponent<Canvas>();
        if (found != nullptr && found->isActiveAndEnabled()) {
            return found;
        }
    }
    return nullptr;
}

float Graphic::EffectiveAlpha() const {
    return _color.a * CanvasGroup::AlphaFor(gameObject());
}

bool Graphic::IsRaycastable() const {
    // The group walk comes last, so it is skipped once a simpler condition fails.
    return isActiveAndEnabled() && _raycastTarget && canvas() != nullptr && rectTransform() != nullptr &&
           CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace Engine

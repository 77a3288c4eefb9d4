/*
 * Sets the size of its own RectTransform from the layout's minimum or preferred size, one axis per
 * Fit call, and is registered with CanvasUpdater from OnEnable until OnDisable.
 */
#include "platform/engine/ui/layout/ContentSizeFitter.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasUpdater.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutUtility.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Reflect(Fields& fields) {
    fields.Field("horizontalFit", _horizontalFit);
    fields.Field("verticalFit", _verticalFit);
}

void ContentSizeFitter::OnEnable() {
    CanvasUpdater::RegisterLayoutController(this);
}

void ContentSizeFitter::OnDisable() {
    CanvasUpdater::UnregisterLayoutController(this);
}

// Axis 0 uses the horizontal mode and 1 the vertical. An unconstrained axis keeps its size.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rect = GetComponent<RectTransform>();
    const FitMode  mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (rect == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    // Every mode left here except MinSize takes the preferred size.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace Engine

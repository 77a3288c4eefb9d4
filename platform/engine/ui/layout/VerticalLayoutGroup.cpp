/*
 * Forwards each layout step to the shared base class, with axis 0 for widths and 1 for heights.
 */
#include "platform/engine/ui/layout/VerticalLayoutGroup.h"

#include "platform/engine/ComponentFactory.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Only the horizontal step, which comes first in a rebuild, calls LayoutGroup's own version.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

}  // namespace Engine

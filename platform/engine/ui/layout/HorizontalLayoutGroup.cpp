/*
 * Binds the shared row-or-column code to a row by passing false for isVertical, so widths add up
 * on axis 0 and the tallest child decides axis 1.
 */
#include "platform/engine/ui/layout/HorizontalLayoutGroup.h"

#include "platform/engine/ComponentFactory.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Collects the children that CalcAlongAxis walks.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

}  // namespace Engine

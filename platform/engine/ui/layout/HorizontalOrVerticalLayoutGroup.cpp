/*
 * Measures and places children in a line, with one implementation for rows and columns.
 * CalcAlongAxis combines the children's sizes into the group's totals, and SetChildrenAlongAxis
 * compares those totals with the actual rectangle to share out the space. For a given axis the
 * calculation must therefore run before the placement. Both get their figures from GetChildSizes,
 * which keeps the totals and the placed sizes in agreement.
 */
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutUtility.h"

#include <algorithm>

namespace Engine {

void HorizontalOrVerticalLayoutGroup::Reflect(Fields& fields) {
    LayoutGroup::Reflect(fields);
    fields.Field("spacing", _spacing);
    fields.Field("childForceExpandWidth", _childForceExpandWidth);
    fields.Field("childForceExpandHeight", _childForceExpandHeight);
    fields.Field("childControlWidth", _childControlWidth);
    fields.Field("childControlHeight", _childControlHeight);
    fields.Field("childScaleWidth", _childScaleWidth);
    fields.Field("childScaleHeight", _childScaleHeight);
    fields.Field("reverseArrangement", _reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its current sizeDelta as both minimum and
    // preferred, so the group neither shrinks nor stretches it.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child a weight of at least 1 in sharing surplus space; a larger
    // weight of its own is kept.
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        float(axis == 0 ? PaddingForLayout().horizontal() : PaddingForLayout().vertical());
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;

    // Across the main axis the largest child decides; along it the children add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // The totals use scaled sizes because placement also advances by the scaled size of each
        // child.
        if (useScale) {
            const float scale = child->transform()->localScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, so the one after the last is removed. With padding 20, spacing
    // 10 and three children of 50 the total is 20 + 3 * 60 - 10 = 190. An empty group has added
    // none.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps the preferred total from falling below the minimum, so the interpolation range used in
    // placement is not negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Across the line each child is fitted and aligned on its own. Along the line a running position
// moves from child to child, with sizes between minimum and preferred plus a share of any surplus.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool  controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool  useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool  forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    // True when the axis runs across the line: the vertical axis of a row or the horizontal axis
    // of a column.
    const bool  alongOtherAxis = isVertical != (axis == 1);

    // Works on a copy, so reversing does not disturb the order of the collected list.
    std::vector<RectTransform*> children = rectChildren();
    if (_reverseArrangement) {
        std::reverse(children.begin(), children.end());
    }

    if (alongOtherAxis) {
        const float innerSize =
            size - float(axis == 0 ? PaddingForLayout().horizontal() : PaddingForLayout().vertical());
        for (RectTransform* child : children) {
            float min = 0;
            float preferred = 0;
            float flexible = 0;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->transform()->localScale()[axis] : 1.0f;
            // A child without flexible size stops at its preferred size, while a flexible one may
            // fill the inner space. With inner size 80, minimum 20 and preferred 50, the result is
            // 50 or 80 respectively.
            const float requiredSpace = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float startOffset = GetStartOffset(axis, requiredSpace * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, startOffset, requiredSpace, scale);
            } else {
                // The child keeps its size and is aligned within the space reserved for it: a
                // child of 50 in a space of 80 at alignment 0.5 moves by 15.
                const float offsetInCell = (requiredSpace - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scale);
            }
        }
        return;
    }

    float       position = float(axis == 0 ? PaddingForLayout().left : PaddingForLayout().top);
    float       itemFlexibleMultiplier = 0;
    const float surplusSpace = size - GetTotalPreferredSize(axis);
    if (surplusSpace > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            // Nothing wants the surplus, so the whole line is aligned. The preferred total
            // includes the padding and GetStartOffset adds it again, hence the subtraction.
            position = GetStartOffset(
                axis, GetTotalPreferredSize(axis) -
                          float(axis == 0 ? PaddingForLayout().horizontal() : PaddingForLayout().vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            // Surplus per unit of flexible size: 300 available against 200 preferred with a
            // flexible total of 2 gives 50 for each unit.
            itemFlexibleMultiplier = surplusSpace / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // How far the children grow from minimum to preferred: size 150 between totals of 100 and 200
    // gives 0.5. Equal totals are skipped to avoid dividing by zero. Below the minimum total the
    // result is 0, so children keep their minimum and may run past the edge.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->transform()->localScale()[axis] : 1.0f;
        float       childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, position, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxisWithScale(child, axis, position + offsetInCell, scale);
        }
        // Advances by the space the child takes up after scaling, whether or not its size was set
        // here.
        position += childSize * scale + _spacing;
    }
}

}  // namespace Engine

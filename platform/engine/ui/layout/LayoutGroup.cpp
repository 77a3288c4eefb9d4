/*
 * Provides what the concrete groups share: collecting children, storing the totals and writing
 * child rectangles. CalculateLayoutInputHorizontal rebuilds the child list, and derived groups
 * then read it through rectChildren and report their sizes with SetLayoutInputForAxis. When
 * placing, they turn alignment and padding into a start offset and pass positions measured from
 * the upper-left corner to the SetChildAlongAxis methods.
 */
#include "platform/engine/ui/layout/LayoutGroup.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasUpdater.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

void RectOffset::Reflect(Fields& fields) {
    fields.Field("left", left);
    fields.Field("right", right);
    fields.Field("top", top);
    fields.Field("bottom", bottom);
}

void LayoutGroup::Reflect(Fields& fields) {
    fields.Field("padding", _padding);
    fields.Field("childAlignment", _childAlignment);
}

void LayoutGroup::SetDirty() const {
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

// The updater knows the group only while it is enabled; OnDisable undoes this registration.
void LayoutGroup::OnEnable() {
    CanvasUpdater::RegisterLayoutController(this);
}

void LayoutGroup::OnDisable() {
    CanvasUpdater::UnregisterLayoutController(this);
}

RectTransform* LayoutGroup::rectTransform() const {
    return GetComponent<RectTransform>();
}

// Drops children destroyed since they were collected, so callers get no dangling pointers. The
// result refers to the member list itself, which the next collection or cleanup changes.
const std::vector<RectTransform*>& LayoutGroup::rectChildren() {
    // Runs backwards so that erasing an entry does not shift those still to be checked. Both lists
    // are erased at the same index because they run in parallel.
    for (size_t i = _rectChildRefs.size(); i-- > 0;) {
        if (_rectChildRefs[i].Get() == nullptr) {
            _rectChildRefs.erase(_rectChildRefs.begin() + static_cast<std::ptrdiff_t>(i));
            _rectChildren.erase(_rectChildren.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return _rectChildren;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    _rectChildRefs.clear();
    for (Transform* child : transform()->children()) {
        GameObject*    object = child->gameObject();
        RectTransform* rect = object->GetComponent<RectTransform>();
        // Inactive children and those without a RectTransform take up no space.
        if (rect == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        // Placed unless every layout ignorer on it asks to be left alone.
        bool ignored = false;
        for (const auto& component : object->components()) {
            if (const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(component.get())) {
                ignored = ignorer->ignoreLayout();
                if (!ignored) {
                    break;
                }
            }
        }
        if (!ignored) {
            _rectChildren.push_back(rect);
            _rectChildRefs.emplace_back(rect);
        }
    }
}

// These totals are also what the group reports as its own layout sizes, which lets groups be
// nested.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

// Gives 0, 0.5 or 1 from the position in the 3 by 3 anchor table: MiddleRight is 5, so 5 % 3 = 2
// gives 1 horizontally and 5 / 3 = 1 gives 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int anchor = static_cast<int>(_childAlignment);
    return axis == 0 ? float(anchor % 3) * 0.5f : float(anchor / 3) * 0.5f;
}

// With 300 available, 200 required and padding of 10 on both sides the surplus is 80, so centred
// children start at 10 + 40 = 50. If the children need too much room the surplus is negative, and
// any alignment other than left or top moves the start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + float(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float availableSpace = rectTransform()->rect().size()[axis];
    const float surplusSpace = availableSpace - requiredSpace;
    return float(axis == 0 ? _padding.left : _padding.top) + surplusSpace * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) const {
    SetChildAlongAxisWithScale(child, axis, position, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const {
    SetChildAlongAxisWithScale(child, axis, position, size, 1.0f);
}

// Moves the child without resizing it, using its current sizeDelta to find the pivot.
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float position,
                                             float scaleFactor) const {
    if (child == nullptr) {
        return;
    }
    child->set_anchorMin(glm::vec2(0, 1));
    child->set_anchorMax(glm::vec2(0, 1));
    glm::vec2       anchored = child->anchoredPosition();
    const glm::vec2 sizeDelta = child->sizeDelta();
    const glm::vec2 pivot = child->pivot();
    // The anchored position locates the pivot, so the distance from the child's edge to its pivot
    // is added. Vertical positions count downwards while anchored y points up, hence the signs:
    // position 10, height 40 and pivot 0.5 give -10 - 20 = -30.
    anchored[axis] = axis == 0 ? position + sizeDelta[axis] * pivot[axis] * scaleFactor
                               : -position - sizeDelta[axis] * (1 - pivot[axis]) * scaleFactor;
    child->set_anchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float position, float size,
                                             float scaleFactor) const {
    if (child == nullptr) {
        return;
    }
    child->set_anchorMin(glm::vec2(0, 1));
    child->set_anchorMax(glm::vec2(0, 1));
    glm::vec2 sizeDelta = child->sizeDelta();
    // Replaces the size on this axis only; the other axis belongs to its own pass.
    sizeDelta[axis] = size;
    child->set_sizeDelta(sizeDelta);
    glm::vec2       anchored = child->anchoredPosition();
    const glm::vec2 pivot = child->pivot();
    // The stored size stays unscaled; the scale only affects how far the pivot lies from the edge.
    anchored[axis] = axis == 0 ? position + size * pivot[axis] * scaleFactor
                               : -position - size * (1 - pivot[axis]) * scaleFactor;
    child->set_anchoredPosition(anchored);
}

}  // namespace Engine

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"

#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

class RectTransform;

// Insets inside a rectangle, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int  horizontal() const { return left + right; }
    int  vertical() const { return top + bottom; }
    void Reflect(Fields& fields);
};

// Where children sit inside the space they are given: row (upper, middle, lower) then column.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Base of the components that place their children. The children it places are the active
// RectTransforms directly below it that do not ignore layout; it anchors each at its parent's
// upper-left corner and sets its anchored position (and its size where the group controls it).
// Layout runs once a frame after LateUpdate and on LayoutRebuilder::ForceRebuildLayoutImmediate.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // The padding to change in place: the layout is marked for the next pass.
    RectOffset& padding() {
        SetDirty();
        return _padding;
    }
    const RectOffset& padding() const { return _padding; }
    void              set_padding(const RectOffset& value) {
                     _padding = value;
                     SetDirty();
    }
    TextAnchor childAlignment() const { return _childAlignment; }
    void       set_childAlignment(TextAnchor value) {
              _childAlignment = value;
              SetDirty();
    }

    // Collects the children to place; derived groups add their size calculation.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}

    float minWidth() const override { return _totalMin.x; }
    float preferredWidth() const override { return _totalPreferred.x; }
    float flexibleWidth() const override { return _totalFlexible.x; }
    float minHeight() const override { return _totalMin.y; }
    float preferredHeight() const override { return _totalPreferred.y; }
    float flexibleHeight() const override { return _totalFlexible.y; }
    int   layoutPriority() const override { return 0; }

protected:
    RectTransform* rectTransform() const;
    // A layout property changed: the layout this group belongs to is rebuilt in the next pass.
    void SetDirty() const;
    // The padding as the layout reads it (the public accessor that hands it out to change marks).
    const RectOffset& PaddingForLayout() const { return _padding; }
    // The children the last horizontal calculation collected, less any destroyed since.
    const std::vector<RectTransform*>& rectChildren();

    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void  SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // The offset of the first child along the axis, given the space the children need.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void  SetChildAlongAxis(RectTransform* child, int axis, float position) const;
    void  SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const;
    void  SetChildAlongAxisWithScale(RectTransform* child, int axis, float position, float scaleFactor) const;
    void  SetChildAlongAxisWithScale(RectTransform* child, int axis, float position, float size,
                                     float scaleFactor) const;

private:
    RectOffset                      _padding;
    TextAnchor                      _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*>     _rectChildren;
    std::vector<Ref<RectTransform>> _rectChildRefs;  // the same, to notice destroyed children
    glm::vec2                       _totalMin{0, 0};
    glm::vec2                       _totalPreferred{0, 0};
    glm::vec2                       _totalFlexible{0, 0};
};

}  // namespace Engine

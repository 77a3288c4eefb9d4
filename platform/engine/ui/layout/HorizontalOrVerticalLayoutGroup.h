/*
 * Holds the options shared by rows and columns, most of them as a width and height pair so that
 * each axis is configured separately. Derived groups choose the direction through the isVertical
 * argument of the two protected methods, and each setter marks the layout for rebuilding.
 */
#pragma once

#include "platform/engine/ui/layout/LayoutGroup.h"

namespace Engine {

// Lays children out in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void Reflect(Fields& fields) override;

    float spacing() const { return _spacing; }
    void  set_spacing(float value) {
         _spacing = value;
         SetDirty();
    }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void set_childForceExpandWidth(bool value) {
        _childForceExpandWidth = value;
        SetDirty();
    }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void set_childForceExpandHeight(bool value) {
        _childForceExpandHeight = value;
        SetDirty();
    }
    bool childControlWidth() const { return _childControlWidth; }
    void set_childControlWidth(bool value) {
        _childControlWidth = value;
        SetDirty();
    }
    bool childControlHeight() const { return _childControlHeight; }
    void set_childControlHeight(bool value) {
        _childControlHeight = value;
        SetDirty();
    }
    bool childScaleWidth() const { return _childScaleWidth; }
    void set_childScaleWidth(bool value) {
        _childScaleWidth = value;
        SetDirty();
    }
    bool childScaleHeight() const { return _childScaleHeight; }
    void set_childScaleHeight(bool value) {
        _childScaleHeight = value;
        SetDirty();
    }
    bool reverseArrangement() const { return _reverseArrangement; }
    void set_reverseArrangement(bool value) {
        _reverseArrangement = value;
        SetDirty();
    }

protected:
    // Stores the group's totals for one axis; SetChildrenAlongAxis reads them back, so call this
    // first.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    // Returns unscaled sizes through the last three parameters; the callers apply the child's
    // scale.
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0;
    // Makes every child take part in sharing surplus space, even one with no flexible size.
    bool  _childForceExpandWidth = true;
    bool  _childForceExpandHeight = true;
    // When off, the group positions the child but leaves its size on that axis alone.
    bool  _childControlWidth = true;
    bool  _childControlHeight = true;
    // When on, the child's local scale counts in the space it occupies.
    bool  _childScaleWidth = false;
    bool  _childScaleHeight = false;
    bool  _reverseArrangement = false;
};

}  // namespace Engine

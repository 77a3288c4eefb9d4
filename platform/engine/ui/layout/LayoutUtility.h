#pragma once

namespace Engine {

class ILayoutElement;
class RectTransform;

// Reads the layout sizes of an object from its enabled layout elements: among those with an
// opinion (a value of 0 or more) the highest priority wins, and within it the largest value.
// Axis 0 is the width, 1 the height. The preferred size is never below the minimum.
class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    static float GetMinWidth(RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredWidth(RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleWidth(RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetFlexibleHeight(RectTransform* rect) { return GetFlexibleSize(rect, 1); }

    using Property = float (*)(const ILayoutElement& element);
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue);
};

}  // namespace Engine

#pragma once

#include <cstdint>

namespace Engine {

class Component;
class RectTransform;

// Lays out a subtree at once, as the engine does before drawing: the layout elements compute
// their sizes bottom-up and the controllers place top-down, first for the width, then for the
// height (size fitters on an object before the groups on it). A subtree stops where an object
// has no enabled layout component.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // The topmost RectTransform above `rect` (or itself) whose parents all carry an enabled
    // layout group: where a change to `rect` would start rebuilding.
    static RectTransform* LayoutRootOf(RectTransform* rect);

    // The once-a-frame pass rebuilds only the layout roots marked since their last rebuild.
    // Something that changes what a layout reads marks it: a layout property or a preferred size
    // (marks the root of `rect`, or of the owner's RectTransform), a rectangle's size, anchors or
    // pivot (that root and every layout below the rectangle, whose stretched sizes follow).
    // Changes of the object structure (children, activation, components) mark every root.
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void MarkLayoutForRebuild(const Component* owner);
    static void MarkGeometryChanged(RectTransform* rect);
    // Grows with every mark, so a pass can tell at once that nothing was marked.
    static uint64_t Marks();
    // Whether the root was marked since the last call for it; clears the mark.
    static bool TakeMark(RectTransform* root);

private:
    static void MarkBelow(RectTransform* rect);
};

}  // namespace Engine

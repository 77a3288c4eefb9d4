#pragma once

namespace Engine {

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
};

}  // namespace Engine

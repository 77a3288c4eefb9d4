#pragma once

namespace Engine {

class Component;
class RectTransform;

// The UI's once-a-frame pass, after LateUpdate (the tweens phase), before end-of-frame routines
// see the frame: root canvases take the current screen size and scale, then the layout roots
// marked since the last pass are rebuilt (see LayoutRebuilder), every one of them after a change
// of the object structure; an unchanged canvas costs nothing. It installs itself the first time a canvas or a
// layout controller is enabled and stays installed across Runtime::Reset; what it walks belongs to the world
// (components leave it when they are disabled or destroyed).
class CanvasUpdater {
public:
    static void EnsureInstalled();
    // Layout groups and size fitters take part while enabled.
    static void RegisterLayoutController(Component* controller);
    static void UnregisterLayoutController(Component* controller);
    // Runs the pass now, rebuilding every layout root (the engine's Canvas.ForceUpdateCanvases).
    static void ForceUpdateCanvases();
};

}  // namespace Engine

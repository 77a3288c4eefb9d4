#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Rect.h"

#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a tree of UI elements. A root canvas in a screen-space mode covers the screen: its
// RectTransform is sized to the screen divided by the scale factor, scaled by the scale factor
// and centred on the screen, so world coordinates under it are screen pixels (the camera mode is
// placed the same way; nothing is projected). A world-space canvas keeps the RectTransform its
// scene gives it. Adding a canvas adds a RectTransform when the object has none.
class Canvas final : public Behaviour {
    ENGINE_COMPONENT("Canvas")

public:
    void Reflect(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode() const { return _renderMode; }
    void       set_renderMode(RenderMode value);
    bool       isRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* rootCanvas() const;

    // The camera of a world-space or camera-mode canvas. Include the camera's header to call
    // worldCamera(); it is held as a component so this header does not need it.
    template <class T = Camera>
    T* worldCamera() const {
        return dynamic_cast<T*>(_worldCamera.Get());
    }
    void set_worldCamera(Component* camera) { _worldCamera.Reset(camera); }

    // Set by a CanvasScaler on the same object when there is an enabled one; otherwise as set.
    float scaleFactor();
    void  set_scaleFactor(float value);
    float referencePixelsPerUnit();
    void  set_referencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }
    int   sortingOrder() const { return _sortingOrder; }
    void  set_sortingOrder(int value) { _sortingOrder = value; }
    bool  overrideSorting() const { return _overrideSorting; }
    void  set_overrideSorting(bool value) { _overrideSorting = value; }
    float planeDistance() const { return _planeDistance; }
    void  set_planeDistance(float value) { _planeDistance = value; }

    // Enabled, root and in a screen-space mode: its rectangle is the screen's.
    bool DrivesItsRectangle() const;
    // The screen size divided by the scale factor: the rectangle of a root screen-space canvas.
    glm::vec2 ScreenSizeInCanvasUnits();

    // The pixels the canvas covers: the whole screen.
    Rect pixelRect() const;

    // Re-applies the screen size and scale to a root screen-space canvas's RectTransform when
    // either changed (the UI does this itself once a frame and before its rectangle is read).
    void Refresh();

    // The enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> AllEnabled();
    // The same into `out` (cleared first), so a per-frame caller can keep its buffer.
    static void AllEnabled(std::vector<Canvas*>& out);

private:
    RenderMode     _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Component> _worldCamera;
    float          _scaleFactor = 1;
    float          _referencePixelsPerUnit = 100;
    int            _sortingOrder = 0;
    bool           _overrideSorting = false;
    float          _planeDistance = 100;
    glm::vec2      _appliedScreen{0, 0};  // the screen size and scale last applied
    float          _appliedScale = 0;
    bool           _applying = false;
};

}  // namespace Engine

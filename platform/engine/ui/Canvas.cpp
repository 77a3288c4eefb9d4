/*
 * Keeps the ordered list of enabled canvases and fits a screen-space root canvas's rectangle to
 * the screen. Enabling the canvas, or setting its render mode or a valid scale factor, leads to
 * Refresh, which decides whether the canvas drives its rectangle and rewrites the geometry if the
 * screen or scale has changed. The rectangle's _drivingCanvas records which canvas is in charge;
 * disabling, or ceasing to drive, releases it.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/CanvasUpdater.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include <fmt/format.h>

namespace Engine {

ENGINE_REGISTER_COMPONENT(Canvas);

namespace {
// Enabled canvases in the order they were enabled; a canvas leaves when it is disabled or
// destroyed (destruction disables it first), so a new world starts empty.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
// The object's own component of a final type. The canvas asks for its rectangle, its scaler and
// the canvases above it every frame; comparing the exact type costs far less than a cast that
// walks the class hierarchy, and for a final type it finds the same component.
template <class T>
T* OwnComponent(const GameObject* object) {
    static_assert(std::is_final_v<T>);
    for (const auto& component : object->components()) {
        if (component->IsAlive() && typeid(*component) == typeid(T)) {
            return static_cast<T*>(component.get());
        }
    }
    return nullptr;
}

}  // namespace

void Canvas::Reflect(Fields& fields) {
    fields.Field("renderMode", _renderMode, {RenderMode::ScreenSpaceOverlay, RenderMode::WorldSpace});
    fields.Field("worldCamera", _worldCamera);
    fields.Field("scaleFactor", _scaleFactor);
    fields.Field("referencePixelsPerUnit", _referencePixelsPerUnit);
    fields.Field("sortingOrder", _sortingOrder);
    fields.Field("overrideSorting", _overrideSorting);
    fields.Field("planeDistance", _planeDistance);
}

void Canvas::Awake() {
    // Refresh writes to a RectTransform and gives up without one, so the object gets one before
    // the canvas is enabled.
    if (GetComponent<RectTransform>() == nullptr) {
        gameObject()->AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() {
    auto& canvases = Enabled();
    // Removing this canvas before appending it prevents duplicates and puts a re-enabled canvas
    // last; dead references go in the same pass.
    std::erase_if(canvases, [this](const Ref<Canvas>& c) { return c.Get() == nullptr || c.Get() == this; });
    canvases.emplace_back(this);
    CanvasUpdater::EnsureInstalled();
    Refresh();
}

void Canvas::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Canvas>& c) { return c.Get() == nullptr || c.Get() == this; });
    // Another canvas may be recorded as the driver, so the mark is cleared just when it is this
    // one.
    if (auto* rect = GetComponent<RectTransform>(); rect != nullptr && rect->_drivingCanvas == this) {
        rect->_drivingCanvas.Reset();
    }
    _appliedScale = 0;
}

std::vector<Canvas*> Canvas::AllEnabled() {
    std::vector<Canvas*> result;
    AllEnabled(result);
    return result;
}

// Fills the caller's vector with a snapshot, so its storage can be reused and later changes to the
// list do not disturb a loop over it. The pointers do not keep the canvases alive.
void Canvas::AllEnabled(std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& canvas : Enabled()) {
        if (Canvas* live = canvas.Get()) {
            out.push_back(live);
        }
    }
}

void Canvas::set_renderMode(RenderMode value) {
    _renderMode = value;
    Refresh();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* at = transform()->parent(); at != nullptr; at = at->parent()) {
        const Canvas* above = OwnComponent<Canvas>(at->gameObject());
        // A disabled canvas above does not count, so switching a parent canvas off can make this
        // one a root.
        if (above != nullptr && above->isActiveAndEnabled()) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* at = transform()->parent(); at != nullptr; at = at->parent()) {
        const Canvas* above = OwnComponent<Canvas>(at->gameObject());
        if (above != nullptr && above->isActiveAndEnabled()) {
            // The walk goes on to the top, so the highest enabled canvas wins; with none above,
            // the canvas is its own root.
            root = above;
        }
    }
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() {
    if (_renderMode != RenderMode::WorldSpace) {
        const CanvasScaler* scaler = OwnComponent<CanvasScaler>(gameObject());
        // The scaler has a say just on a screen-space root canvas; otherwise the stored factor is
        // returned.
        if (scaler != nullptr && scaler->isActiveAndEnabled() && isRootCanvas()) {
            return scaler->ComputeScaleFactor();
        }
    }
    return _scaleFactor;
}

void Canvas::set_scaleFactor(float value) {
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(value > 0)) {
        Debug::LogWarning(fmt::format("Canvas '{}': the scale factor must be above 0, got {}; kept {}.",
                                      gameObject()->name(), value, _scaleFactor));
        return;
    }
    _scaleFactor = value;
    Refresh();
}

float Canvas::referencePixelsPerUnit() {
    const CanvasScaler* scaler = OwnComponent<CanvasScaler>(gameObject());
    if (scaler != nullptr && scaler->isActiveAndEnabled()) {
        return scaler->referencePixelsPerUnit();
    }
    return _referencePixelsPerUnit;
}

bool Canvas::DrivesItsRectangle() const {
    return isActiveAndEnabled() && _renderMode != RenderMode::WorldSpace && isRootCanvas();
}

glm::vec2 Canvas::ScreenSizeInCanvasUnits() {
    return glm::vec2(float(Screen::width()), float(Screen::height())) / scaleFactor();
}

Rect Canvas::pixelRect() const {
    return Rect(0, 0, float(Screen::width()), float(Screen::height()));
}

void Canvas::Refresh() {
    // A Refresh reached while the rectangle is being written below returns at once instead of
    // recursing.
    if (_applying) {
        return;
    }
    RectTransform* rect = OwnComponent<RectTransform>(gameObject());
    if (rect == nullptr) {
        return;
    }
    if (!DrivesItsRectangle()) {
        // Nested and world-space canvases let go of the rectangle but leave its present values as
        // they are.
        if (rect->_drivingCanvas == this) {
            rect->_drivingCanvas.Reset();
        }
        _appliedScale = 0;
        return;
    }
    const glm::vec2 screen{float(Screen::width()), float(Screen::height())};
    const float     scale = scaleFactor();
    // Repeated calls with the same screen and scale stop here, unless the rectangle is not yet
    // marked as driven by this canvas.
    if (rect->_drivingCanvas == this && screen == _appliedScreen && scale == _appliedScale) {
        return;
    }
    _applying = true;
    _appliedScreen = screen;
    _appliedScale = scale;
    // The size is in canvas units and the position in pixels: a 1920 by 1080 screen at scale 2
    // gives size 960 by 540, centred at (960, 540).
    rect->ChangeGeometry([&] {
        rect->_drivingCanvas.Reset(this);
        rect->_anchorMin = glm::vec2(0, 0);
        rect->_anchorMax = glm::vec2(0, 0);
        rect->_pivot = glm::vec2(0.5f, 0.5f);
        rect->_sizeDelta = screen / scale;
        rect->_anchoredPosition = screen * 0.5f;
    });
    // Scaling by the same factor brings the divided size back to the full screen; depth stays
    // unscaled.
    transform()->set_localScale(glm::vec3(scale, scale, 1));
    _applying = false;
}

}  // namespace Engine

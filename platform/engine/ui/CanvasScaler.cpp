/*
 * Turns the scaler's settings and the current screen into one canvas scale factor. Setters that
 * affect layout store their value and then have the canvas on the same object refresh, as do
 * enabling and disabling. ComputeScaleFactor keeps no state: it reads the screen afresh on each
 * call and picks its formula by the scale mode.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Reflect(Fields& fields) {
    fields.Field("uiScaleMode", _uiScaleMode);
    fields.Field("referenceResolution", _referenceResolution);
    fields.Field("screenMatchMode", _screenMatchMode);
    fields.Field("matchWidthOrHeight", _matchWidthOrHeight);
    fields.Field("scaleFactor", _scaleFactor);
    fields.Field("referencePixelsPerUnit", _referencePixelsPerUnit);
    fields.Field("physicalUnit", _physicalUnit);
    fields.Field("fallbackScreenDPI", _fallbackScreenDPI);
    fields.Field("defaultSpriteDPI", _defaultSpriteDPI);
    if (fields.IsLoading()) {
        // Keeps the weight in the range the setter guarantees, since loading bypasses it.
        _matchWidthOrHeight = Mathf::Clamp01(_matchWidthOrHeight);
    }
}

void CanvasScaler::OnEnable() {
    Apply();
}
void CanvasScaler::OnDisable() {
    Apply();
}

void CanvasScaler::Apply() {
    // A scaler on an object without a canvas just keeps its settings.
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->Refresh();
    }
}

void CanvasScaler::set_uiScaleMode(ScaleMode value) {
    _uiScaleMode = value;
    Apply();
}

void CanvasScaler::set_referenceResolution(const glm::vec2& value) {
    _referenceResolution = value;
    Apply();
}

void CanvasScaler::set_screenMatchMode(ScreenMatchMode value) {
    _screenMatchMode = value;
    Apply();
}

void CanvasScaler::set_matchWidthOrHeight(float value) {
    _matchWidthOrHeight = Mathf::Clamp01(value);
    Apply();
}

void CanvasScaler::set_scaleFactor(float value) {
    // The canvas divides the screen size by this factor, so zero and negative values are raised to
    // 0.01.
    _scaleFactor = value > 0.01f ? value : 0.01f;
    Apply();
}

void CanvasScaler::set_physicalUnit(Unit value) {
    _physicalUnit = value;
    Apply();
}

void CanvasScaler::set_fallbackScreenDPI(float value) {
    _fallbackScreenDPI = value;
    Apply();
}

void CanvasScaler::set_defaultSpriteDPI(float value) {
    _defaultSpriteDPI = value;
    Apply();
}

float CanvasScaler::ComputeScaleFactor() const {
    switch (_uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return _scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
        const glm::vec2 screen{float(Screen::width()), float(Screen::height())};
        // A side of zero or less counts as 1, which keeps the divisions and logarithms below
        // defined.
        const glm::vec2 reference(_referenceResolution.x > 0 ? _referenceResolution.x : 1,
                                  _referenceResolution.y > 0 ? _referenceResolution.y : 1);
        switch (_screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Averaged in log space, so halving one side and doubling the other balances out.
            const float logWidth = std::log2(screen.x / reference.x);
            const float logHeight = std::log2(screen.y / reference.y);
            // With a 1600x600 screen and an 800x600 reference the logs are 1 and 0: a match of 0
            // gives 2, 1 gives 1, and 0.5 gives about 1.41.
            return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, _matchWidthOrHeight));
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the canvas at least as large as the reference on both axes:
            // 1600x600 against 800x600 gives 1, a canvas of 1600x600.
            return std::min(screen.x / reference.x, screen.y / reference.y);
        case ScreenMatchMode::Shrink:
            // The larger ratio keeps the canvas no larger than the reference on either axis: the
            // same screen gives 2, a canvas of 800x300.
            return std::max(screen.x / reference.x, screen.y / reference.y);
        }
        return 1;
    }
    case ScaleMode::ConstantPhysicalSize: {
        // A density of zero or less counts as unknown and the fallback is used.
        const float dpi = Screen::dpi() > 0 ? Screen::dpi() : _fallbackScreenDPI;
        float       unitsPerInch = 1;
        switch (_physicalUnit) {
        case Unit::Centimeters:
            unitsPerInch = 2.54f;
            break;
        case Unit::Millimeters:
            unitsPerInch = 25.4f;
            break;
        case Unit::Inches:
            unitsPerInch = 1;
            break;
        case Unit::Points:
            unitsPerInch = 72;
            break;
        case Unit::Picas:
            unitsPerInch = 6;
            break;
        }
        // Pixels per chosen unit: 96 dpi in points is 96 / 72, about 1.33.
        return dpi / unitsPerInch;
    }
    }
    // Reached only when the mode holds a value outside its enumerators.
    return 1;
}

}  // namespace Engine

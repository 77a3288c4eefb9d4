#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/vec2.hpp>

namespace Engine {

// Sets the scale factor of the canvas on its object from the screen: a constant factor, a factor
// that fits a reference resolution, or one from the screen's density. The canvas reads it live,
// so the scaled canvas rectangle (the screen size divided by the factor) is always current.
class CanvasScaler final : public Behaviour {
    ENGINE_COMPONENT("CanvasScaler")

public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    ScaleMode       uiScaleMode() const { return _uiScaleMode; }
    void            set_uiScaleMode(ScaleMode value);
    glm::vec2       referenceResolution() const { return _referenceResolution; }
    void            set_referenceResolution(const glm::vec2& value);
    ScreenMatchMode screenMatchMode() const { return _screenMatchMode; }
    void            set_screenMatchMode(ScreenMatchMode value);
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void  set_matchWidthOrHeight(float value);
    // The factor of the constant pixel size mode.
    float scaleFactor() const { return _scaleFactor; }
    void  set_scaleFactor(float value);
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void  set_referencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }
    Unit  physicalUnit() const { return _physicalUnit; }
    void  set_physicalUnit(Unit value);
    float fallbackScreenDPI() const { return _fallbackScreenDPI; }
    void  set_fallbackScreenDPI(float value);
    float defaultSpriteDPI() const { return _defaultSpriteDPI; }
    void  set_defaultSpriteDPI(float value);

    // The canvas scale factor this scaler gives for the current screen.
    float ComputeScaleFactor() const;

private:
    void Apply();

    ScaleMode       _uiScaleMode = ScaleMode::ConstantPixelSize;
    glm::vec2       _referenceResolution{800, 600};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float           _matchWidthOrHeight = 0;
    float           _scaleFactor = 1;
    float           _referencePixelsPerUnit = 100;
    Unit            _physicalUnit = Unit::Points;
    float           _fallbackScreenDPI = 96;
    float           _defaultSpriteDPI = 96;
};

}  // namespace Engine

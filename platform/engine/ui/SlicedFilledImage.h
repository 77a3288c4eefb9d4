/*
 * Holds the settings of a sliced picture that is revealed from one side: the sprite, the fill and
 * the pixel scale. The sprite and scale setters only store their value, so the rectangle keeps its
 * size until SetNativeSize is called.
 */
#pragma once

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Sprite.h"

#include <memory>

namespace Engine {

// A nine-sliced picture filled from one side up to a fill amount (progress bars).
class SlicedFilledImage final : public Graphic {
    ENGINE_COMPONENT("SlicedFilledImage")

public:
    enum class FillDirection { Right = 0, Left = 1, Up = 2, Down = 3 };

    void Reflect(Fields& fields) override;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    // Taken by value and moved, so a caller can hand over its reference. Null is accepted, and
    // SetNativeSize then does nothing.
    void                           set_sprite(std::shared_ptr<Sprite> value) { _sprite = std::move(value); }
    FillDirection                  fillDirection() const { return _fillDirection; }
    void                           set_fillDirection(FillDirection value) { _fillDirection = value; }
    // Clamped to [0, 1].
    float fillAmount() const { return _fillAmount; }
    void  set_fillAmount(float value);
    bool  fillCenter() const { return _fillCenter; }
    void  set_fillCenter(bool value) { _fillCenter = value; }
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    // Divides the native size: a multiplier of 2 halves it.
    void  set_pixelsPerUnitMultiplier(float value) { _pixelsPerUnitMultiplier = value; }

    void SetNativeSize() override;

private:
    std::shared_ptr<Sprite> _sprite;
    FillDirection           _fillDirection = FillDirection::Right;
    float                   _fillAmount = 1;
    bool                    _fillCenter = true;
    float                   _pixelsPerUnitMultiplier = 1;
};

}  // namespace Engine

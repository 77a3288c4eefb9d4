#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace QuorVella {

// Fits its rectangle to the device's safe area once, when created: the side insets in full, the
// top and bottom insets at 66 % (the HUD may reach a little into a notch's band).
class SafeArea final : public Engine::Behaviour {
    ENGINE_COMPONENT("SafeArea")

public:
    static constexpr float Multiplier = 0.66f;

    // Takes the enclosing canvas and its own rectangle, then ApplySafeArea.
    void Awake() override;

    // The anchors from the safe area over the canvas's pixel size; nothing without a rectangle.
    void ApplySafeArea();
    // The bottom anchor for a safe area starting at v of the height: v x 0.66.
    float UpdateMin(float v) const { return v * _multiplier; }
    // The top anchor for a safe area ending at v of the height: 1 - (1 - v) x 0.66.
    float UpdateMax(float v) const { return 1.0f - (1.0f - v) * _multiplier; }

private:
    Engine::Ref<Engine::Canvas>        _canvas;
    Engine::Ref<Engine::RectTransform> _safeAreaTransform;
    float                              _multiplier = Multiplier;
};

}  // namespace QuorVella

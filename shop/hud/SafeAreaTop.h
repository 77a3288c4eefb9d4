#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Rect.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace QuorVella {

// Keeps its rectangle's top-right corner at the device's safe area, following every change of the
// safe area (a turned device, a notch shown); the bottom-left anchor stays as the scene set it.
class SafeAreaTop final : public Engine::Behaviour {
    ENGINE_COMPONENT("SafeAreaTop")

public:
    // Takes its rectangle and applies the safe area.
    void Start() override;
    // Refresh.
    void Update() override;

    // Applies the safe area when any of its four values changed since it was last applied.
    void         Refresh();
    Engine::Rect GetSafeArea() const;
    // Keeps `r` as the last safe area and sets the anchor maximum to its top-right corner over the
    // screen's size.
    void ApplySafeArea(const Engine::Rect& r);

    Engine::Ref<Engine::RectTransform> Panel;
    Engine::Rect                       LastSafeArea{0, 0, 0, 0};
};

}  // namespace QuorVella

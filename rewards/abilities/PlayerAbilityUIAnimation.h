#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace Engine {
class CanvasGroup;
class Fields;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace PlayerAbilitySystem {

class AbilityUIController;

// The ability panel's motion: its opening (a fade, the arrows sliding down, the bottom and the panel
// growing, then a one-second scroll to the next card to buy, after which the panel can be used) and
// the short scrolls of a purchase. Each opening starts again from the reset positions; an opening
// cut short by the next one stops where it is.
class PlayerAbilityUIAnimation final : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerAbilityUIAnimation")

public:
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float ArrowSeconds = 0.5f;
    static constexpr float GrowSeconds = 0.5f;
    static constexpr float BottomDelay = 0.2f;
    static constexpr float PanelDelay = 0.4f;
    static constexpr float ScrollSeconds = 1.0f;
    static constexpr float TopSeconds = 1.0f;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    // Starts the opening, not awaited.
    void               OnShow();
    Engine::Task<void> OpenAnimation();
    // Scrolls the column to the card in `time` seconds; ends with the scroll.
    Engine::Task<void> ScrollingTheTargetAsync(Engine::RectTransform* abilityRect, float time);
    void               ResetElements();
    Engine::Routine    ArrowAnimations();
    // To the card's position (none: to the top, 1) in one second; then the panel can be used.
    Engine::Routine ScrollAnimation(Engine::Ref<Engine::RectTransform> abilityRect);
    // The top part sliding down, then the scroll; no code starts it.
    Engine::Routine TopAnimation();

    // The column's position that brings a card at local height `y`, of height `h`, into view in a
    // column of height `H`: |s·h + y| / H, s = -0.5 while |y| <= H / 2, else +0.5.
    static float TargetPosition(float y, float h, float H);
    // Where the column starts for the card: 1 while |y| <= H / 2, else 0; 0 without a card.
    float StartPosition(Engine::RectTransform* abilityRect);
    // TargetPosition for the card, laid out as it stands now.
    float TargetFor(Engine::RectTransform* abilityRect);

    bool IsAnimationOver() const { return _isAnimationOver; }

    Engine::Ref<Engine::CanvasGroup>   canvasGroup;
    Engine::Ref<Engine::ScrollRect>    scrollRect;
    Engine::Ref<Engine::RectTransform> scrollingPanel;
    Engine::Ref<Engine::RectTransform> bgArrows;
    Engine::Ref<Engine::RectTransform> panel;
    Engine::Ref<Engine::RectTransform> top;
    Engine::Ref<Engine::RectTransform> bottom;
    Engine::Ref<AbilityUIController>   abilityUIController;
    Engine::Ref<Engine::RectTransform> canvas;

private:
    float CanvasHeight();
    void  SetColumn(float position);
    float Column();
    void  KillTweens();

    uint64_t _openings = 0;  // an opening resumed after a later one began stops
    bool     _isAnimationOver = true;
};

}  // namespace PlayerAbilitySystem

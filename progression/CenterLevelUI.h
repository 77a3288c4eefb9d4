#pragma once

#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Slider;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella::Systems::Haptic {
class HapticSystem;
}  // namespace QuorVella::Systems::Haptic

namespace QuorVella {

class UIFlyAnimation;
struct CenterExp;

// The centre level's HUD widgets (the star text, the level text and the slider) and the flight of
// awarded stars to the HUD star. Each arriving star raises "OnStarReach"; the centre level
// manager counts it.
class CenterLevelUI {
public:
    static constexpr const char* StarReachEvent = "OnStarReach";
    static constexpr const char* FullText = "FULL";
    static constexpr const char* MaxText = "MAX";
    static constexpr float       SliderTime = 0.25f;  // seconds
    static constexpr float       StarStartScale = 2.0f;
    static constexpr float       StarEndScale = 1.25f;

    // Keeps the loaded map's haptic system (none outside a map scene).
    CenterLevelUI(Engine::Ref<Engine::TextLabel> sliderText, Engine::Ref<Engine::TextLabel> levelText,
                  Engine::Ref<Engine::Slider> levelSlider, Engine::Ref<Engine::Transform> starTransform);
    ~CenterLevelUI();
    CenterLevelUI(const CenterLevelUI&) = delete;
    CenterLevelUI& operator=(const CenterLevelUI&) = delete;

    void SetCenterLevelUI(int32_t currentExp, int32_t targetValue, int32_t level, int32_t lastTarget,
                          bool isLevelMax);
    // "FULL" at the cap, else "current/target".
    void UpdateText(int32_t currentExp, int32_t targetValue, bool isLevelMax);
    // "MAX" at the cap, else the displayed level.
    void UpdateLevel(int32_t level, bool isLevelMax);
    // Moves the slider in 0.25 s to 1 at the cap, else to the share of the level's stars reached.
    void UpdateSlider(int32_t targetValue, int32_t lastTarget, int32_t currentExp, bool isLevelMax);
    // Flies star.starAmount stars from the world point star.starPos to the HUD star. Without a
    // HUD star the stars arrive at once (logged the first time).
    void StarAnimationStart(const CenterExp& star);
    // One star has arrived: a medium haptic and "OnStarReach".
    static void SendEvent(const Engine::Ref<Systems::Haptic::HapticSystem>& haptics);

private:
    Engine::Ref<Engine::TextLabel>             _sliderText;
    Engine::Ref<Engine::TextLabel>             _levelText;
    Engine::Ref<Engine::Slider>                _levelSlider;
    Engine::Ref<Engine::Transform>             _centerLevelStarTransform;
    Tweening::Tween                            _sliderTween;
    std::unique_ptr<UIFlyAnimation>            _flyAnimation;
    Engine::Ref<Systems::Haptic::HapticSystem> _hapticSystem;
    bool                                       _missingStarLogged = false;
};

}  // namespace QuorVella

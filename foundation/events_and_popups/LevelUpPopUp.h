#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"

#include <cstdint>
#include <string>

namespace Engine {
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

// The centre level-up window. The centre level manager shows it directly with SetProperties; it
// never passes through the popup queue, so it holds no pause or joystick request, leaves the HUD
// buttons alone and can be on screen together with a queued popup.
//
// It shows the level reached so far, grows its background, swells the stars and, as they reach
// their largest size, counts the level on by one; then the stars settle, the background shrinks
// away and the popup hides itself (the base's Hide, which raises "PopUpOnHide").
class LevelUpPopUp final : public AbstractPopup, public IPopupAnimation {
    ENGINE_COMPONENT("LevelUpPopUp")

public:
    static constexpr const char* Id = "LevelUpPopUp";

    static constexpr float GrowTime = 0.4f;     // seconds, the background in and out, the stars' swell
    static constexpr float SwellScale = 1.25f;  // the stars' largest size
    static constexpr float SwellDelay = 0.25f;  // seconds before the stars swell
    static constexpr float SettleTime = 0.3f;   // seconds
    static constexpr float SettleDelay = 0.4f;  // seconds before the stars settle
    static constexpr float ShrinkDelay = 1.0f;  // seconds the window stays before shrinking away

    void Reflect(Engine::Fields& fields) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }

    // Shows `level`, shows the popup and plays it; the text turns to `level` + 1 as the stars
    // peak, and the popup hides itself at the end.
    void SetProperties(int32_t level);
    // Resets the parts, then shows the popup as the base does.
    void Show() override;

    // Ends the previous play where it stands (it neither counts on nor hides any more), then:
    // background at scale 0, stars at scale 1.
    void ResetAnimation() override;
    // Plays the four steps one after another and hides the popup when they are done.
    void Animate() override;

    Engine::Ref<Engine::TextLabel> levelUpLevelText;
    Engine::Ref<Engine::Transform> levelUpPopupStars;
    Engine::Ref<Engine::Transform> background;

    int32_t TargetLevel() const { return _targetLevel; }

private:
    int32_t            _targetLevel = 0;  // the level given to SetProperties
    Tweening::Sequence _sequence;         // the current play, kept so a new one can end it
};

}  // namespace QuorVella::Scripts::Core::UI

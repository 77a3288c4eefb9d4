#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

// The window asking the player to rate the game in the store, shown through the popup queue by
// the rating prompt controller. Its accept and decline buttons are bound in scene data to that
// controller, which records the answer and closes the popup through the queue; the popup itself
// only animates.
//
// Each showing resets every part and plays the opening: the window fades in, then the background,
// icon, stars and glow grow in (the stars turning upright as they grow and pulsing without end
// once grown), then the "rate us" button, and last the close button fades in and becomes usable.
// A reset ends the previous showing's animation where it stands, its endless pulse included, so
// a popup shown again while it is still opening never runs two openings (or two pulses) at once.
class InAppReviewPopUp final : public AbstractPopup, public IPopupAnimation {
    ENGINE_COMPONENT("InAppReviewPopUp")

public:
    static constexpr const char* Id = "InAppReviewPopUp";

    static constexpr float FadeInTime = 0.25f;        // seconds, the window and the close button
    static constexpr float BackgroundTime = 0.4f;     // seconds
    static constexpr float IconDelay = 0.2f;          // seconds
    static constexpr float IconTime = 0.4f;           // seconds
    static constexpr float StarsDelay = 0.4f;         // seconds, also the glow's and the turn's
    static constexpr float StarsTime = 1.0f;          // seconds, also the glow's and the turn's
    static constexpr float PulseScale = 1.1f;         // the stars' largest size while pulsing
    static constexpr float PulseTime = 3.0f;          // seconds, one way of the pulse
    static constexpr float RateUsDelay = 0.4f;        // seconds, after the window has faded in
    static constexpr float RateUsTime = 0.4f;         // seconds
    static constexpr float StarsStartAngle = 180.0f;  // degrees about z before the turn

    void Reflect(Engine::Fields& fields) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }

    // Resets the parts, shows the popup as the base does, then starts the opening.
    void Show() override;

    // Stops the previous showing's animation (the pulse without completing it), then: the window
    // and the close button transparent, the close button unusable, every part at scale 0 and the
    // stars turned 180 degrees about z.
    void ResetAnimation() override;
    // Starts the opening (see the class comment) and returns at once. It ends with the popup.
    void Animate() override;

    Engine::Ref<Engine::CanvasGroup> canvasGrp;    // fade group of the whole window
    Engine::Ref<Engine::CanvasGroup> closeButton;  // fade group of the close button
    Engine::Ref<Engine::Transform>   glowEffect;
    Engine::Ref<Engine::Transform>   stars;
    Engine::Ref<Engine::Transform>   background;
    Engine::Ref<Engine::Transform>   icon;
    Engine::Ref<Engine::Transform>   rateUsButton;

    // The stars' endless pulse of the current showing, or none before the stars have grown.
    Tweening::Tween LoopTween() const { return _loopTween; }

private:
    Engine::Task<void> AnimateAsync(uint32_t showing, Engine::CancellationToken token);
    void               StartPulse();
    void               StopShowingTweens();

    Tweening::Tween              _loopTween;    // the stars' endless pulse, kept to stop it
    std::vector<Tweening::Tween> _showTweens;   // the opening's tweens of the current showing
    uint32_t                     _showing = 0;  // counts resets; an opening runs while it is its own
};

}  // namespace QuorVella::Scripts::Core::UI

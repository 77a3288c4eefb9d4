#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <memory>

namespace Engine {
class Button;
class Fields;
}  // namespace Engine

namespace MetaKit {
class InAppReviewSystem;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {
class InAppReviewPopUp;
}  // namespace QuorVella::Scripts::Core::UI

namespace QuorVella {

class GiftOfferPopUp;

// The rating prompt, once in a player's life: the gift popup's closing arms it (kept in the
// device preference "canShowRateAppPopUp" across runs), and the next completed night switch
// queues the review popup. Once shown, "InAppReviewAnswer" is never NotAsked again: the prompt
// and the gift never come back, and the controller removes itself and the review popup when the
// popup hides or at its next start.
//
// The review popup's "RateUsButton" and "CloseButton" (acceptControl and declineControl in scene
// data) are bound to AcceptRateUs and DeclineRateUs while the controller lives; each closes the
// review popup itself, whatever else is queued.
//
// Accepting asks the store's review system (looked up once, at creation) for its review flow;
// without one the answer is only recorded and the popup closes.
class InAppReviewController final : public Engine::Behaviour {
    ENGINE_COMPONENT("InAppReviewController")

public:
    static constexpr const char* InAppReviewAnswer = "InAppReviewAnswer";              // device preference
    static constexpr const char* InAppReviewDeclineCount = "InAppReviewDeclineCount";  // device preference
    static constexpr const char* CanShowRateAppPopUpKey = "canShowRateAppPopUp";       // device preference

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The gift popup hid: the prompt is armed.
    void SetIARStatus();
    void InAppReviewPopUpOnHide();
    // The night switch completed: shows the prompt when it is armed and was never shown.
    void RateUs();
    void OpenRateUs();
    void WhenRateUsOpened();
    void AcceptRateUs();
    void DeclineRateUs();
    // Removes the review popup and this controller's object.
    void DestroyGiftAndReviewSystem();

    bool CanShowRateAppPopUp() const { return _canShowRateAppPopUp; }

    Engine::Ref<Scripts::Core::UI::InAppReviewPopUp> inAppReviewPopUp;
    Engine::Ref<GiftOfferPopUp>                      giftOfferPopUp;
    Engine::Ref<Engine::Button>                      acceptControl;   // the review popup's "RateUsButton"
    Engine::Ref<Engine::Button>                      declineControl;  // the review popup's "CloseButton"

private:
    void CloseReviewPopup();
    void StopHearingNightSwitch();

    std::weak_ptr<MetaKit::InAppReviewSystem> _inAppReviewSystem;  // none without the system
    bool                                      _canShowRateAppPopUp = false;
    Engine::SignalToken                       _giftHideToken;
    Engine::SignalToken                       _reviewHideToken;
    Engine::SignalToken                       _nightSwitchToken;
};

}  // namespace QuorVella

#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/ui/TokenCollectPopupData.h"
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Fields;
class GameObject;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {
class TokenManager;
class UIFlyAnimation;
}  // namespace QuorVella

namespace Quorvella::UI {

// The lost-earnings popup: offers the cash value of tokens left on the floor, at the next start
// (LostEarnings, opened by the token registry) and before the player leaves for another map
// (LeaveBehind). The first offer ever is free and has no decline control; later ones cost a
// rewarded video (3 per type, then a 12-hour lock) or 3 gems. A claim flies cash icons to the HUD,
// grants the cash and, for LeaveBehind, takes the floor tokens away.
//
// The views left and the lock of each type are device preferences ("AdViews_{type}",
// "AdResetTime_{type}"), the lock's end written as a signed 64-bit binary date: the ticks in the
// low 62 bits and the kind in the top two (01 for UTC; the minimum date is 0). A view is spent when
// its reward arrives, so a click that shows no video costs nothing.
class TokenCollectPopup final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                                public QuorVella::IEventListener,
                                public QuorVella::IPopupAnimation,
                                public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("TokenCollectPopup")

public:
    static constexpr const char* Id = "TokenCollectPopup";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* FirstTimePopupKey = "FirstTimePopupShown";
    static constexpr const char* AdViewsKeyPrefix = "AdViews_";
    static constexpr const char* AdResetTimeKeyPrefix = "AdResetTime_";
    static constexpr const char* SpecialOffersSound = "SpecialOffers";
    static constexpr int32_t     MinRequiredCashValue = 100;
    static constexpr int64_t     GemCost = 3;
    static constexpr int32_t     DefaultAdViews = 3;
    static constexpr double      AdResetTimeHours = 12;
    static constexpr int32_t     MaxCashIcons = 10;
    static constexpr float       PopInSeconds = 0.4f;
    static constexpr int64_t     PopInIntervalMs = 200;
    static constexpr int64_t     DeclineDelayMs = 1500;
    static constexpr float       DeclineFadeSeconds = 0.25f;
    static constexpr int64_t     CloseCheckMs = 100;  // how often ShouldOpen looks whether the popup closed

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 1; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    void        Show() override;
    void        Hide() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Fills and queues the popup; a lastTokenValue above 0 becomes the value on offer.
    Engine::Task<void> InitializeAndShowPopup(TokenCollectPopupType type, int32_t lastTokenValue);
    // Offers the floor's value when it is at least 100, and completes once the popup has closed
    // (at once when nothing is offered).
    Engine::Task<void> ShouldOpen(TokenCollectPopupType type);

    void FreeClaimButton();
    void AdsClaimButton();
    void GemClaimButton();
    void CloseButton();

    void ResetAnimation() override;
    void Animate() override;

    // "TokenCollectPopupFirstTimePopupShown": set by the first showing.
    static std::string FirstTimeKey();
    static std::string AdViewsKey(TokenCollectPopupType type);
    static std::string AdResetTimeKey(TokenCollectPopupType type);
    // The lock end as stored: 0 for the minimum date, else the ticks with the kind's two top bits.
    static int64_t ToBinary(Engine::DateTime time);
    // Reads a stored lock end; none (logged by the caller) for text that is no such number, or a
    // kind other than unspecified and UTC.
    static std::optional<Engine::DateTime> ParseResetTime(std::string_view text);
    // Cash icons a claim flies: a hundredth of the value, at most 10.
    static int32_t CashIconCount(int32_t value);
    // "HH'H' MM'M'" of the time left on a lock.
    static std::string FormatLock(Engine::TimeSpan left);

    // The value the popup offered last in this run (0 before the first offer).
    static int32_t LastOfferedValue() { return QuorVella::CentreRunCounters::Current().lostEarningsOffered; }

    bool                  IsAdButtonActive() const;
    int32_t               LastTokensTotalValue() const { return _lastTokensTotalValue; }
    TokenCollectPopupType CurrentPopupType() const { return _currentPopupType; }
    const AdViewData*     AdView(TokenCollectPopupType type) const { return _adViewData.Find(type); }
    bool                  IsAwaitingClose() const { return _awaitingClose; }

    Engine::Ref<QuorVella::TokenManager>        tokenManager;
    Engine::Ref<Engine::TextLabel>              earnedCashValueText;
    Engine::Ref<Engine::TextLabel>              gemCostText;
    Engine::Ref<Engine::CanvasGroup>            loseItGroup;
    Engine::Ref<Engine::Button>                 closeAreaButton;
    Engine::Ref<Engine::GameObject>             freeButton;
    Engine::Ref<Engine::GameObject>             gemButton;
    Engine::Ref<Engine::Transform>              cashIconTransform;
    Engine::Ref<Engine::Button>                 adsButton;
    Engine::Ref<Engine::TextLabel>              remainingAdViewsText;
    Engine::Ref<Engine::TextLabel>              adsButtonTimerText;
    Engine::Ref<Engine::GameObject>             adsButtonTimerContent;
    Engine::Ref<Engine::GameObject>             adsButtonClaimContent;
    std::vector<TokenCollectPopupData>          popupDataList;
    std::vector<Engine::Ref<Engine::Transform>> animationObjects;

private:
    void                     LoadAdData();
    void                     SaveAdData();
    void                     CheckAndResetAdButton();
    void                     UpdateAdButtonState();
    void                     WhenAdRewarded();
    QuorVella::TokenManager* Registry() const;
    Engine::Task<void>       RewardOnClaim(std::string claimType);
    Engine::Task<void>       MoneyAnimationAsync();
    Engine::Task<void>       AnimateAsync();

    Engine::Dictionary<TokenCollectPopupType, AdViewData> _adViewData;
    std::unique_ptr<QuorVella::UIFlyAnimation>            _flyAnimation;
    int32_t                                               _lastTokensTotalValue = 0;
    TokenCollectPopupType _currentPopupType = TokenCollectPopupType::LostEarnings;
    bool                  _isAdDataLoaded = false;
    bool                  _isListening = false;
    bool                  _claimingByVideo = false;  // a "TokenCollectPopup" reward is awaited
    bool                  _isClaiming = false;       // a claim's animation runs; no second claim
    bool                  _awaitingClose = false;    // queued or on show, until it hides
    uint64_t              _showCount = 0;            // tells a stale opening animation from the current one
};

}  // namespace Quorvella::UI

#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Tweener.h"

#include <glm/vec3.hpp>

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class CanvasGroup;
class Fields;
class GameObject;
class ParticleSystem;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {

class MultiplierController;

// The results of the day, queued by the day clock when a day ends: the day's earnings with a
// record mark, and a cash bonus of the swept multiplier's band times the earnings (at least 100)
// for a rewarded video or 3 gems. Two seconds after it closed it raises "EndOfDayPopupClose".
class EndOfDayPopUp final : public Scripts::Core::UI::AbstractPopup,
                            public IEventListener,
                            public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("EndOfDayPopUp")

public:
    static constexpr const char* Id = "EndOfDayPopUp";
    static constexpr const char* MaxDailyGainedCashKey = "MaxDailyGainedCash";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* CashMultiplierPlacement = "CashMultiplier";
    static constexpr const char* CloseEvent = "EndOfDayPopupClose";
    static constexpr int32_t     MinimumBase = 100;
    static constexpr int64_t     GemPrice = 3;
    static constexpr int64_t     CloseAfterPayoutMs = 700;
    static constexpr int32_t     CashOutMoneyInDayThreshold = 2500;  // the day's exchange earnings that count
    static constexpr int64_t     CloseEventDelayMs = 2000;
    static constexpr float       CountUpSeconds = 1.0f;
    static constexpr float       CountPopSeconds = 0.08f;
    static constexpr int32_t     CashOutMoneyInDayAmount = 2500;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    void        Show() override;
    void        Hide() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // The claim buttons and the no-thanks button.
    void PlayRewardedAd();
    void TakeMoneyButton();
    void OnNoThanksClick();

    // Cash icons a bonus flies: a hundredth of it below 1100, else 10.
    static int32_t CashIconCount(int32_t bonus);
    // "n0" in en-US: 12345 -> "12,345".
    static std::string FormatCount(int64_t value);

    bool    IsRecord() const { return _isRecord; }
    int32_t EarningMoney() const { return _earningMoney; }
    bool    IsActive() const { return _isActive; }

    Engine::Ref<MultiplierController> multiplierController;
    Engine::Ref<Engine::Transform>    moneyParent;
    Engine::Ref<Engine::TextLabel>    headerText;
    Engine::Ref<Engine::TextLabel>    earningText;
    Engine::Ref<Engine::TextLabel>    adsButtonText;
    Engine::Ref<Engine::TextLabel>    gemButtonText;
    Engine::Ref<Engine::GameObject>   recordText;
    // The parts the opening sequence moves.
    Engine::Ref<Engine::Transform>      header;
    Engine::Ref<Engine::Transform>      headerBg;
    Engine::Ref<Engine::Transform>      headerLeftBg;
    Engine::Ref<Engine::Transform>      headerRightBg;
    Engine::Ref<Engine::Transform>      headerStartTransform;
    Engine::Ref<Engine::CanvasGroup>    earningBg;
    Engine::Ref<Engine::Transform>      moonIcon;
    Engine::Ref<Engine::Transform>      moonGlow;
    Engine::Ref<Engine::Transform>      wheelBg;
    Engine::Ref<Engine::Transform>      wheelItems;
    Engine::Ref<Engine::CanvasGroup>    buttonsCanvas;
    Engine::Ref<Engine::CanvasGroup>    noThanksGroup;
    Engine::Ref<Engine::ParticleSystem> recordParticle;

private:
    void               StopSlider();
    void               WhenRewardCollected();
    void               SetButtonTexts(const std::string& text);
    Engine::Task<void> MoneyAnimationAsync(int32_t bonus);
    void               ResetParts();
    Engine::Task<void> AnimateAsync();
    Engine::Task<void> CountUpAsync();
    void               PlaySound(const char* name) const;
    Engine::Task<void> HideFlowAsync();

    bool    _isActive = false;
    bool    _isRecord = false;
    bool    _claimingByVideo = false;  // a "CashMultiplier" reward is awaited
    bool    _isPaying = false;
    bool    _isListening = false;
    int32_t _earningMoney = 0;
    int32_t _countTarget = 0;
    float   _countElapsed = -1;  // below 0 while no count-up runs
    float   _sinceCountPop = 0;
    int32_t _showCount = 0;  // tells a sequence of an earlier showing to stop
    bool    _placesKnown = false;
    bool    _coveredInQueue = false;  // hidden under a popup of higher priority, to show again
    // Where the sequence brings the parts back to, read at each showing.
    glm::vec3         _headerPlace{0.0f};
    glm::vec3         _headerLeftPlace{0.0f};
    glm::vec3         _headerRightPlace{0.0f};
    glm::vec3         _buttonsPlace{0.0f};
    Tweening::Tweener _countPulse;
};

}  // namespace QuorVella

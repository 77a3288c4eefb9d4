#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class GameObject;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {

class EnergyOffers;
class UIFlyAnimation;

// The energy offers' window: the free, video and gem offers with the claims left today and a
// countdown to the next UTC midnight, refreshed every 10 seconds from initialisation until the
// popup goes away, shown or not. A claim flies up to 10 energy icons from the offer to the HUD's
// energy bar.
class EnergyOfferPopup final : public Scripts::Core::UI::AbstractPopup,
                               public IEventListener,
                               public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("EnergyOfferPopup")

public:
    static constexpr const char* Id = "EnergyOfferPopup";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* EnergyRecoverPlacement = "EnergyRecover";
    static constexpr const char* CancelSound = "CancelButton";
    static constexpr int64_t     GemPrice = 3;
    static constexpr int64_t     TimerIntervalMs = 10000;
    static constexpr int32_t     MaxEnergyIcons = 10;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }
    void        Hide() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    // A video asked for that cannot pay switches the ads button back on.
    void OnRewardedUnpaid(const std::string& placement);
    // Scene bindings: "TriggerShow" (the HUD control), the four buttons and "CloseInfo".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Keeps the offers, binds the buttons, starts the countdown and listens for rewards; once.
    void        Initialize(EnergyOffers* offers);
    void        SetFreeUI(bool activeness, int32_t freeAmount, int32_t rewardAmount);
    void        SetAdsUI(bool activeness, int32_t usageAmount, int32_t rewardAmount);
    void        SetGemUI(bool activeness, int32_t usageAmount, int32_t rewardAmount);
    void        SetAlertUI(bool active);
    static void SetButtonActiveness(Engine::Button* button, bool active);
    // Flies min(amount, 10) energy icons from the claimed offer's anchor to the HUD's energy bar.
    void EnergyResourceAnimation(int32_t amount, const std::string& claimType);

    void OnFreeButtonClicked();
    void OnAdsButtonClicked();
    void OnGemButtonClicked();
    void OpenInfo();
    void CloseInfo();

    // Energy icons a claim of `amount` flies.
    static int32_t EnergyIconCount(int32_t amount);
    // "HH:MM:SS" of the time left until the next UTC midnight.
    static std::string FormatCountdown(Engine::TimeSpan left);

    bool IsInitialized() const { return _offers.Get() != nullptr; }

    Engine::Ref<Engine::Button>     freeButton;
    Engine::Ref<Engine::Button>     adsButton;
    Engine::Ref<Engine::Button>     gemButton;
    Engine::Ref<Engine::Button>     infoButton;
    Engine::Ref<Engine::TextLabel>  freeRewardAmount;
    Engine::Ref<Engine::TextLabel>  adsRewardAmount;
    Engine::Ref<Engine::TextLabel>  gemRewardAmount;
    Engine::Ref<Engine::TextLabel>  remainedAdsAmount;
    Engine::Ref<Engine::TextLabel>  remainedGemAmount;
    Engine::Ref<Engine::TextLabel>  timer;
    Engine::Ref<Engine::TextLabel>  adsTimer;
    Engine::Ref<Engine::TextLabel>  gemTimer;
    Engine::Ref<Engine::TextLabel>  freeButtonText;
    Engine::Ref<Engine::GameObject> infoPopup;
    Engine::Ref<Engine::GameObject> adsButtonText;
    Engine::Ref<Engine::GameObject> gemButtonText;
    Engine::Ref<Engine::GameObject> adsButtonTimeIcon;
    Engine::Ref<Engine::GameObject> gemButtonTimeIcon;
    Engine::Ref<Engine::GameObject> adsButtonMainIcon;
    Engine::Ref<Engine::GameObject> gemButtonMainIcon;
    Engine::Ref<Engine::GameObject> alertIcon;
    Engine::Ref<Engine::Transform>  freeIconPosition;
    Engine::Ref<Engine::Transform>  adIconPosition;
    Engine::Ref<Engine::Transform>  gemIconPosition;

private:
    void               StopListening();
    Engine::Task<void> StartTimer(Engine::CancellationToken token);
    void               WriteCountdown();

    Engine::Ref<EnergyOffers>                      _offers;
    std::optional<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<UIFlyAnimation>                _flyAnimation;
    bool                                           _isListening = false;
    bool                                           _awaitingVideo = false;  // the ads button asked for one
    Engine::ScopedSignalConnection                 _unpaidConnection;
};

}  // namespace QuorVella

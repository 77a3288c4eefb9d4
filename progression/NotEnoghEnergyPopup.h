#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class CanvasGroup;
class Fields;
class GameObject;
class Slider;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class EnergySystemManager;

// The popup the energy system queues at night when the centre holds less energy than one day
// needs: it tops the energy up to that need for a rewarded video (three a UTC day, counted in the
// device's preferences) or for 3 gems. While a video or a top-up runs the popup's group is
// locked; closing the popup unlocks it.
class NotEnoghEnergyPopup final : public Scripts::Core::UI::AbstractPopup,
                                  public IEventListener,
                                  public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("NotEnoghEnergyPopup")

public:
    static constexpr const char* Id = "NotEnoughEnergy";
    static constexpr const char* REMAINING_AD_PREF_ID = "remaining_energy_ad_count";
    static constexpr const char* LAST_AD_DATE_PREF_ID = "remaining_energy_ad_last_date";
    static constexpr const char* REWARDED_AD_ID = "NotEnoughEnergy";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr int32_t     DEFAULT_AD_COUNT = 3;
    static constexpr int64_t     GemPrice = 3;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    void        Show() override;
    void        Hide() override;

    // Once, by the energy bar: the video count (refilled on a later UTC date than its stamp), the
    // button state and the energy system.
    void Initalize();

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    // A video asked for that cannot pay gives the group back, so the player may choose again.
    void OnRewardedUnpaid(const std::string& placement);
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // The video button: asks for a rewarded video and locks the popup until it pays.
    void OnAdClick();
    // The gem button: 3 gems for the top-up; with fewer, nothing but a message.
    void OnGemClick();
    // The close control.
    void OnCloseClick();

    // What a top-up grants: the day's need less the current amount, rounded up, at least 1.
    static float TopUpAmount(float currentEnergy, float dailyNeed);

    int32_t RemainingAdCount() const { return _remainingAdCount; }
    bool    IsInitalized() const { return _isInitalized; }
    bool    IsToppingUp() const { return _isToppingUp; }

    Engine::Ref<Engine::CanvasGroup> canvasGrp;
    Engine::Ref<Engine::Slider>      energyBarSlider;
    Engine::Ref<Engine::Button>      adButton;
    Engine::Ref<Engine::GameObject>  adButtonNormalState;
    Engine::Ref<Engine::GameObject>  adButtonNoAdState;
    Engine::Ref<Engine::TextLabel>   remainingAdText;
    Engine::Ref<Engine::TextLabel>   timerText;

private:
    void                 FindRemainingAdCount();
    void                 SetVariables();
    void                 SetInteractable(bool interactable);
    void                 StopListening();
    EnergySystemManager* Manager();
    Engine::Task<void>   OnReward();
    Engine::Routine      Timer();

    int32_t                          _remainingAdCount = DEFAULT_AD_COUNT;
    bool                             _isInitalized = false;
    bool                             _isListening = false;
    Engine::ScopedSignalConnection   _unpaidConnection;
    bool                             _awaitingVideo = false;  // a video was asked for and has not paid
    bool                             _isToppingUp = false;
    Engine::Ref<EnergySystemManager> _manager;
};

}  // namespace QuorVella

#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace Boosters {
class Booster;
}  // namespace Boosters

namespace Helpers {
class IHelperBoost;
}  // namespace Helpers

namespace UI {

// The offer of a booster the player stopped by: its icon, name, description and duration, taken
// for 3 gems or for a rewarded video ("RewardAdsEvent" carrying the offer's name). Taking a kind
// that is already active adds the offered booster's time to the active one and removes the
// offered one. The offer is forgotten when the popup closes.
class BoosterPopUp final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                           public QuorVella::IEventListener,
                           public QuorVella::IPopupAnimation,
                           public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("BoosterPopUp")

public:
    static constexpr const char* TokenHelperId = "TokenHelper";  // the helper's claim report
    static constexpr const char* Id = "BoosterPopUp";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr int64_t     GemPrice = 3;
    static constexpr float       PopInSeconds = 0.4f;
    static constexpr int64_t     PopInStepMs = 200;

    // The popup's own texts of a kind, indexed by the kind's value.
    struct BoosterData {
        std::string Header;       // not shown: the booster's name is the header
        std::string Description;  // shown when the booster has no text of its own
        std::string Duration;     // the duration line of the magnet and the hoverboard

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The pop-in of animationObjects follows the base's show.
    void Show() override;
    // Closing by any way forgets the offer.
    void Hide() override;

    void ResetAnimation() override;
    void Animate() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Fills the popup for a booster on the floor (forgetting a helper or another booster on
    // offer) and asks to be shown; a take sends it to `targetTransform` (none: the booster's own
    // target).
    void SetBoosterPopUp(Boosters::Booster* booster, Engine::Transform* targetTransform);

    // Fills the popup for a helper robot's offer (forgetting a booster on offer) and asks to be shown.
    void SetHelperPopup(Helpers::IHelperBoost* helperBoost);
    // A helper's duration line: "2 MIN 30 SEC" for 150 seconds, "Limitless" for 0.
    static std::string HelperDurationText(float seconds);
    // The buttons.
    void BoosterTakeButton();
    void AdsButton();
    void ClosePopupButton();

    void SetBoosterIcon(const std::shared_ptr<Engine::Sprite>& sprite);
    void SetDurationText(const std::string& text);
    void SetDescriptionText(const std::string& text);
    void SetHeader(const std::string& text);

    Boosters::Booster* ActiveBooster() const { return _activeBoosterInPopUp.Get(); }
    const std::string& OfferName() const { return _boosterName; }

    Engine::Ref<Engine::TextLabel>              popUpHeader;
    Engine::Ref<Engine::TextLabel>              popUpDescriptionText;
    Engine::Ref<Engine::TextLabel>              popUpDurationText;
    Engine::Ref<Engine::Image>                  popUpOfferImage;
    Engine::Ref<Engine::GameObject>             timer;  // holds the duration line
    std::vector<BoosterData>                    boosterDataList;
    std::vector<Engine::Ref<Engine::Transform>> animationObjects;
    Engine::Ref<Helpers::IHelperBoost>          helperBooster;  // the helper on offer, or none

protected:
    // The paid offer is handed over; then the popup closes.
    // Hands out what the popup shows and reports it: paid with gems, or after a rewarded video.
    void CollectOffer(bool paidWithGems);
    // Forgets the offer; a floor booster's timer may run again when `releaseFloorTimer`.
    void ForgetOffer(bool releaseFloorTimer);

private:
    void               HandleBoosterCollection();
    Engine::Task<void> PopInAsync();

    Engine::Ref<Boosters::Booster> _activeBoosterInPopUp;
    std::string                    _boosterName;  // the offer's name, also the video placement
    Engine::Ref<Engine::Transform> _targetTransform;
    bool                           _isListening = false;
};

}  // namespace UI

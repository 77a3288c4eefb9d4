#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {
class Machines;
}  // namespace QuorVella

namespace Quorvella::InteractionSystems {
class InteractableArea;
}  // namespace Quorvella::InteractionSystems

namespace QuorVella::Scripts::Core::UI {

class Store;

// The choice a pay area priced in gems offers (its GemAndAds mode): the device level being paid
// for, paid with gems or by a rewarded video whose placement is the device's entity id. The gem
// button pays the area's remaining cost from the wallet in the area's steps (thirds of a cost of
// 3, tenths from 10, else at once), one step a frame; a player short of gems gets the shop at
// "Gems" and pays nothing. The video button switches the area to Ads and asks for the video; the
// area buys on the reward. Whatever comes of either (a purchase, the shop, a paid or an unpaid
// video) the area ends in GemAndAds again unless the purchase gave it the next level's price, and
// the popup forgets the device. The popup closes itself only (the binding "Close").
class SpendAreaPopUp final : public AbstractPopup,
                             public QuorVella::IPopupAnimation,
                             public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("SpendAreaPopUp")

public:
    static constexpr const char* Id = "SpendAreaPopUp";
    static constexpr const char* GemsCategory = "Gems";
    static constexpr float       FadeAlpha = 0.8f;
    static constexpr float       FadeSeconds = 0.35f;
    static constexpr float       PopInSeconds = 0.4f;
    static constexpr float       ImageDelaySeconds = 0.2f;
    static constexpr float       ImageScale = 3.0f;
    static constexpr float       ButtonsDelaySeconds = 0.4f;

    // The area's step rule: the cost over 3 for a cost of exactly 3, over 10 from 10 up, else the
    // whole cost.
    static float StepOf(float cost);

    void Reflect(Engine::Fields& fields) override;
    // Scene bindings: "GemButton", "AdsButton", "Close".
    void OnUIEvent(std::string_view method, std::string_view argument) override;
    // Ends a video wait that its video cannot end any more: the area goes back to GemAndAds.
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The reset, the popup's show, then its animation.
    void Show() override;

    // Keeps the device, shows the icon and name of the level being paid for and queues the popup.
    void SetMachinePopUp(QuorVella::Machines* machine);
    void SetOfferIcon(std::shared_ptr<Engine::Sprite> sprite);
    void SetHeader(const std::string& header);
    void GemButton();
    void AdsButton();
    // The stepwise gem payment. Started, not awaited.
    Engine::Task<void> SpendResource();
    // The area back to GemAndAds (when it still holds the mode this popup gave it); without
    // `useDelay` the device is forgotten.
    void OnComplete(bool useDelay);
    // The area handled a rewarded video: when it bought the device, the video wait ends.
    void OnAdsInteractionAction();

    void ResetAnimation() override;
    void Animate() override;

    QuorVella::Machines* Machine() const;
    bool                 AwaitingVideo() const { return _videoLevel >= 0; }

    Engine::Ref<Engine::Image>                  fadeBackground;
    Engine::Ref<Engine::Transform>              background;
    std::vector<Engine::Ref<Engine::Transform>> buttons;  // the pay buttons, popped in together
    Engine::Ref<Engine::Image>                  popUpOfferImage;
    Engine::Ref<Engine::TextLabel>              offerHeaderText;
    Engine::Ref<Store>                          store;  // the scene's shop when not set

private:
    Quorvella::InteractionSystems::InteractableArea* Area() const;
    int32_t                                          MachineLevel() const;
    // The device name of the level a machine's next payment buys; none without that level's data.
    static const std::string* PaidForDeviceName(const QuorVella::Machines& machine);
    void                      Close();
    void                      OnRewardedUnpaid(const std::string& placement);
    // The video came to an end (paid or not): the wait ends and the area goes back to GemAndAds.
    void               EndVideoWait(bool paid);
    Engine::Task<void> AnimateAsync(uint32_t showing, Engine::CancellationToken token);

    Engine::Ref<QuorVella::Machines>                             _machine;
    Engine::Ref<Quorvella::InteractionSystems::InteractableArea> _videoArea;  // the area a video pays
    std::string                                                  _videoEntity;
    int32_t                        _videoLevel = -1;  // the level before; -1: none
    Engine::ScopedSignalConnection _adsHook;
    Engine::ScopedSignalConnection _unpaidHook;
    uint32_t                       _showing = 0;  // counts resets
};

}  // namespace QuorVella::Scripts::Core::UI

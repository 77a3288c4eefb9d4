#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "shop/ITransactionProcess.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class Fields;
class GameObject;
class Transform;
}  // namespace Engine

namespace MetaKit {
class EconomySystem;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {

class IOfferButton;
class StoreItem;

// The popup of a timed offer: one bundle of the kit's store on a single card, with the offer's
// countdown. Init arms it for a bundle, refusing one that would grant an entitlement the player
// owns already (as the shop's owned filter); a show disarms it, so a popup pushed aside by one of
// higher priority closes itself when the queue comes back to it (the offer's HUD button opens it
// again). Buying the bundle ends the offer's HUD button, shows the success mark for 1.5 s and
// closes the popup; a refused or cancelled purchase shows the failure mark and leaves it open.
// The popup closes itself only (the close control, "Close"), never another popup on show.
class OfferPopup final : public AbstractPopup,
                         public ITransactionProcess,
                         public QuorVella::IPopupAnimation,
                         public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("OfferPopup")

public:
    static constexpr const char* Id = "OfferPopup";
    static constexpr const char* ShopName = "OfferPopup";
    static constexpr int64_t     StatusMarkMs = 1500;
    static constexpr float       FadeSeconds = 0.25f;
    static constexpr float       PopInSeconds = 0.4f;
    static constexpr int64_t     PopInGapMs = 200;
    static constexpr int64_t     CloseButtonWaitMs = 1000;
    static constexpr float       CloseButtonFadeSeconds = 0.5f;

    void Reflect(Engine::Fields& fields) override;
    // Scene binding: "Close" (the close control).
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // Armed: the purchase hook to the offer's button, the popup and its animation; disarms it.
    // Not armed: the popup closes itself.
    void Show() override;
    // The popup's hide, then the card's purchase hook dropped.
    void Hide() override;

    // Fills the card for `storeItemId` with the offer's countdown and arms the popup; false for an
    // item the kit's store does not hold or one the player may not buy again.
    bool Init(const std::string& storeItemId, Engine::DateTime endTime, Engine::DateTime startTime);
    // The HUD button whose offer a purchase ends.
    OfferPopup* SetOfferButton(IOfferButton* button);

    // The status mark for 1.5 s; after a success the popup closes.
    Engine::Task<void> SetTransactionStatus(bool success) override;
    void               SetTransactionProgress(bool state) override;

    void ResetAnimation() override;
    // The fade, the pop-ins, then the close control. Ends with the popup.
    void Animate() override;

    bool IsInitialized() const { return isInitialized; }

    Engine::Ref<Engine::GameObject>             transactionSuccess;
    Engine::Ref<Engine::GameObject>             transactionFailed;
    Engine::Ref<Engine::GameObject>             transactionProgress;
    Engine::Ref<StoreItem>                      storeItem;  // the popup's one card
    Engine::Ref<Engine::CanvasGroup>            canvasGrp;
    std::vector<Engine::Ref<Engine::Transform>> animateObjects;  // popped in, in order
    Engine::Ref<Engine::CanvasGroup>            closeButtonCanvas;

private:
    Engine::Task<void> AnimateAsync(uint32_t showing, Engine::CancellationToken token);
    // Leaves the popup queue (or hides when no queue showed it).
    void               Close();
    Engine::Task<void> CloseNextFrame();

    bool                      isInitialized = false;
    Engine::Ref<IOfferButton> offerButton;
    uint32_t                  _showing = 0;  // counts resets; an animation runs while it is its own
    MetaKit::CachedSystem<MetaKit::EconomySystem> _economySystem;
};

}  // namespace QuorVella::Scripts::Core::UI

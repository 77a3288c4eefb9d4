#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/systems/EconomyStoreItem.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Fields;
class GameObject;
class Image;
class TextLabel;
class Transform;
}  // namespace Engine

namespace MetaKit {
class EconomySystem;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {

// A popup that sells one fixed bundle of the kit's store, the item `id`, with its own buy button
// (the starter packs are these). When created it reads the item and writes its price on the
// button. A purchase is the kit's; the popup then brings back the server's balances (the ledger's
// refresh, after a save of both documents), the items and the HUD's counters, closes itself and
// shows the success mark for 1.5 s. A refused or cancelled purchase is logged, shows the failure
// mark and leaves the popup open; the buy button is locked from the click until the flow ends.
class PopupOffers : public AbstractPopup, public QuorVella::IPopupAnimation, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("PopupOffers")

public:
    static constexpr const char* Id = "PopupOffers";
    static constexpr const char* ShopName = "PopupOffers";
    static constexpr const char* PurchaseSource = "Shop";  // the purchase report's source
    static constexpr int32_t     PopupPriority = 100;
    static constexpr int64_t     StatusMarkMs = 1500;
    static constexpr float       FadeSeconds = 0.25f;
    static constexpr float       FadeAlpha = 0.8f;
    static constexpr float       PopInSeconds = 0.4f;
    static constexpr float       CloseButtonDelaySeconds = 1.0f;
    static constexpr float       CloseButtonFadeSeconds = 0.1f;

    void Reflect(Engine::Fields& fields) override;
    // The preparation: the inventory, the store item, the price. Started, not awaited.
    void Awake() override;
    // Scene bindings: "OnButtonClicked" (the buy button), "Close" (the close control).
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t     Priority() const override { return PopupPriority; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }
    // The popup's show, then its animation.
    void Show() override;

    void ResetAnimation() override;
    // The fade, the pop-ins, then the close control. Ends with the popup.
    void Animate() override;

    // The purchase flow; ignored with two or more fingers on the screen. Started, not awaited.
    void OnButtonClicked();
    // The kit's store purchase of the item.
    Engine::Task<void> PurchaseStoreItem();
    // The failure step: the error in the kit's log, the progress panel off, the failure mark.
    Engine::Task<void> HandleException(std::exception_ptr error);
    void               SetTransactionProgress(bool state);
    Engine::Task<void> SetTransactionSuccess();
    Engine::Task<void> SetTransactionFailed();
    // The mark for 1.5 s; the popup stays as it is.
    Engine::Task<void> SetTransactionStatus(bool success);

    // The bundle, once the preparation found it.
    const std::optional<MetaKit::EconomyStoreItem>& StoreItemData() const { return _storeItem; }

    std::string                                 id;  // the bundle's store item id
    Engine::Ref<Engine::GameObject>             transactionSuccess;
    Engine::Ref<Engine::GameObject>             transactionFailed;
    Engine::Ref<Engine::GameObject>             transactionProgress;
    Engine::Ref<Engine::GameObject>             noAdsButton;  // the HUD's starter-pack button
    Engine::Ref<Engine::Button>                 buyButton;
    Engine::Ref<Engine::TextLabel>              buyButtonText;
    Engine::Ref<Engine::CanvasGroup>            closeButtonGroup;
    Engine::Ref<Engine::Image>                  fadeBackground;
    std::vector<Engine::Ref<Engine::Transform>> animationObjects;  // popped in, in order
    int32_t                                     animationDelayInMilisec = 0;

protected:
    Engine::Task<void> Prepare();
    Engine::Task<void> PurchaseFlow();
    // What follows a completed purchase: the save, the refreshes, the HUD.
    Engine::Task<void> AfterPurchase();
    Engine::Task<void> AnimateAsync(uint32_t showing, Engine::CancellationToken token);
    // Leaves the popup queue (or hides when no queue showed it).
    void Close();

    MetaKit::CachedSystem<MetaKit::EconomySystem> _economySystem;
    std::optional<MetaKit::EconomyStoreItem>      _storeItem;
    uint32_t                                      _showing = 0;  // counts resets
};

}  // namespace QuorVella::Scripts::Core::UI

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IObserver.h"
#include "platform/kit/core/Subscription.h"

#include <exception>
#include <memory>
#include <string>

namespace Engine {
class RectTransform;
}
namespace MetaKit {
class EconomySystem;
class ILogger;
class InventorySystem;
struct EconomyStoreItem;
}  // namespace MetaKit

namespace Lirra::UI {
class UISystem;
}

namespace Lirra::UI::Template {

class GeneralPopup;
class IStoreItemCard;
class LoadingPopup;

// The logic of the template's shop: observes the kit's economy system and, from its first show
// on, rebuilds the cards on every notification (after each refresh and each purchase), and runs the
// purchase flow behind a loading popup and a result popup. The first show loads the store behind
// the loading popup; notifications before it (the one at subscription among them) build nothing.
//
// Every purchase goes through the economy system, which grants a real-money item only once the
// app store's payment and the backend's redemption have both gone through; a failed or cancelled
// payment shows the error popup and grants nothing.
class AbstractStoreItemsManager : public Engine::Behaviour,
                                  public MetaKit::IObserver<MetaKit::EconomySystem> {
public:
    static constexpr int32_t LoadingContentDelayMs = 750;  // a first load shorter than this shows nothing

    // A card on screen: the card's component, checked before each use, and its card role.
    struct ShownCard {
        Engine::Ref<Engine::Behaviour> Component;
        IStoreItemCard*                Card = nullptr;

        IStoreItemCard* Get() const { return Component.Get() != nullptr ? Card : nullptr; }
    };

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    // Rebuilds the cards once the shop has been shown; a failure is logged, never thrown.
    void OnNext(MetaKit::EconomySystem& economySystem) override;
    // Looks up the UI, economy and inventory systems through the kit, takes the kit's logger and
    // subscribes to the economy system. No card is built before the first show.
    // InvalidOperationException when the kit has no container; a missing system is logged and
    // leaves the shop empty.
    virtual void Initialize();
    // With no card shown: the see-through loading popup (its content after 750 ms), the economy's
    // refresh, whose notification builds the cards, and the popup closed. With cards: nothing.
    virtual Engine::Task<void> OnShown();
    virtual Engine::Task<void> BuyStoreItem(MetaKit::EconomyStoreItem item);
    void                       OnCompleted() override {}
    void                       OnError(std::exception_ptr /*error*/) override {}

    // The cards by store item id, in the order the map enumerates.
    const Engine::Dictionary<std::string, ShownCard>& CurrentShownStoreItems() const {
        return _currentShownStoreItems;
    }

    Engine::Ref<Engine::RectTransform> _storeContainer;        // parent of the cards
    Engine::Ref<LoadingPopup>          _loadingPopupTemplate;  // may be none
    Engine::Ref<GeneralPopup>          _generalPopupTemplate;  // may be none

protected:
    virtual Engine::Task<void> GetStoreItems() = 0;
    virtual void               OnSoftCurrencyPurchaseResult(bool                             isPurchaseSuccessful,
                                                            const MetaKit::EconomyStoreItem& item) = 0;
    virtual void               OnHardCurrencyPurchaseResult(bool                             isPurchaseSuccessful,
                                                            const MetaKit::EconomyStoreItem& item) = 0;

    std::shared_ptr<MetaKit::EconomySystem>    _economySystem;
    std::shared_ptr<MetaKit::InventorySystem>  _inventorySystem;
    Engine::Ref<UISystem>                      _uiSystem;
    Engine::Dictionary<std::string, ShownCard> _currentShownStoreItems;
    std::shared_ptr<MetaKit::ILogger>          _logger;
    MetaKit::Subscription                      _economyObserver;
    bool                                       _storeLoadStarted = false;  // the first show has begun

private:
    Engine::Task<void> ShowResultAsync(bool success);
};

}  // namespace Lirra::UI::Template

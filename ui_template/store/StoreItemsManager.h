#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/store/AbstractStoreItemsManager.h"

#include <vector>

namespace Lirra::UI::Template {

class BundleStoreItem;
class RegularStoreItem;
class StoreItemCard;

// The shop's cards: "Bundle" items first, then "Coins" packs, each list ordered by the coins it
// guarantees (equal amounts in store order). Cards of items gone from both lists are destroyed;
// existing cards are populated again where they stand, and new ones appended, each sliding in
// 0.05 s after the one before it. An item without a guaranteed "coins" reward is skipped with
// its error logged. Its purchase-result hooks do nothing; a subclass may act on them.
class StoreItemsManager : public AbstractStoreItemsManager {
    ENGINE_COMPONENT("StoreItemsManager")

public:
    void Reflect(Engine::Fields& fields) override;

    Engine::Ref<BundleStoreItem>  _bundleStoreItemTemplate;
    Engine::Ref<RegularStoreItem> _regularStoreItemTemplate;

protected:
    Engine::Task<void> GetStoreItems() override;
    void               OnSoftCurrencyPurchaseResult(bool /*isPurchaseSuccessful*/,
                                                    const MetaKit::EconomyStoreItem& /*item*/) override {}
    void               OnHardCurrencyPurchaseResult(bool /*isPurchaseSuccessful*/,
                                                    const MetaKit::EconomyStoreItem& /*item*/) override {}

private:
    void PopulateStoreItems(const std::vector<const MetaKit::EconomyStoreItem*>& items,
                            const StoreItemCard* cardTemplate, int& counter);
};

}  // namespace Lirra::UI::Template

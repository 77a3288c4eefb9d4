#pragma once

#include "ui_template/store/StoreItemsManager.h"

namespace Lirra::UI::Sample {

// The sample's shop manager: the template's, telling the sample starter each store item bought,
// so the run's report can list the purchases.
class SampleStoreItemsManager final : public Template::StoreItemsManager {
    ENGINE_COMPONENT("SampleStoreItemsManager")

protected:
    void OnSoftCurrencyPurchaseResult(bool                             isPurchaseSuccessful,
                                      const MetaKit::EconomyStoreItem& item) override;
    void OnHardCurrencyPurchaseResult(bool                             isPurchaseSuccessful,
                                      const MetaKit::EconomyStoreItem& item) override;
};

}  // namespace Lirra::UI::Sample

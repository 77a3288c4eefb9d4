/*
 * Passes successful purchases, in soft or hard currency alike, to the running sample, which
 * records them by item id. Both result hooks share one helper, so the two currencies cannot drift
 * apart in what they report.
 */
#include "ui_template/sample/SampleStoreItemsManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "ui_template/sample/UITemplateSample.h"

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(SampleStoreItemsManager);

namespace {

// A failed purchase, or one made while no sample exists, is dropped without a message.
void Tell(bool isPurchaseSuccessful, const MetaKit::EconomyStoreItem& item) {
    if (UITemplateSample* const sample = UITemplateSample::Instance();
        sample != nullptr && isPurchaseSuccessful) {
        sample->RecordPurchase(item.Id);
    }
}

}  // namespace

void SampleStoreItemsManager::OnSoftCurrencyPurchaseResult(bool isPurchaseSuccessful,
                                                           const MetaKit::EconomyStoreItem& item) {
    Tell(isPurchaseSuccessful, item);
}

void SampleStoreItemsManager::OnHardCurrencyPurchaseResult(bool isPurchaseSuccessful,
                                                           const MetaKit::EconomyStoreItem& item) {
    Tell(isPurchaseSuccessful, item);
}

}  // namespace Lirra::UI::Sample

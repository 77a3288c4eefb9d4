/*
 * Extends the shared store card with a bundle's name and its list of reward rows.
 * StoreItemCard::Populate drives it through three hooks: the name first, the icon's size once a
 * picture is set, the rows last. The map of rows by reward item id lets the card be populated
 * repeatedly without doubling a row.
 */
#include "ui_template/store/BundleStoreItem.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "ui_template/store/BundleElement.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(BundleStoreItem);

void BundleStoreItem::Reflect(Engine::Fields& fields) {
    StoreItemCard::Reflect(fields);
    fields.Field("_bundleName", _bundleName);
    fields.Field("_bundleElementsHolder", _bundleElementsHolder);
    fields.Field("_bundleElementTemplate", _bundleElementTemplate);
}

void BundleStoreItem::Setup(std::shared_ptr<MetaKit::ILogger> logger,
                            AbstractStoreItemsManager*        storeManager) {
    StoreItemCard::Setup(std::move(logger), storeManager);
    // Only the map is emptied; row objects already under the holder are not destroyed here.
    _currentShownBundleElements.Clear();
}

void BundleStoreItem::OnIconSet() {
    // No null check is needed, because Populate calls this hook only after it has found the icon
    // and set its sprite.
    _mainIcon->SetNativeSize();
}

void BundleStoreItem::PopulateName(const MetaKit::EconomyStoreItem& item) {
    if (Engine::TextLabel* const name = _bundleName.Get()) {
        name->set_text(item.Name);
    }
}

void BundleStoreItem::PopulateRewards(const MetaKit::EconomyStoreItem& item) {
    const BundleElement* const rowTemplate = _bundleElementTemplate.Get();
    for (const auto& [itemId, reward] : item.Reward.Items) {
        // A reward that already has a row is passed over, so a changed amount doesn't reach the
        // existing row. Without a row template the card simply shows no rows.
        if (_currentShownBundleElements.ContainsKey(itemId) || rowTemplate == nullptr) {
            continue;
        }
        BundleElement* const row = Engine::Instantiate(rowTemplate, _bundleElementsHolder.Get());
        // The row shows the lower bound of the reward's range: a range of 2 to 5 is shown as 2.
        row->Set(SpriteFor(itemId), static_cast<int32_t>(reward.Min));
        _currentShownBundleElements.Add(itemId, Engine::Ref<BundleElement>(row));
    }
}

}  // namespace Lirra::UI::Template

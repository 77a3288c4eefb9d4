#pragma once

#include "platform/engine/Dictionary.h"
#include "ui_template/store/StoreItemCard.h"

namespace Engine {
class Transform;
}

namespace Lirra::UI::Template {

class BundleElement;

// The card of a bundle: a coin pack's card plus the bundle's name and one row per guaranteed
// item reward. Rows are made once per reward item and neither updated nor removed by later
// populates.
class BundleStoreItem final : public StoreItemCard {
    ENGINE_COMPONENT("BundleStoreItem")

public:
    void Reflect(Engine::Fields& fields) override;
    void Setup(std::shared_ptr<MetaKit::ILogger> logger, AbstractStoreItemsManager* storeManager) override;

    const Engine::Dictionary<std::string, Engine::Ref<BundleElement>>& CurrentShownBundleElements() const {
        return _currentShownBundleElements;
    }

    Engine::Ref<Engine::TextLabel> _bundleName;
    Engine::Ref<Engine::Transform> _bundleElementsHolder;
    Engine::Ref<BundleElement>     _bundleElementTemplate;

protected:
    void OnIconSet() override;
    void PopulateName(const MetaKit::EconomyStoreItem& item) override;
    void PopulateRewards(const MetaKit::EconomyStoreItem& item) override;

private:
    Engine::Dictionary<std::string, Engine::Ref<BundleElement>> _currentShownBundleElements;
};

}  // namespace Lirra::UI::Template

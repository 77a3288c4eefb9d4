#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/ui/BaseScreen.h"

namespace Lirra::UI::Template {

class AbstractStoreItemsManager;

// The template's shop page: visible from its initialisation, it takes touches while shown, and
// each show asks its store manager to load the store when no card is shown yet.
class ShopScreen final : public BaseScreen {
    ENGINE_COMPONENT("ShopScreen")

public:
    std::string Name() const override { return "ShopScreen"; }
    // The base initialisation, opacity 1, then the first store manager on the screen's object or
    // its active children, initialised. InvalidOperationException when there is none.
    void               Initialize() override;
    Engine::Task<void> Show(IViewData* data) override;
    Engine::Task<void> Hide() override;

    AbstractStoreItemsManager* StoreManager() const { return _storeManager.Get(); }

private:
    Engine::Ref<AbstractStoreItemsManager> _storeManager;
};

}  // namespace Lirra::UI::Template

/*
 * Connects the shop page to the store manager found on it. Initialize must come first, since it
 * finds and initialises the manager that Show then notifies. Show and Hide only switch touch input
 * and return completed tasks, so whoever awaits them never waits for the store to load.
 */
#include "ui_template/store/ShopScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "ui_template/store/AbstractStoreItemsManager.h"

#include <fmt/format.h>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(ShopScreen);

void ShopScreen::Initialize() {
    BaseScreen::Initialize();
    Group()->set_alpha(1);
    AbstractStoreItemsManager* const manager = GetComponentInChildren<AbstractStoreItemsManager>();
    // A page without a manager could never show an item, so the setup fails here, naming the
    // object, instead of leaving an empty shop.
    if (manager == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The shop screen on {0} has no store manager: put a StoreItemsManager on the screen's "
            "object or one of its active children.",
            gameObject()->name()));
    }
    _storeManager.Reset(manager);
    manager->Initialize();
}

Engine::Task<void> ShopScreen::Show(IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    if (AbstractStoreItemsManager* const manager = _storeManager.Get()) {
        // The load runs on its own and the manager decides whether there is anything to do, so
        // calling this on every show is fine.
        manager->OnShown().Forget();
    }
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> ShopScreen::Hide() {
    // The page stays visible beside the others; it only stops taking touches.
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Lirra::UI::Template

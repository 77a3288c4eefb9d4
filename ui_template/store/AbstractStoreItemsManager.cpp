#include "ui_template/store/AbstractStoreItemsManager.h"

#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "foundation/events_and_popups/popups/Popups.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/async/WhenAll.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/kit/systems/InventorySystem.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/popups/LoadingPopup.h"
#include "ui_template/ui/UISystem.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Lirra::UI::Template {

namespace {

using MetaKit::Tembu::UI::Popups::PopupCloseReason;

GeneralPopup::PopupData ResultData(bool success) {
    if (success) {
        return GeneralPopup::PopupData("Success", "Thank you for your purchase!", "Okay", "", true, "",
                                       GeneralPopup::GeneralPopupSize::Medium, true);
    }
    return GeneralPopup::PopupData(
        "Error", "Something went wrong trying to purchase this item, please try again later!", "Okay", "",
        true, "", GeneralPopup::GeneralPopupSize::Medium, true);
}

}  // namespace

void AbstractStoreItemsManager::Reflect(Engine::Fields& fields) {
    fields.Field("_storeContainer", _storeContainer);
    fields.Field("_loadingPopupTemplate", _loadingPopupTemplate);
    fields.Field("_generalPopupTemplate", _generalPopupTemplate);
}

void AbstractStoreItemsManager::Initialize() {
    const MetaKit::MetaKitCoordinator* const         coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::SystemsContainer> container =
        coordinator != nullptr ? coordinator->Container() : nullptr;
    if (container == nullptr) {
        throw Engine::InvalidOperationException("The store manager found no kit container: the shop runs "
                                                "once the kit's coordinator has made it.");
    }
    _logger = container->SharedLogger();
    const std::shared_ptr<UISystem> uiSystem = container->GetSystem<UISystem>();
    _uiSystem.Reset(uiSystem.get());
    _economySystem = container->GetSystem<MetaKit::EconomySystem>();
    _inventorySystem = container->GetSystem<MetaKit::InventorySystem>();
    _currentShownStoreItems.Clear();
    _storeLoadStarted = false;
    // A scene without the kit's store (the screens tested alone) keeps an empty shop and says why.
    const char* const missing = uiSystem == nullptr           ? "UISystem"
                                : _economySystem == nullptr   ? "EconomySystem"
                                : _inventorySystem == nullptr ? "InventorySystem"
                                                              : nullptr;
    if (missing != nullptr) {
        // A set-up fault of the scene rather than news of the kit: it goes to the engine's log.
        Engine::Debug::LogError(fmt::format(
            "The store manager on {0} found no {1} in the kit's container, so the shop stays empty: "
            "add the kit's {1} before the shop screen initialises.",
            gameObject()->name(), missing));
        _economySystem.reset();
        return;
    }
    // The subscription's own notification comes at once and builds nothing: the cards wait for
    // the first show, which loads the store behind the loading popup.
    _economyObserver = _economySystem->Subscribe(*this, LifetimeToken());
}

void AbstractStoreItemsManager::OnDestroy() {
    _economyObserver.Dispose();
}

void AbstractStoreItemsManager::OnNext(MetaKit::EconomySystem& /*economySystem*/) {
    if (!_storeLoadStarted) {
        return;
    }
    try {
        Engine::Task<void> rebuilt = GetStoreItems();
        if (rebuilt.IsCompleted()) {
            rebuilt.Result();  // rethrows what the rebuild ran into
        } else {
            rebuilt.Forget();
        }
    } catch (...) {
        _logger->Error("Something went wrong trying to display the store items, {0}",
                       Engine::Debug::Describe(std::current_exception()));
    }
}

Engine::Task<void> AbstractStoreItemsManager::OnShown() {
    if (!_currentShownStoreItems.IsEmpty() || _economySystem == nullptr) {
        co_return;
    }
    _storeLoadStarted = true;
    Engine::Ref<LoadingPopup> loading;
    UISystem* const           uiSystem = _uiSystem.Get();
    if (_loadingPopupTemplate.Get() != nullptr && uiSystem != nullptr) {
        auto* const copy =
            dynamic_cast<LoadingPopup*>(uiSystem->InstantiatePopup(_loadingPopupTemplate.Get()));
        copy->Initialize(true, LoadingContentDelayMs);
        loading.Reset(copy);
        co_await Engine::Owned(this, uiSystem->Popups()->OpenAsync(copy, true));
    }
    // The popup is closed whether the refresh worked or not, so a failed load never leaves the
    // shop covered; the failure still reaches the log through the caller.
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this, _economySystem->RefreshAsync());
    } catch (const Engine::TaskCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    UISystem* const system = _uiSystem.Get();
    if (loading.Get() != nullptr && system != nullptr) {
        co_await Engine::Owned(
            this, system->Popups()->CloseAsync(loading.Get(), true, PopupCloseReason::CompletedNormally));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Engine::Task<void> AbstractStoreItemsManager::BuyStoreItem(MetaKit::EconomyStoreItem item) {
    UISystem* const uiSystem = _uiSystem.Get();
    if (uiSystem == nullptr || _economySystem == nullptr) {
        throw Engine::InvalidOperationException(
            "The store manager has no UISystem or economy: Initialize it in a scene with the kit's store.");
    }
    Engine::Ref<LoadingPopup> loading;
    if (_loadingPopupTemplate.Get() != nullptr) {
        auto* const copy =
            dynamic_cast<LoadingPopup*>(uiSystem->InstantiatePopup(_loadingPopupTemplate.Get()));
        copy->Initialize(true);
        loading.Reset(copy);
        co_await Engine::Owned(this, uiSystem->Popups()->OpenAsync(copy, true));
    } else {
        _logger->Warning(
            "There is no loading popup template assigned to the store; the purchase shows none.");
    }

    // Both kinds of item are bought from the economy system: a real-money item is granted only
    // once the store's payment and the backend's redemption have gone through.
    const bool         isSoftCurrency = item.Cost.Sku.empty();
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this, _economySystem->PurchaseStoreItemAsync(item.Id));
    } catch (const Engine::TaskCanceledException&) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;  // the manager is going: nothing is left to show
        }
        failure = std::current_exception();  // the player backed out of the payment
    } catch (...) {
        failure = std::current_exception();
    }
    const bool isPurchaseSuccessful = failure == nullptr;
    if (!isPurchaseSuccessful) {
        _logger->Error("Something went wrong trying to purchase this store item: {0}, error: {1}", item.Id,
                       Engine::Debug::Describe(failure));
    }
    if (isSoftCurrency) {
        OnSoftCurrencyPurchaseResult(isPurchaseSuccessful, item);
    } else {
        OnHardCurrencyPurchaseResult(isPurchaseSuccessful, item);
    }

    if (loading.Get() != nullptr && _uiSystem.Get() != nullptr) {
        co_await Engine::Owned(
            this, _uiSystem->Popups()->CloseAsync(loading.Get(), true, PopupCloseReason::CompletedNormally));
    }
    co_await Engine::Owned(this, ShowResultAsync(isPurchaseSuccessful));

    std::vector<Engine::Task<void>> refreshes;
    refreshes.push_back(_economySystem->RefreshAsync());
    refreshes.push_back(_inventorySystem->RefreshAsync());
    // The economy's refresh notifies this manager, which rebuilds the cards.
    co_await Engine::Owned(this, Engine::WhenAll(std::move(refreshes)));
}

Engine::Task<void> AbstractStoreItemsManager::ShowResultAsync(bool success) {
    UISystem* const uiSystem = _uiSystem.Get();
    if (_generalPopupTemplate.Get() == nullptr || uiSystem == nullptr) {
        _logger->Warning("There is no general popup template assigned to the store; the result shows none.");
        co_return;
    }
    auto* const copy = dynamic_cast<GeneralPopup*>(uiSystem->InstantiatePopup(_generalPopupTemplate.Get()));
    const GeneralPopup::PopupData data = ResultData(success);
    copy->Initialize(&data);
    const Engine::Ref<GeneralPopup> popup(copy);
    co_await Engine::Owned(this, uiSystem->Popups()->OpenAsync(copy, true));
    // Each wait may outlive the popup or the system; both are looked up again after it.
    if (popup.Get() == nullptr || _uiSystem.Get() == nullptr) {
        co_return;
    }
    co_await Engine::Owned(this, _uiSystem->Popups()->InteractAsync(popup.Get()));
    // The popup destroys itself on close, as its data asks.
    if (popup.Get() != nullptr && _uiSystem.Get() != nullptr) {
        co_await Engine::Owned(
            this, _uiSystem->Popups()->CloseAsync(popup.Get(), true, PopupCloseReason::CompletedNormally));
    }
}

}  // namespace Lirra::UI::Template

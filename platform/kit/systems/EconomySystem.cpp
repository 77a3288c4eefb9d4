/*
 * Keeps the store catalogue, joins it with the app store's prices and runs purchases. RefreshAsync
 * reads the items over RPC, fills in their prices through the billing, swaps the new list in and
 * then redeems what the store still reports as pending. PurchaseStoreItemAsync accepts only items
 * of that list: a soft-currency item takes a single RPC, while a product is paid through the
 * billing first and its token is then redeemed with the backend.
 */
#include "platform/kit/systems/EconomySystem.h"

#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/IStoreBilling.h"
#include "platform/kit/systems/KitRpc.h"
#include "platform/kit/systems/StoreBilling.h"
#include "platform/kit/systems/StorePurchaseException.h"

#include <optional>

#include <fmt/format.h>

namespace MetaKit {
namespace {

struct StoreAnswer {
    std::vector<EconomyStoreItem> Items;

    void Reflect(JsonFields& json) { json("items", Items); }
};

// The fields set depend on the path: only the item id for a soft-currency purchase, both for a
// product just paid, and only the token for a pending payment.
struct PurchaseRequest {
    std::optional<std::string> ItemId;
    std::optional<std::string> PurchaseToken;

    void Reflect(JsonFields& json) {
        json("item_id", ItemId);
        json("purchase_token", PurchaseToken);
    }
};

struct PurchaseAnswer {
    MetaKit::Reward Reward;

    void Reflect(JsonFields& json) { json("reward", Reward); }
};

}  // namespace

EconomySystem::EconomySystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem,
                             StoreType store)
    : EconomySystem(std::move(logger), std::move(backendSystem), store, nullptr) {}

EconomySystem::EconomySystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem,
                             StoreType store, std::shared_ptr<IStoreBilling> billing)
    : ObservableSystem<EconomySystem>(logger), _logger(std::move(logger)), _backend(std::move(backendSystem)),
      _store(store), _billing(std::move(billing)) {
    if (!_logger || !_backend) {
        throw Engine::ArgumentNullException("The economy system needs a logger and the backend system.");
    }
}

Engine::Task<void> EconomySystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    RequireSignedIn(_backend, Name());
    co_await RefreshAsync();
    // Reached only when the whole refresh returns without throwing; otherwise a later call reads
    // the catalogue again.
    _isInitialized = true;
}

Engine::Task<void> EconomySystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    logger.Warning("{0}: the store catalogue is unknown; purchases will fail until it is refreshed.", Name());
    co_return;
}

Engine::Task<void> EconomySystem::ShutdownAsync() {
    co_return;
}

std::shared_ptr<IStoreBilling> EconomySystem::Billing() const {
    // Looked up on each call, so a billing registered after construction is still found. The
    // result can be null, and callers must check it. They hold the shared_ptr in a local, which
    // keeps the billing alive while they await it.
    return _billing ? _billing : StoreBilling::Find(_store);
}

const EconomyStoreItem* EconomySystem::FindStoreItem(const std::string& id) const {
    for (const EconomyStoreItem& item : _storeItems) {
        if (item.Id == id) {
            // Points into _storeItems, so it is valid only until a refresh replaces the list; do
            // not keep it across a co_await. If ids repeat, the first item wins.
            return &item;
        }
    }
    return nullptr;
}

Engine::Task<void> EconomySystem::RefreshAsync() {
    Engine::Task<std::string>     call = KitRpcAsync(_backend, Name(), Backend::KitRpc::StoreList, "{}");
    const std::string             answer = co_await call;
    // Prices are filled into this local list, so StoreItems() keeps showing the previous catalogue
    // until the new one is complete, and a failed read leaves it untouched.
    std::vector<EconomyStoreItem> items = Json::Parse<StoreAnswer>(answer).Items;

    std::vector<std::string> skus;
    for (const EconomyStoreItem& item : items) {
        if (!item.Cost.Sku.empty()) {
            skus.push_back(item.Cost.Sku);
        }
    }
    std::vector<StoreProductDetails>     products;
    const std::shared_ptr<IStoreBilling> billing = Billing();
    // Without a billing or without products the query is skipped, and products stays empty.
    if (billing && !skus.empty()) {
        // Unreadable prices do not fail the refresh: the products keep the placeholder text and
        // the catalogue is still published.
        try {
            Engine::Task<std::vector<StoreProductDetails>> query = billing->QueryProductsAsync(skus);
            products = co_await query;
        } catch (const std::exception& error) {
            _logger->Warning("{0}: the app store's prices could not be read: {1}", Name(), error.what());
        }
    }
    for (EconomyStoreItem& item : items) {
        if (item.Cost.Sku.empty()) {
            // A soft-currency price shows its amount; the card puts the currency's icon beside it.
            item.Cost.LocalizedProductPrice = item.Cost.Currencies.Count() > 0
                                                  ? std::to_string(item.Cost.Currencies.begin()->second)
                                                  : std::string();
            continue;
        }
        // Set before the search, so a product the store did not return keeps this text, with price
        // 0 and no currency code.
        item.Cost.LocalizedProductPrice = MissingPrice;
        for (const StoreProductDetails& product : products) {
            if (product.Sku == item.Cost.Sku) {
                item.Cost.LocalizedProductPrice = product.LocalizedPrice;
                // The store gives the price in millionths of the currency unit: 4990000 becomes
                // 4.99.
                item.Cost.LocalizedPrice = static_cast<double>(product.PriceMicros) / 1'000'000.0;
                item.Cost.IsoCurrencyCode = product.CurrencyCode;
                break;
            }
        }
    }
    // The list is swapped in before the observers are told, so they read the new items. The
    // notification also waits for the pending redemptions to be attempted.
    _storeItems = std::move(items);
    co_await RedeemPendingAsync();
    NotifyObservers();
}

Engine::Task<Reward> EconomySystem::RedeemAsync(std::string itemId, std::string purchaseToken) {
    PurchaseRequest request;
    // An empty id leaves the field unset. Pending payments come this way, since the store's record
    // supplies a token but no catalogue id.
    if (!itemId.empty()) {
        request.ItemId = std::move(itemId);
    }
    request.PurchaseToken = std::move(purchaseToken);
    Engine::Task<std::string> call =
        KitRpcAsync(_backend, Name(), Backend::KitRpc::StorePurchase, Json::Write(request));
    const std::string answer = co_await call;
    co_return Json::Parse<PurchaseAnswer>(answer).Reward;
}

// Payments the store took but the backend has not redeemed (the answer was lost, the device went
// offline) are redeemed now; a failure leaves them for the next refresh.
Engine::Task<void> EconomySystem::RedeemPendingAsync() {
    const std::shared_ptr<IStoreBilling> billing = Billing();
    if (!billing) {
        co_return;
    }
    std::vector<StorePurchase> pending;
    // If the query fails, the step ends without throwing, so RefreshAsync goes on to notify its
    // observers.
    try {
        Engine::Task<std::vector<StorePurchase>> query = billing->PendingPurchasesAsync(_backend->UserId());
        pending = co_await query;
    } catch (const std::exception& error) {
        _logger->Warning("{0}: pending purchases could not be read: {1}", Name(), error.what());
        co_return;
    }
    for (const StorePurchase& purchase : pending) {
        // Each purchase has its own try block, so one the backend refuses does not keep the
        // following ones from being redeemed.
        try {
            Engine::Task<Reward> redeem = RedeemAsync({}, purchase.PurchaseToken);
            co_await redeem;
            _logger->Info("{0}: redeemed the pending purchase {1} of {2}.", Name(), purchase.OrderId,
                          purchase.Sku);
        } catch (const BackendException& error) {
            if (error.Status() == BackendStatus::Conflict) {
                continue;  // redeemed before; the store has now been told
            }
            _logger->Warning("{0}: the pending purchase {1} could not be redeemed: {2}", Name(),
                             purchase.OrderId, error.what());
        }
    }
}

Engine::Task<Reward> EconomySystem::PurchaseStoreItemAsync(std::string id) {
    const EconomyStoreItem* item = FindStoreItem(id);
    if (item == nullptr) {
        throw Engine::ArgumentException(
            fmt::format("{}: the store item '{}' is not in the catalogue.", Name(), id));
    }
    // Checked ahead of both paths, so a missing sign-in stops the purchase before any payment is
    // begun.
    RequireSignedIn(_backend, Name());
    // Copied because item points into _storeItems, which a refresh may replace while the payment
    // is awaited. Past the first co_await only this copy and id are used.
    const std::string sku = item->Cost.Sku;
    Reward            reward;
    // Cleared up front, so a payment that throws does not leave the previous purchase's order id
    // behind.
    _lastTransactionId.clear();
    if (sku.empty()) {
        PurchaseRequest request;
        // The request names the item but carries no price; the amount shown in the catalogue plays
        // no part in it.
        request.ItemId = id;
        Engine::Task<std::string> call =
            KitRpcAsync(_backend, Name(), Backend::KitRpc::StorePurchase, Json::Write(request));
        const std::string answer = co_await call;
        reward = Json::Parse<PurchaseAnswer>(answer).Reward;
    } else {
        const std::shared_ptr<IStoreBilling> billing = Billing();
        if (!billing) {
            throw StorePurchaseException(fmt::format("The {} app store is not available.", ToString(_store)));
        }
        Engine::Task<StorePurchase> pay = billing->PurchaseAsync(sku, _backend->UserId());
        const StorePurchase         purchase = co_await pay;
        // Stored before the redemption, so the order id can still be read if the backend call
        // throws after the player has paid.
        _lastTransactionId = purchase.OrderId;
        Engine::Task<Reward> redeem = RedeemAsync(id, purchase.PurchaseToken);
        reward = co_await redeem;
    }
    // Reached only after the reward has been parsed; a purchase that throws on either path
    // notifies nobody.
    NotifyObservers();
    co_return reward;
}

}  // namespace MetaKit

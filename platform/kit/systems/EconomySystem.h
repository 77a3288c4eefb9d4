#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/ObservableSystem.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/Reward.h"
#include "platform/kit/systems/StoreType.h"

#include <memory>
#include <string>
#include <vector>

namespace MetaKit {

class BackendSystem;
class ILogger;
class IStoreBilling;

// The kit's economy store: the catalogue the backend sells, with prices from the app store, and its
// purchases. Observable: a subscriber is told at once and again after every refresh and purchase.
//
// A soft-currency item is bought from the backend, which takes the price from the player's
// currencies. A real-money item is paid through the app store first; the backend then redeems the
// store's purchase token, which grants the rewards exactly once. A purchase fails with the backend's
// error, with StorePurchaseException when the payment does not go through, and with
// Engine::OperationCanceledException when the player backs out; none of these grants anything. A
// payment whose redemption did not get through (offline) stays pending at the store and is redeemed
// by the next refresh.
class EconomySystem : public IGlobalSystem, public ObservableSystem<EconomySystem> {
public:
    static constexpr const char* MissingPrice = "???";

    // The billing of `store` is the one registered for it in StoreBilling, looked up when needed.
    EconomySystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem,
                  StoreType store);
    // Over a billing made elsewhere (a test's).
    EconomySystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem,
                  StoreType store, std::shared_ptr<IStoreBilling> billing);

    std::string Name() const override { return "EconomySystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Needs the backend system signed in; reads the catalogue.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    StoreType                            Store() const { return _store; }
    const std::vector<EconomyStoreItem>& StoreItems() const { return _storeItems; }
    // The item of `id` in the last catalogue read, or none.
    const EconomyStoreItem* FindStoreItem(const std::string& id) const;

    // Reads the catalogue and the app store's prices, then redeems purchases left pending.
    Engine::Task<void> RefreshAsync();
    // Buys the catalogue item `id` and yields what it paid; ArgumentException for an id the last
    // catalogue lacks.
    Engine::Task<Reward> PurchaseStoreItemAsync(std::string id);
    // The app store's order id of the purchase that last started paying; empty after a
    // soft-currency purchase.
    const std::string& LastTransactionId() const { return _lastTransactionId; }

private:
    std::shared_ptr<IStoreBilling> Billing() const;
    Engine::Task<Reward>           RedeemAsync(std::string itemId, std::string purchaseToken);
    Engine::Task<void>             RedeemPendingAsync();

    std::shared_ptr<ILogger>       _logger;
    std::shared_ptr<BackendSystem> _backend;
    StoreType                      _store;
    std::shared_ptr<IStoreBilling> _billing;  // none: the one registered for the store
    std::vector<EconomyStoreItem>  _storeItems;
    std::string                    _lastTransactionId;
    bool                           _isInitialized = false;
};

}  // namespace MetaKit

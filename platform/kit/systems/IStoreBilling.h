#pragma once

#include "platform/engine/async/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MetaKit {

// A product as the app store shows it.
struct StoreProductDetails {
    std::string Sku;
    std::string LocalizedPrice;
    int64_t     PriceMicros = 0;
    std::string CurrencyCode;
};

// A paid purchase as the store hands it to the device: the game server redeems it by its token.
struct StorePurchase {
    std::string OrderId;
    std::string PurchaseToken;
    std::string Sku;
    std::string AccountId;
    int64_t     PurchaseTimeMs = 0;
};

// The device's side of the app store's billing, which the economy system pays real-money items
// through. Every call completes on the main loop, never inside the call.
class IStoreBilling {
public:
    virtual ~IStoreBilling() = default;

    // The details of the products the store sells among `skus`; unknown ones are left out.
    virtual Engine::Task<std::vector<StoreProductDetails>>
    QueryProductsAsync(std::vector<std::string> skus) = 0;
    // Lets the player pay for `sku` as `accountId` (the game account the purchase is for). Fails
    // with StorePurchaseException when the payment does not go through and with
    // Engine::OperationCanceledException when the player backs out.
    virtual Engine::Task<StorePurchase> PurchaseAsync(std::string sku, std::string accountId) = 0;
    // Paid purchases of `accountId` the game server has not redeemed yet, oldest first.
    virtual Engine::Task<std::vector<StorePurchase>> PendingPurchasesAsync(std::string accountId) = 0;
};

}  // namespace MetaKit

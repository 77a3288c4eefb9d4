/*
 * Answers product queries, purchases and pending-purchase lookups from the in-process store
 * service, turning its receipts and products into the billing interface's own types. Each
 * coroutine takes a shared pointer to the client, yields once, checks availability and then asks
 * the service, so a change made before the task resumes still counts.
 */
#include "platform/kit/systems/StoreBillingClient.h"

#include "platform/backend/ServerError.h"
#include "platform/backend/services/store/StoreBillingService.h"
#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/systems/StorePurchaseException.h"

#include <fmt/format.h>

namespace MetaKit {
namespace {

StorePurchase ToPurchase(const Backend::StoreReceipt& receipt) {
    return StorePurchase{receipt.OrderId, receipt.PurchaseToken, receipt.Sku, receipt.AccountId,
                         receipt.PurchaseTimeMs};
}

}  // namespace

StoreBillingClient::StoreBillingClient(std::shared_ptr<Backend::StoreBillingService> store)
    : _store(std::move(store)) {
    if (!_store) {
        throw Engine::ArgumentNullException("The store billing client needs the store it reaches.");
    }
}

void StoreBillingClient::ThrowIfUnavailable() const {
    if (_unavailable) {
        throw StorePurchaseException("The app store is not available.");
    }
}

Engine::Task<std::vector<StoreProductDetails>>
StoreBillingClient::QueryProductsAsync(std::vector<std::string> skus) {
    // The coroutine frame holds this pointer across the yield, when the caller may already have
    // let go of the client. The client must be owned by a shared_ptr, or shared_from_this throws.
    const std::shared_ptr<StoreBillingClient> self = shared_from_this();
    co_await Engine::Yield();
    self->ThrowIfUnavailable();
    std::vector<StoreProductDetails> details;
    for (const std::string& sku : skus) {
        // An unknown sku is left out, so asking for three with one unknown returns two: match
        // results by sku, not by position.
        if (const std::optional<Backend::StoreProduct> product = self->_store->FindProduct(sku)) {
            details.push_back(StoreProductDetails{product->Sku, product->LocalizedPrice, product->PriceMicros,
                                                  product->CurrencyCode});
        }
    }
    co_return details;
}

Engine::Task<StorePurchase> StoreBillingClient::PurchaseAsync(std::string sku, std::string accountId) {
    const std::shared_ptr<StoreBillingClient> self = shared_from_this();
    co_await Engine::Yield();
    self->ThrowIfUnavailable();
    // The outcome is reset before it is acted on, so a decline or cancel is used up even though it
    // throws. An unavailable store throws earlier and leaves the chosen outcome waiting.
    const Outcome outcome = std::exchange(self->_nextOutcome, Outcome::Pay);
    if (outcome == Outcome::Cancel) {
        throw Engine::OperationCanceledException("The player cancelled the purchase.");
    }
    if (outcome == Outcome::Decline) {
        throw StorePurchaseException("The payment was declined.");
    }
    if (!self->_store->FindProduct(sku)) {
        throw StorePurchaseException(fmt::format("The app store does not sell the product '{}'.", sku));
    }
    const Backend::StoreReceipt receipt = self->_store->Purchase(sku, accountId);
    // Counted after the service returns, so a purchase that throws adds nothing.
    ++self->_payments;
    co_return ToPurchase(receipt);
}

Engine::Task<std::vector<StorePurchase>> StoreBillingClient::PendingPurchasesAsync(std::string accountId) {
    const std::shared_ptr<StoreBillingClient> self = shared_from_this();
    co_await Engine::Yield();
    self->ThrowIfUnavailable();
    std::vector<StorePurchase> purchases;
    for (const Backend::StoreReceipt& receipt : self->_store->Unacknowledged(accountId)) {
        purchases.push_back(ToPurchase(receipt));
    }
    co_return purchases;
}

}  // namespace MetaKit

#pragma once

#include "platform/kit/systems/IStoreBilling.h"

#include <memory>

namespace Backend {
class StoreBillingService;
}

namespace MetaKit {

// The device's billing over the app-store stand-in in the same process (Backend::
// StoreBillingService). Each call answers in the next scheduler pass. For tests and the headless
// runner it can refuse payments: the next purchase declined or cancelled by the player, or the
// whole store unavailable. Held by std::shared_ptr (its calls keep it alive while they run).
class StoreBillingClient final : public IStoreBilling,
                                 public std::enable_shared_from_this<StoreBillingClient> {
public:
    enum class Outcome { Pay, Decline, Cancel };

    explicit StoreBillingClient(std::shared_ptr<Backend::StoreBillingService> store);

    Engine::Task<std::vector<StoreProductDetails>> QueryProductsAsync(std::vector<std::string> skus) override;
    Engine::Task<StorePurchase>              PurchaseAsync(std::string sku, std::string accountId) override;
    Engine::Task<std::vector<StorePurchase>> PendingPurchasesAsync(std::string accountId) override;

    // The outcome of the next purchase only; the ones after it pay again.
    void SetNextPurchaseOutcome(Outcome outcome) { _nextOutcome = outcome; }
    // While unavailable every call fails with StorePurchaseException.
    void SetUnavailable(bool unavailable) { _unavailable = unavailable; }
    // Payments taken so far.
    int PaymentCount() const { return _payments; }

private:
    void ThrowIfUnavailable() const;

    std::shared_ptr<Backend::StoreBillingService> _store;
    Outcome                                       _nextOutcome = Outcome::Pay;
    bool                                          _unavailable = false;
    int                                           _payments = 0;
};

}  // namespace MetaKit

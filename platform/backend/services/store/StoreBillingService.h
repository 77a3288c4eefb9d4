#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Backend {

class Database;

// A product the store sells: its id (the SKU) and the price it shows the player.
struct StoreProduct {
    std::string Sku;
    std::string LocalizedPrice;  // "$0.99"
    int64_t     PriceMicros = 0;
    std::string CurrencyCode;
};

// What the store hands the device after a payment and what a game server checks with it.
struct StoreReceipt {
    std::string OrderId;
    std::string PurchaseToken;  // the credential: random, known only to the store and the buyer
    std::string Sku;
    std::string AccountId;  // the game's account id the purchase was made for
    int64_t     PurchaseTimeMs = 0;
};

// The app store's own side of real-money purchases, in place of the store the game is published in:
// the products it sells with their prices, the orders its users pay for, and the check a game server
// makes on a purchase token before it grants anything. A client cannot make a receipt up: the game
// server asks the store about the token, and only tokens the store issued for a paid order pass.
// An order stays unacknowledged until the game server has granted it, so a purchase whose grant
// did not get through (the device went offline) is found again and delivered later.
//
// Orders are kept in the database it is given (the store's own; the embedded setup uses a file of
// its own in the data directory so the orders survive runs).
class StoreBillingService {
public:
    static constexpr const char* ProductsFile = "store_products.json";

    explicit StoreBillingService(Database& database);

    // Replaces the catalogue with {"products": {"<sku>": {"price": "$0.99", "price_micros":
    // 990000, "currency": "USD"}}}; ContentException names `source` for a malformed document.
    void LoadProducts(std::string_view jsonText, std::string_view source = ProductsFile);
    // Reads "<folder>/store_products.json" when it exists.
    void LoadProductsFrom(const std::string& folder);

    const std::vector<StoreProduct>& Products() const { return _products; }
    std::optional<StoreProduct>      FindProduct(std::string_view sku) const;

    // The player paid for `sku` as `accountId`: a new order and its receipt. NotFound for a product
    // the store does not sell.
    StoreReceipt Purchase(const std::string& sku, const std::string& accountId);
    // The order of a token the store issued; none for any other text.
    std::optional<StoreReceipt> Verify(const std::string& purchaseToken) const;
    // The game server granted the order; it is no longer delivered again.
    void Acknowledge(const std::string& purchaseToken);
    bool IsAcknowledged(const std::string& purchaseToken) const;
    // Paid orders of the account the game has not acknowledged yet, oldest first.
    std::vector<StoreReceipt> Unacknowledged(const std::string& accountId) const;

private:
    Database&                 _database;
    std::vector<StoreProduct> _products;
};

}  // namespace Backend

#include "platform/backend/services/store/StoreBillingService.h"

#include "platform/backend/Database.h"
#include "platform/backend/SecureRandom.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/detail/JsonFields.h"
#include "platform/engine/WallClock.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {
namespace {

StoreReceipt ReadReceipt(SQLite::Statement& query) {
    return StoreReceipt{query.getColumn(0).getString(), query.getColumn(1).getString(),
                        query.getColumn(2).getString(), query.getColumn(3).getString(),
                        query.getColumn(4).getInt64()};
}

constexpr const char* ReceiptColumns = "order_id, purchase_token, sku, account_id, purchase_time";

}  // namespace

StoreBillingService::StoreBillingService(Database& database) : _database(database) {
    _database.Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS store_orders (
    order_id       TEXT PRIMARY KEY NOT NULL,
    purchase_token TEXT NOT NULL UNIQUE,
    sku            TEXT NOT NULL,
    account_id     TEXT NOT NULL,
    purchase_time  INTEGER NOT NULL,
    acknowledged   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS store_orders_by_account ON store_orders (account_id);
)sql");
}

void StoreBillingService::LoadProducts(std::string_view jsonText, std::string_view source) {
    const detail::JsonReader  reader(detail::Blame::Content, std::string(source));
    const detail::Json        document = reader.ParseObject(jsonText);
    std::vector<StoreProduct> products;
    for (const auto& [sku, entry] : reader.OptionalObject(document, "products").items()) {
        const detail::JsonReader at = reader.At(fmt::format("product '{}'", sku));
        if (!entry.is_object()) {
            at.Fail("needs an object");
        }
        StoreProduct product;
        product.Sku = sku;
        product.LocalizedPrice = at.String(entry, "price");
        product.PriceMicros = at.IntegerOr(entry, "price_micros", 0);
        product.CurrencyCode = at.OptionalString(entry, "currency");
        products.push_back(std::move(product));
    }
    _products = std::move(products);
}

void StoreBillingService::LoadProductsFrom(const std::string& folder) {
    const std::filesystem::path path = std::filesystem::path(folder) / ProductsFile;
    if (!std::filesystem::exists(path)) {
        return;
    }
    std::ifstream      file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    LoadProducts(text.str(), path.string());
}

std::optional<StoreProduct> StoreBillingService::FindProduct(std::string_view sku) const {
    const auto found = std::find_if(_products.begin(), _products.end(),
                                    [sku](const StoreProduct& product) { return product.Sku == sku; });
    return found == _products.end() ? std::nullopt : std::optional<StoreProduct>(*found);
}

StoreReceipt StoreBillingService::Purchase(const std::string& sku, const std::string& accountId) {
    if (!FindProduct(sku)) {
        throw ServerError(Status::NotFound, fmt::format("The store does not sell the product '{}'.", sku));
    }
    StoreReceipt      receipt{"ORD-" + SecureRandom::Hex(8), SecureRandom::Hex(24), sku, accountId,
                         Engine::WallClock::UtcNowMs()};
    SQLite::Statement insert(
        _database.Connection(),
        "INSERT INTO store_orders (order_id, purchase_token, sku, account_id, purchase_time, "
        "acknowledged) VALUES (?, ?, ?, ?, ?, 0)");
    insert.bind(1, receipt.OrderId);
    insert.bind(2, receipt.PurchaseToken);
    insert.bind(3, receipt.Sku);
    insert.bind(4, receipt.AccountId);
    insert.bind(5, receipt.PurchaseTimeMs);
    insert.exec();
    return receipt;
}

std::optional<StoreReceipt> StoreBillingService::Verify(const std::string& purchaseToken) const {
    SQLite::Statement query(
        _database.Connection(),
        fmt::format("SELECT {} FROM store_orders WHERE purchase_token = ?", ReceiptColumns));
    query.bind(1, purchaseToken);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return ReadReceipt(query);
}

void StoreBillingService::Acknowledge(const std::string& purchaseToken) {
    SQLite::Statement update(_database.Connection(),
                             "UPDATE store_orders SET acknowledged = 1 WHERE purchase_token = ?");
    update.bind(1, purchaseToken);
    update.exec();
}

bool StoreBillingService::IsAcknowledged(const std::string& purchaseToken) const {
    SQLite::Statement query(_database.Connection(),
                            "SELECT acknowledged FROM store_orders WHERE purchase_token = ?");
    query.bind(1, purchaseToken);
    return query.executeStep() && query.getColumn(0).getInt() != 0;
}

std::vector<StoreReceipt> StoreBillingService::Unacknowledged(const std::string& accountId) const {
    std::vector<StoreReceipt> receipts;
    SQLite::Statement         query(
                _database.Connection(),
                fmt::format("SELECT {} FROM store_orders WHERE account_id = ? AND acknowledged = 0 "
                                    "ORDER BY purchase_time, order_id",
                            ReceiptColumns));
    query.bind(1, accountId);
    while (query.executeStep()) {
        receipts.push_back(ReadReceipt(query));
    }
    return receipts;
}

}  // namespace Backend

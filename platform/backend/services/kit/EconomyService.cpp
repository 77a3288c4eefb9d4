/*
 * Sells catalogue items for a player's currencies and turns app store purchases into the same kind
 * of reward. Both paths look the item up in the seed data and refuse what does not fit, then write
 * inside one AtomicScope whose commit comes last, so a throw on the way keeps neither payment nor
 * receipt. The currency path pairs the price with the reward; the money path pairs it with a row
 * in kit_store_receipts, which stops the token from granting again.
 */
#include "platform/backend/services/kit/EconomyService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/RewardGranter.h"
#include "platform/backend/services/store/StoreBillingService.h"
#include "platform/engine/WallClock.h"

#include <map>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {

EconomyService::EconomyService(Database& database, const KitSeed& seed, RewardGranter& rewards,
                               ICurrencyStore& currencies, std::shared_ptr<StoreBillingService> store)
    : _database(database), _seed(seed), _rewards(rewards), _currencies(currencies), _store(std::move(store)) {
    // With the token as primary key the table itself holds the once-only rule: a second insert of
    // the same token fails even when the lookup in Redeem found nothing.
    _database.Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS kit_store_receipts (
    purchase_token TEXT PRIMARY KEY NOT NULL,
    order_id       TEXT NOT NULL,
    user_id        TEXT NOT NULL,
    item_id        TEXT NOT NULL,
    sku            TEXT NOT NULL,
    redeem_time    INTEGER NOT NULL
);
)sql");
}

const std::vector<StoreItemDefinition>& EconomyService::Items() const {
    return _seed.StoreItems();
}

GrantedReward EconomyService::Purchase(const std::string& userId, const std::string& itemId) {
    const StoreItemDefinition* item = _seed.FindStoreItem(itemId);
    if (item == nullptr) {
        throw ServerError(Status::NotFound, fmt::format("Store item '{}' not found.", itemId));
    }
    if (!item->Cost.Sku.empty()) {
        throw ServerError(
            Status::Forbidden,
            fmt::format("Store item '{}' is sold for money; it is granted through its store purchase.",
                        itemId));
    }
    std::map<std::string, int64_t> price;
    for (const auto& [currency, amount] : item->Cost.Currencies) {
        // Apply adds its changes, so a price goes in as a negative number. Subtracting also sums a
        // currency that is listed twice: 30 and 20 become -50.
        price[currency] -= amount;
    }
    AtomicScope scope(_database);
    _currencies.Apply(userId, price);
    GrantedReward granted = _rewards.Grant(userId, item->Reward, itemId);
    scope.Commit();
    return granted;
}

GrantedReward EconomyService::Redeem(const std::string& userId, const std::string& itemId,
                                     const std::string& purchaseToken) {
    if (!_store) {
        throw ServerError(Status::InternalError, "No app store is connected to check purchases with.");
    }
    const std::optional<StoreReceipt> receipt = _store->Verify(purchaseToken);
    if (!receipt) {
        throw ServerError(Status::Forbidden, "The app store does not know this purchase.");
    }
    // Checked ahead of the receipt lookup, so another account's token is Forbidden whether or not
    // it was redeemed before.
    if (receipt->AccountId != userId) {
        throw ServerError(Status::Forbidden, "This purchase was made for another account.");
    }
    const StoreItemDefinition* item =
        itemId.empty() ? _seed.FindStoreItemBySku(receipt->Sku) : _seed.FindStoreItem(itemId);
    if (item == nullptr) {
        throw ServerError(Status::NotFound, itemId.empty()
                                                ? fmt::format("No store item is sold as '{}'.", receipt->Sku)
                                                : fmt::format("Store item '{}' not found.", itemId));
    }
    // Matters when the caller names the item: without it, a purchase of a cheap product could be
    // redeemed for a dearer item.
    if (item->Cost.Sku != receipt->Sku) {
        throw ServerError(Status::BadRequest,
                          fmt::format("This purchase is of '{}'; store item '{}' is not sold as that.",
                                      receipt->Sku, item->Id));
    }
    SQLite::Statement seen(_database.Connection(),
                           "SELECT 1 FROM kit_store_receipts WHERE purchase_token = ?");
    seen.bind(1, purchaseToken);
    if (seen.executeStep()) {
        // Granted before; the store may not have heard, so it is told again.
        _store->Acknowledge(purchaseToken);
        throw ServerError(Status::Conflict, "This purchase has already been redeemed.");
    }
    AtomicScope       scope(_database);
    SQLite::Statement insert(
        _database.Connection(),
        "INSERT INTO kit_store_receipts (purchase_token, order_id, user_id, item_id, sku, redeem_time) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, purchaseToken);
    insert.bind(2, receipt->OrderId);
    insert.bind(3, userId);
    insert.bind(4, item->Id);
    insert.bind(5, receipt->Sku);
    insert.bind(6, Engine::WallClock::UtcNowSeconds());
    insert.exec();
    // The id comes from the item found, because `itemId` may be empty here.
    GrantedReward granted = _rewards.Grant(userId, item->Reward, item->Id);
    scope.Commit();
    // Acknowledged only after the commit: the other way round, a failed commit would leave the
    // store told of a delivery that never happened. If this call fails, a repeated Redeem ends in
    // the Conflict branch, which acknowledges again.
    _store->Acknowledge(purchaseToken);
    return granted;
}

// Blanks the user instead of deleting the row, since Redeem finds receipts by token alone.
void EconomyService::ForgetUser(const std::string& userId) {
    SQLite::Statement update(_database.Connection(),
                             "UPDATE kit_store_receipts SET user_id = '' WHERE user_id = ?");
    update.bind(1, userId);
    update.exec();
}

}  // namespace Backend

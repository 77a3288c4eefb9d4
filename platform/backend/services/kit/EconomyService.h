#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <memory>
#include <string>
#include <vector>

namespace Backend {

class Database;
class ICurrencyStore;
class KitSeed;
class RewardGranter;
class StoreBillingService;

// The kit's store: the catalogue of the seed data and its purchases. An item with a soft-currency
// cost is bought with the player's currencies. An item sold for money (its cost names a product of
// the app store) is granted only against a purchase token that the store confirms it issued for that
// product and this player, and each token grants once: a second redemption, by anyone, is a
// Conflict and grants nothing. Every purchase is one atomic change, so a refused or failing one
// takes nothing and grants nothing.
class EconomyService {
public:
    EconomyService(Database& database, const KitSeed& seed, RewardGranter& rewards,
                   ICurrencyStore& currencies, std::shared_ptr<StoreBillingService> store);

    const std::vector<StoreItemDefinition>& Items() const;

    // NotFound for an unknown item, Forbidden for one sold for money, BadRequest when the player
    // cannot pay.
    GrantedReward Purchase(const std::string& userId, const std::string& itemId);
    // Redeems the store purchase `purchaseToken` for `itemId` (or, when that is empty, for the first
    // item sold under the purchase's product). Forbidden for a token the store does not know or that
    // belongs to another player, BadRequest for a product the item is not sold under, Conflict for a
    // token redeemed before.
    GrantedReward Redeem(const std::string& userId, const std::string& itemId,
                         const std::string& purchaseToken);

    // Account deletion keeps which tokens were redeemed (so none grants again) but not by whom.
    void ForgetUser(const std::string& userId);

private:
    Database&                            _database;
    const KitSeed&                       _seed;
    RewardGranter&                       _rewards;
    ICurrencyStore&                      _currencies;
    std::shared_ptr<StoreBillingService> _store;
};

}  // namespace Backend

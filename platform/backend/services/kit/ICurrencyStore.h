#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Backend {

// Where the kit's server side keeps a player's currencies ("gem", "player_coin", "cash_map01",
// ...): store prices are taken from it and rewards paid into it. The embedded backend keeps them in
// the account's wallet (WalletCurrencyStore); a server whose currencies live elsewhere hands the
// kit its own store instead.
class ICurrencyStore {
public:
    virtual ~ICurrencyStore() = default;
    // 0 for a currency the player never held.
    virtual int64_t Balance(const std::string& userId, const std::string& currency) const = 0;
    // Adds every change at once; a change that would take a currency below zero refuses the whole
    // call with a BadRequest ServerError and changes nothing.
    virtual void Apply(const std::string& userId, const std::map<std::string, int64_t>& changes) = 0;
};

}  // namespace Backend

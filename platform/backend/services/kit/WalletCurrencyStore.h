#pragma once

#include "platform/backend/services/kit/ICurrencyStore.h"

namespace Backend {

class AccountService;

// The player's currencies as the account's wallet holds them, which is what the account read shows
// the game (the account chooser reads "gem" and "player_coin" there).
class WalletCurrencyStore final : public ICurrencyStore {
public:
    explicit WalletCurrencyStore(AccountService& accounts) : _accounts(accounts) {}

    int64_t Balance(const std::string& userId, const std::string& currency) const override;
    void    Apply(const std::string& userId, const std::map<std::string, int64_t>& changes) override;

private:
    AccountService& _accounts;
};

}  // namespace Backend

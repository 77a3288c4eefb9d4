/*
 * Reads balances out of the account's wallet JSON and passes changes on to the account service.
 */
#include "platform/backend/services/kit/WalletCurrencyStore.h"

#include "platform/backend/AccountService.h"
#include "platform/backend/ServerError.h"

#include <nlohmann/json.hpp>

namespace Backend {

int64_t WalletCurrencyStore::Balance(const std::string& userId, const std::string& currency) const {
    const std::optional<UserRecord> user = _accounts.FindUser(userId);
    if (!user) {
        throw ServerError(Status::NotFound, "User account not found.");
    }
    // With exceptions turned off, unreadable text gives a discarded value, which is not an object
    // and so counts as a balance of 0.
    const nlohmann::json wallet = nlohmann::json::parse(user->Wallet, nullptr, false);
    if (!wallet.is_object()) {
        return 0;
    }
    const auto found = wallet.find(currency);
    // A missing currency, a fraction such as 2.5 or a quoted "5" counts as 0.
    return found != wallet.end() && found->is_number_integer() ? found->get<int64_t>() : 0;
}

void WalletCurrencyStore::Apply(const std::string& userId, const std::map<std::string, int64_t>& changes) {
    if (!changes.empty()) {
        _accounts.UpdateWallet(userId, changes);
    }
}

}  // namespace Backend

/*
 * Answers for currencies out of the ledger's store: Balance reads one, and Apply reads, checks and
 * rewrites each changed one inside a single transaction on the ledger's database.
 */
#include "platform/backend/ledger/LedgerCurrencyStore.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/ledger/LedgerStore.h"

#include <fmt/format.h>

namespace Backend {

int64_t LedgerCurrencyStore::Balance(const std::string& userId, const std::string& currency) const {
    return _ledger->Store().Balance(userId, currency);
}

// The map runs in order of currency name, so the first refused one by name is reported. Throwing
// before Commit also undoes the balances already set in this call.
void LedgerCurrencyStore::Apply(const std::string& userId, const std::map<std::string, int64_t>& changes) {
    AtomicScope  transaction(_ledger->Database());
    LedgerStore& store = _ledger->Store();
    for (const auto& [currency, change] : changes) {
        if (!_ledger->Seed().HasResource(currency)) {
            throw ServerError(Status::BadRequest,
                              fmt::format("The currency [{}] is not a resource of the ledger.", currency));
        }
        const int64_t balance = store.Balance(userId, currency);
        int64_t       next = 0;
        // Overflow is tested first, because a wrapped sum would make the sign test below
        // meaningless.
        if (__builtin_add_overflow(balance, change, &next)) {
            throw ServerError(Status::BadRequest, fmt::format("The balance of {} would overflow.", currency));
        }
        // A balance of 50 with a change of -50 ends at 0 and passes; -80 would give -30 and is
        // refused.
        if (next < 0) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("Not enough {}: the balance is {}, the change {}.", currency, balance, change));
        }
        store.SetBalance(userId, currency, next);
    }
    transaction.Commit();
}

}  // namespace Backend

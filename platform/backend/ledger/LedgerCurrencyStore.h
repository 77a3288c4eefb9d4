#pragma once

#include "platform/backend/services/kit/ICurrencyStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Backend {

class LedgerServer;

// The kit's currencies kept as the ledger's resource balances: a currency is a resource of the
// ledger configuration. A change in a currency the configuration lacks, or one that would take a
// balance below zero, refuses the whole call with BadRequest and changes nothing.
class LedgerCurrencyStore final : public ICurrencyStore {
public:
    explicit LedgerCurrencyStore(std::shared_ptr<LedgerServer> ledger) : _ledger(std::move(ledger)) {}

    int64_t Balance(const std::string& userId, const std::string& currency) const override;
    void    Apply(const std::string& userId, const std::map<std::string, int64_t>& changes) override;

private:
    std::shared_ptr<LedgerServer> _ledger;
};

}  // namespace Backend

#pragma once

#include "platform/backend/ledger/LedgerSeed.h"

#include <memory>
#include <string>

namespace Backend {

class BackendServer;
class Database;
class ICurrencyStore;
class LedgerStore;

// The server side of the game's ledger, installed into an embedded backend: it keeps each player's
// ledger state (balances and entities) in the server's database and answers the ledger's three
// remote procedures over the seed configuration:
//   "rpc_pavro_get_config"  the configuration;
//   "rpc_pavro_get_state"   the player's complete state;
//   "rpc_pavro_basic_sync"  applies a batch of deltas at once and answers the complete state that
//                           includes it.
// A batch is applied all or nothing, in the order removals, creations, level sets, resources. It is
// refused with BadRequest, changing nothing, when it names a resource or an entity type the
// configuration lacks, sets or creates a level outside its type's range, carries a number outside
// the 64-bit signed range, would take a balance below zero, or has no "sync_id". Removing or
// setting the level of an entity the player does not have, and creating one he already has, are
// skipped. A batch whose "sync_id" was applied for the player before (every applied id is
// remembered) is not applied again: the answer is the current state.
//
// The installation registers the procedures and an account-deletion cleanup; the server's registry
// keeps it alive as long as the server lives.
class LedgerServer : public std::enable_shared_from_this<LedgerServer> {
public:
    // Reads "config.json" of `folder` (content/backend/ledger) and installs the ledger.
    static std::shared_ptr<LedgerServer> InstallFrom(BackendServer& server, const std::string& folder);
    static std::shared_ptr<LedgerServer> Install(BackendServer& server, LedgerSeed seed);

    ~LedgerServer();
    LedgerServer(const LedgerServer&) = delete;
    LedgerServer& operator=(const LedgerServer&) = delete;

    const LedgerSeed&  Seed() const { return _seed; }
    LedgerStore&       Store() { return *_store; }
    Backend::Database& Database();
    // The players' ledger balances as the kit's server side spends and pays currencies (pass it as
    // KitServerOptions::Currencies), so store prices and rewards land in the ledger itself.
    std::shared_ptr<ICurrencyStore> Currencies();

    // The procedures' answers; ServerError with BadRequest for a refused request.
    std::string GetConfig() const;
    std::string GetState(const std::string& userId) const;
    std::string BasicSync(const std::string& userId, const std::string& payload);

private:
    LedgerServer(BackendServer& server, LedgerSeed seed);
    void Register(BackendServer& server);

    BackendServer&               _server;
    LedgerSeed                   _seed;
    std::unique_ptr<LedgerStore> _store;
};

}  // namespace Backend

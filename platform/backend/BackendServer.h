#pragma once

#include "platform/backend/Database.h"
#include "platform/backend/ITransport.h"
#include "platform/backend/RpcRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Backend {

class AccountService;
class FriendService;
class LeaderboardService;
class SessionService;
class StorageService;

struct ServerOptions {
    std::string DatabasePath = Database::InMemory;  // see BackendServer::DatabaseFileIn
    std::string ServerKey = "defaultkey";           // what sign-in calls must present
    int64_t     SessionLifetimeSeconds = 7 * 24 * 3600;
    int64_t     RefreshLifetimeSeconds = 30 * 24 * 3600;
};

// Turns a store-games server code into the store-games player id it stands for; none refuses the
// code. A device would ask the store-games service; see DefaultStoreGamesCodeResolver.
using StoreGamesCodeResolver = std::function<std::optional<std::string>(const std::string& code)>;

// What a game-centre sign-in presents: the service signed the player id, the bundle, the time and
// a salt with the key published at PublicKeyUrl.
struct GameCenterIdentity {
    std::string BundleId;
    std::string PlayerId;
    std::string PublicKeyUrl;
    std::string Salt;
    std::string Signature;
    int64_t     TimestampSeconds = 0;
};
// True when the identity's signature is the game-centre service's. A server without one refuses
// every game-centre sign-in, link and unlink: the server key ships with the game, so the request's
// word alone would let anyone take over a linked player.
using GameCenterVerifier = std::function<bool(const GameCenterIdentity& identity)>;

// The embedded game backend: one SQLite database and the services over it, answering the
// operations of Backend::Operations. Calls reach it through a transport (InProcessTransport),
// which hands each request to Handle on the main loop. Handle checks the caller first: the
// server key for a sign-in, a live session's auth token for everything else, so a call with an
// unknown or expired token is refused as Unauthorized before anything is read or written.
//
// The server's own code (remote procedures, the kit's server-side services, seed loading) uses
// the services directly, as the server's authority, with no session and no permission checks.
class BackendServer {
public:
    explicit BackendServer(ServerOptions options = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // The database file of a data directory: "<dataDirectory>/backend.sqlite".
    static std::string DatabaseFileIn(const std::string& dataDirectory);
    // The resolver a new server uses: a code "<player id>" or "<player id>:<anything>" (the
    // store-games stand-in hands out a fresh suffix with every code) stands for that player id;
    // an empty code or one with an empty player id is refused.
    static std::optional<std::string> DefaultStoreGamesCodeResolver(const std::string& code);

    // Answers one request. Never throws: every failure is an answer with its status.
    TransportResponse Handle(const TransportRequest& request);

    void RegisterRpc(std::string id, RpcHandler handler) {
        _rpcs.Register(std::move(id), std::move(handler));
    }
    RpcRegistry& Rpcs() { return _rpcs; }
    void         SetStoreGamesCodeResolver(StoreGamesCodeResolver resolver);
    void         SetGameCenterVerifier(GameCenterVerifier verifier);

    // Removes the account and everything it owns, at once: sessions, devices, storage objects,
    // friendships, leaderboard records, and what the cleanups registered below remove.
    void DeleteAccount(const std::string& userId);
    // Runs inside every account deletion (in the same atomic change), for services that keep
    // data of their own per user.
    void OnAccountDeleted(std::function<void(const std::string& userId)> cleanup);

    // Reads every seed file the server itself knows in `folder` (content/backend): for now
    // "leaderboards.json". Missing files are skipped; a malformed one throws ContentException.
    void LoadSeedData(const std::string& folder);

    const ServerOptions& Options() const { return _options; }
    Backend::Database&   Database() { return *_database; }
    AccountService&      Accounts() { return *_accounts; }
    SessionService&      Sessions() { return *_sessions; }
    StorageService&      Storage() { return *_storage; }
    FriendService&       Friends() { return *_friends; }
    LeaderboardService&  Leaderboards() { return *_leaderboards; }

private:
    class Dispatcher;

    std::string ResolveStoreGamesCode(const std::string& code) const;
    // The verified player id; Unauthorized unless the verifier accepts the identity.
    std::string VerifyGameCenter(const GameCenterIdentity& identity) const;

    ServerOptions                                        _options;
    std::unique_ptr<Backend::Database>                   _database;
    std::unique_ptr<AccountService>                      _accounts;
    std::unique_ptr<SessionService>                      _sessions;
    std::unique_ptr<StorageService>                      _storage;
    std::unique_ptr<FriendService>                       _friends;
    std::unique_ptr<LeaderboardService>                  _leaderboards;
    RpcRegistry                                          _rpcs;
    StoreGamesCodeResolver                               _storeGamesResolver;
    GameCenterVerifier                                   _gameCenterVerifier;  // none: every one refused
    std::vector<std::function<void(const std::string&)>> _accountCleanups;     // in registration order
};

}  // namespace Backend

#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/ApiAccount.h"
#include "platform/kit/backend/ApiFriend.h"
#include "platform/kit/backend/LeaderboardRecord.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/backend/StorageObjects.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Backend {
class ITransport;
}

namespace MetaKit {

// The game's client of the backend. Every call is a task that completes on the main loop once the
// answer arrives (never inside the call), and fails with BackendException: Unauthorized for a
// session the server no longer accepts, NotFound, Conflict and so on by what the server answered,
// and BackendConnectionException when no answer arrived (offline, lost, timed out). A cancelled
// token fails the call with OperationCanceledException. Tokens come last among the arguments.
//
// Calls that need a session take it as a shared pointer (none is an ArgumentNullException). With
// auto-refresh on (the default), a session that expires within five minutes and whose refresh
// token still holds is renewed in place before the call, so the holder of the session sees the
// new tokens.
class BackendClient {
public:
    static constexpr int64_t DefaultTimeoutMs = 15000;
    static constexpr int64_t AutoRefreshMarginSeconds = 300;

    // Reaches the server registered under "scheme://host:port" in Backend::Endpoints, looked up at
    // every call (an address nobody registered fails the call as a connection error).
    BackendClient(std::string scheme, std::string host, int32_t port, std::string serverKey);
    // Reaches the server through `transport`.
    BackendClient(std::shared_ptr<Backend::ITransport> transport, std::string serverKey);

    const std::string& Scheme() const { return _scheme; }
    const std::string& Host() const { return _host; }
    int32_t            Port() const { return _port; }
    const std::string& ServerKey() const { return _serverKey; }
    std::string        Address() const;

    // Milliseconds on the engine's unscaled clock after which a call without an answer fails as a
    // connection error; 0 waits for ever.
    int64_t TimeoutMs() const { return _timeoutMs; }
    void    SetTimeoutMs(int64_t timeoutMs);
    bool    AutoRefreshSession() const { return _autoRefreshSession; }
    void    SetAutoRefreshSession(bool enabled) { _autoRefreshSession = enabled; }

    // Completes when the server answers at all; needs no session.
    Engine::Task<void> HealthcheckAsync(Engine::CancellationToken token = {});

    // Sign-in. `create` makes an account for an identity that has none (NotFound without it);
    // a new account takes `username`, or a random one when it is empty.
    Engine::Task<std::shared_ptr<Session>> AuthenticateDeviceAsync(std::string deviceId, bool create = true,
                                                                   std::string               username = {},
                                                                   Engine::CancellationToken token = {});
    // `serverCode`: the one-time code the store-games sign-in hands out.
    Engine::Task<std::shared_ptr<Session>> AuthenticateStoreGamesAsync(std::string serverCode,
                                                                       bool        create = true,
                                                                       std::string username = {},
                                                                       Engine::CancellationToken token = {});
    Engine::Task<std::shared_ptr<Session>>
    AuthenticateGameCenterAsync(std::string bundleId, std::string playerId, std::string publicKeyUrl,
                                std::string salt, std::string signature, int64_t timestampSeconds,
                                bool create = true, std::string username = {},
                                Engine::CancellationToken token = {});
    // Renews the session's tokens in place (the old ones stop being accepted) and yields it.
    Engine::Task<std::shared_ptr<Session>> SessionRefreshAsync(std::shared_ptr<Session>  session,
                                                               Engine::CancellationToken token = {});
    // Ends the session on the server.
    Engine::Task<void> SessionLogoutAsync(std::shared_ptr<Session>  session,
                                          Engine::CancellationToken token = {});

    // The session's own account; the session takes the account's username, so what it holds of the
    // name follows renames made since its tokens were issued.
    Engine::Task<ApiAccount> GetAccountAsync(std::shared_ptr<Session>  session,
                                             Engine::CancellationToken token = {});
    // Changes the fields given; the others stay. A username another account holds is a Conflict.
    // Once the backend has accepted a new username, the session holds it.
    Engine::Task<void>
    UpdateAccountAsync(std::shared_ptr<Session> session, std::optional<std::string> username,
                       std::optional<std::string> displayName = {}, std::optional<std::string> avatarUrl = {},
                       std::optional<std::string> langTag = {}, std::optional<std::string> location = {},
                       std::optional<std::string> timezone = {}, Engine::CancellationToken token = {});
    // Deletes the account and everything it owns; the session is refused afterwards.
    Engine::Task<void> DeleteAccountAsync(std::shared_ptr<Session>  session,
                                          Engine::CancellationToken token = {});

    // Linking an identity another account holds is a Conflict; unlinking an account's last
    // identity is Forbidden.
    // Moves the device id from the account of `fromSession` to the account of `session`, so a
    // device can join another account before its own is given up.
    Engine::Task<void> MoveDeviceAsync(std::shared_ptr<Session> session, std::string deviceId,
                                       std::shared_ptr<Session>  fromSession,
                                       Engine::CancellationToken token = {});
    Engine::Task<void> LinkDeviceAsync(std::shared_ptr<Session> session, std::string deviceId,
                                       Engine::CancellationToken token = {});
    Engine::Task<void> UnlinkDeviceAsync(std::shared_ptr<Session> session, std::string deviceId,
                                         Engine::CancellationToken token = {});
    Engine::Task<void> LinkStoreGamesAsync(std::shared_ptr<Session> session, std::string serverCode,
                                           Engine::CancellationToken token = {});
    Engine::Task<void> UnlinkStoreGamesAsync(std::shared_ptr<Session> session, std::string serverCode,
                                             Engine::CancellationToken token = {});
    Engine::Task<void> LinkGameCenterAsync(std::shared_ptr<Session> session, std::string bundleId,
                                           std::string playerId, std::string publicKeyUrl, std::string salt,
                                           std::string signature, int64_t timestampSeconds,
                                           Engine::CancellationToken token = {});
    Engine::Task<void> UnlinkGameCenterAsync(std::shared_ptr<Session> session, std::string bundleId,
                                             std::string playerId, std::string publicKeyUrl, std::string salt,
                                             std::string signature, int64_t timestampSeconds,
                                             Engine::CancellationToken token = {});

    // The objects the player may see, in the order asked; missing ones (and another player's
    // objects that are not public) are left out, so nothing stored gives an empty list.
    Engine::Task<std::vector<StorageObject>> ReadStorageObjectsAsync(std::shared_ptr<Session>     session,
                                                                     std::vector<StorageObjectId> ids,
                                                                     Engine::CancellationToken    token = {});
    // Writes all or none (a failed version check is a Conflict).
    Engine::Task<std::vector<StorageObjectAck>>
    WriteStorageObjectsAsync(std::shared_ptr<Session> session, std::vector<WriteStorageObject> objects,
                             Engine::CancellationToken token = {});
    Engine::Task<void> DeleteStorageObjectsAsync(std::shared_ptr<Session>     session,
                                                 std::vector<StorageObjectId> ids,
                                                 Engine::CancellationToken    token = {});

    // Runs the server's remote procedure `id` with the payload text and yields its answer text.
    // An unknown id is NotFound.
    Engine::Task<std::string> RpcAsync(std::shared_ptr<Session> session, std::string id,
                                       std::string payload = {}, Engine::CancellationToken token = {});

    // The player's friends in `state`, or in any state; `limit` 1 to 1000.
    Engine::Task<ApiFriendList> ListFriendsAsync(std::shared_ptr<Session>   session,
                                                 std::optional<FriendState> state = {}, int32_t limit = 100,
                                                 std::string               cursor = {},
                                                 Engine::CancellationToken token = {});
    Engine::Task<void> AddFriendsAsync(std::shared_ptr<Session> session, std::vector<std::string> ids,
                                       std::vector<std::string>  usernames = {},
                                       Engine::CancellationToken token = {});
    Engine::Task<void> DeleteFriendsAsync(std::shared_ptr<Session> session, std::vector<std::string> ids,
                                          std::vector<std::string>  usernames = {},
                                          Engine::CancellationToken token = {});

    // A page of `limit` (1 to 100) top records, and the records of `ownerIds` wherever they rank.
    // A leaderboard the server does not have is NotFound.
    Engine::Task<LeaderboardRecordList>
    ListLeaderboardRecordsAsync(std::shared_ptr<Session> session, std::string leaderboardId,
                                std::vector<std::string> ownerIds = {}, int32_t limit = 100,
                                std::string cursor = {}, Engine::CancellationToken token = {});
    // Submits the player's score (the leaderboard's operator decides how it meets the stored one).
    Engine::Task<std::shared_ptr<ILeaderboardRecord>>
    WriteLeaderboardRecordAsync(std::shared_ptr<Session> session, std::string leaderboardId, int64_t score,
                                int64_t subscore = 0, std::string metadata = {},
                                Engine::CancellationToken token = {});
    Engine::Task<void> DeleteLeaderboardRecordAsync(std::shared_ptr<Session>  session,
                                                    std::string               leaderboardId,
                                                    Engine::CancellationToken token = {});

private:
    std::shared_ptr<Backend::ITransport> Transport() const;
    // One call: yields the answer's body, or throws as the class comment says.
    Engine::Task<std::string> SendAsync(std::string operation, std::string credential, std::string body,
                                        Engine::CancellationToken token);
    Engine::Task<std::string> SendWithSessionAsync(std::string operation, std::shared_ptr<Session> session,
                                                   std::string body, Engine::CancellationToken token);
    Engine::Task<std::shared_ptr<Session>> AuthenticateAsync(std::string operation, std::string body,
                                                             Engine::CancellationToken token);

    std::string                          _scheme;
    std::string                          _host;
    int32_t                              _port = 0;
    std::string                          _serverKey;
    std::shared_ptr<Backend::ITransport> _transport;  // none: looked up in Backend::Endpoints
    int64_t                              _timeoutMs = DefaultTimeoutMs;
    bool                                 _autoRefreshSession = true;
};

}  // namespace MetaKit

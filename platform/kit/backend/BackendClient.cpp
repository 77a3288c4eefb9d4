/*
 * Turns typed backend calls into JSON bodies, and the JSON answers back into typed results. A call
 * that needs a signed-in player goes through SendWithSessionAsync, which may renew the session
 * first; sign-ins go through AuthenticateAsync with the server key; both end in SendAsync, which
 * hands the request to the transport. Where an answer's content is used, ParseAnswer insists on a
 * JSON object, and the small readers then replace missing or mistyped fields with defaults. The
 * Session is shared with the caller and changed in place, so the tokens and user name it holds can
 * change during a call.
 */
#include "platform/kit/backend/BackendClient.h"

#include "platform/backend/Endpoints.h"
#include "platform/backend/ITransport.h"
#include "platform/backend/Operations.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/TransportCall.h"

#include <nlohmann/json.hpp>

namespace MetaKit {
namespace {

using JsonValue = nlohmann::ordered_json;
namespace Ops = Backend::Operations;

// With exceptions turned off, malformed text parses to a discarded value, which is not an object.
// So broken JSON and valid JSON of another kind, such as "[]", end in the same BackendException.
JsonValue ParseAnswer(const std::string& body) {
    JsonValue answer = JsonValue::parse(body, nullptr, false);
    if (!answer.is_object()) {
        throw BackendException(BackendStatus::InternalError, "The backend's answer is not a JSON object.");
    }
    return answer;
}

// A missing name, null and a value of another type all give an empty string, so the caller cannot
// tell them apart. On a value that is no object, find gives end(), so stray list items read as
// empty too.
std::string Text(const JsonValue& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Accepts signed and unsigned JSON integers. A fraction such as 3.0 or a number in quotes counts
// as absent and gives 0.
int64_t Number(const JsonValue& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : 0;
}

// Returns a reference into `object`, so that must be a local which outlives the loop over the
// result. The static empty array gives the fallback a lifetime of its own; a temporary would
// dangle.
const JsonValue& Array(const JsonValue& object, const char* name) {
    static const JsonValue empty = JsonValue::array();
    const auto             found = object.find(name);
    return found != object.end() && found->is_array() ? *found : empty;
}

// Identities the server leaves out become empty strings, which is how ApiUser marks them as not
// linked.
ApiUser ReadUser(const JsonValue& user) {
    ApiUser result;
    result.Id = Text(user, "id");
    result.Username = Text(user, "username");
    result.DisplayName = Text(user, "display_name");
    result.AvatarUrl = Text(user, "avatar_url");
    result.LangTag = Text(user, "lang_tag");
    result.Location = Text(user, "location");
    result.Timezone = Text(user, "timezone");
    result.Metadata = Text(user, "metadata");
    result.StoreGamesId = Text(user, "store_games_id");
    result.GameCenterId = Text(user, "game_center_id");
    result.CreateTime = Text(user, "create_time");
    result.UpdateTime = Text(user, "update_time");
    return result;
}

// Rank, score and subscore arrive as JSON integers but are kept as decimal text: 1200 becomes
// "1200", and a missing one becomes "0". The two score counts are narrowed to int.
std::shared_ptr<ILeaderboardRecord> ReadRecord(const JsonValue& record) {
    LeaderboardRecordData data;
    data.CreateTime = Text(record, "create_time");
    data.ExpiryTime = Text(record, "expiry_time");
    data.LeaderboardId = Text(record, "leaderboard_id");
    data.MaxNumScore = static_cast<int>(Number(record, "max_num_score"));
    data.Metadata = Text(record, "metadata");
    data.NumScore = static_cast<int>(Number(record, "num_score"));
    data.OwnerId = Text(record, "owner_id");
    data.Rank = std::to_string(Number(record, "rank"));
    data.Score = std::to_string(Number(record, "score"));
    data.Subscore = std::to_string(Number(record, "subscore"));
    data.UpdateTime = Text(record, "update_time");
    data.Username = Text(record, "username");
    return std::make_shared<LeaderboardRecord>(std::move(data));
}

// A refusal's body is {"code": ..., "message": ...}; any other text is the message itself.
std::string ErrorMessage(const std::string& body) {
    // {"code": 5, "message": "not found"} gives "not found", while the plain text "not found" is
    // returned unchanged. An object without a text message gives an empty string.
    const JsonValue error = JsonValue::parse(body, nullptr, false);
    return error.is_object() ? Text(error, "message") : body;
}

// Serves both reading and deleting. An empty user id or version is left out instead of being sent
// as "": an id with just a collection and a key becomes {"collection": "saves", "key": "slot1"}.
// An empty vector still gives an "object_ids" array.
JsonValue ObjectIdsBody(const std::vector<StorageObjectId>& ids) {
    JsonValue list = JsonValue::array();
    for (const StorageObjectId& id : ids) {
        JsonValue item = {{"collection", id.Collection}, {"key", id.Key}};
        if (!id.UserId.empty()) {
            item["user_id"] = id.UserId;
        }
        if (!id.Version.empty()) {
            item["version"] = id.Version;
        }
        list.push_back(std::move(item));
    }
    // The doubled braces matter: nlohmann makes an object from a list of pairs that start with a
    // string, but a single pair in one set of braces would become a two-element array.
    return JsonValue{{"object_ids", std::move(list)}};
}

// Shared by sign-in, linking and unlinking, so a field added here goes out with all three. The
// sign-in adds its own fields afterwards.
JsonValue GameCenterBody(const std::string& bundleId, const std::string& playerId,
                         const std::string& publicKeyUrl, const std::string& salt,
                         const std::string& signature, int64_t timestampSeconds) {
    return JsonValue{{"bundle_id", bundleId},          {"player_id", playerId},
                     {"public_key_url", publicKeyUrl}, {"salt", salt},
                     {"signature", signature},         {"timestamp_seconds", timestampSeconds}};
}

// Both arrays are present even when empty: adding one friend by name sends {"ids": [],
// "usernames": ["player1"]}.
JsonValue UsersBody(const std::vector<std::string>& ids, const std::vector<std::string>& usernames) {
    return JsonValue{{"ids", ids}, {"usernames", usernames}};
}

}  // namespace

// Leaves _transport null, which makes Transport() look the address up.
BackendClient::BackendClient(std::string scheme, std::string host, int32_t port, std::string serverKey)
    : _scheme(std::move(scheme)), _host(std::move(host)), _port(port), _serverKey(std::move(serverKey)) {}

// With a transport given, no look-up by address takes place; the fixed scheme and host just give
// Address() something to return. The check tests the member because the parameter has already been
// moved from.
BackendClient::BackendClient(std::shared_ptr<Backend::ITransport> transport, std::string serverKey)
    : _scheme("inprocess"), _host("localhost"), _serverKey(std::move(serverKey)),
      _transport(std::move(transport)) {
    if (!_transport) {
        throw Engine::ArgumentNullException("A backend client built on a transport needs one.");
    }
}

std::string BackendClient::Address() const {
    return Backend::Endpoints::Address(_scheme, _host, _port);
}

// SendAsync copies the value when a call is sent, so a change affects later calls and not those
// already under way.
void BackendClient::SetTimeoutMs(int64_t timeoutMs) {
    if (timeoutMs < 0) {
        throw Engine::ArgumentOutOfRangeException(
            "A backend call time-out cannot be negative (0 waits for ever).");
    }
    _timeoutMs = timeoutMs;
}

// The look-up is repeated for each call and its result is not kept, so a client may be built
// before its address can be found.
std::shared_ptr<Backend::ITransport> BackendClient::Transport() const {
    return _transport ? _transport : Backend::Endpoints::Find(Address());
}

// Not a coroutine itself: address, time-out and transport are read at the moment of the call, and
// TransportCall's task is passed straight on. ErrorMessage goes along to get a readable text out
// of a refusal's body.
Engine::Task<std::string> BackendClient::SendAsync(std::string operation, std::string credential,
                                                   std::string body, Engine::CancellationToken token) {
    Backend::TransportRequest request{std::move(operation), std::move(credential), std::move(body)};
    return TransportCall::SendAsync(TransportCall{"backend", Address(), _timeoutMs, &ErrorMessage},
                                    Transport(), std::move(request), token);
}

// The parameters are taken by value so that the coroutine frame owns them; references could dangle
// once the caller goes on while this one is suspended.
Engine::Task<std::string> BackendClient::SendWithSessionAsync(std::string               operation,
                                                              std::shared_ptr<Session>  session,
                                                              std::string               body,
                                                              Engine::CancellationToken token) {
    if (!session) {
        throw Engine::ArgumentNullException("The call needs a session: sign in first.");
    }
    // The margin renews a token shortly before it runs out. If the margin were 300 seconds and the
    // token expired at 10000, calls from 9700 on would refresh first.
    const int64_t soon = Engine::WallClock::UtcNowSeconds() + AutoRefreshMarginSeconds;
    // All four conditions are needed: the feature is on, there is a refresh token, the auth token
    // is about to expire, and the refresh token is itself still valid. Otherwise the call goes out
    // with the present token.
    if (_autoRefreshSession && !session->RefreshToken().empty() && soon >= session->ExpireTime() &&
        !session->IsRefreshExpired()) {
        // Cannot recurse, because SessionRefreshAsync sends with the server key through SendAsync.
        // If the refresh throws, the operation itself is not sent.
        auto call = SessionRefreshAsync(session, token);
        co_await call;
    }
    // The auth token is read after the refresh, which updates the same Session object; a copy
    // taken earlier would be the old token.
    auto        call = SendAsync(std::move(operation), session->AuthToken(), std::move(body), token);
    std::string answer = co_await call;
    co_return answer;
}

// There is no session yet, so the server key is the credential. The sign-in methods differ just in
// operation and body; all of them get their Session built here.
Engine::Task<std::shared_ptr<Session>>
BackendClient::AuthenticateAsync(std::string operation, std::string body, Engine::CancellationToken token) {
    auto              call = SendAsync(std::move(operation), _serverKey, std::move(body), token);
    const std::string answer = co_await call;
    const JsonValue   session = ParseAnswer(answer);
    const auto        created = session.find("created");
    // The value counts as true only for a real JSON true; a missing or non-boolean "created" gives
    // false.
    co_return std::make_shared<Session>(Text(session, "token"), Text(session, "refresh_token"),
                                        created != session.end() && created->is_boolean() &&
                                            created->get<bool>());
}

// Sends neither a credential nor a session. The answer is ignored: finishing without an exception
// is the whole result.
Engine::Task<void> BackendClient::HealthcheckAsync(Engine::CancellationToken token) {
    auto call = SendAsync(std::string(Ops::Healthcheck), std::string(), "{}", token);
    co_await call;
}

// The user name is left out when empty, so the server sees no name at all instead of "". A call
// without one sends {"id": "dev-1", "create": true}.
Engine::Task<std::shared_ptr<Session>>
BackendClient::AuthenticateDeviceAsync(std::string deviceId, bool create, std::string username,
                                       Engine::CancellationToken token) {
    JsonValue body = {{"id", deviceId}, {"create", create}};
    if (!username.empty()) {
        body["username"] = username;
    }
    auto call = AuthenticateAsync(std::string(Ops::AuthenticateDevice), body.dump(), token);
    std::shared_ptr<Session> session = co_await call;
    co_return session;
}

// The same flow as the device sign-in with a server code as proof. `create` is sent when false as
// well.
Engine::Task<std::shared_ptr<Session>>
BackendClient::AuthenticateStoreGamesAsync(std::string serverCode, bool create, std::string username,
                                           Engine::CancellationToken token) {
    JsonValue body = {{"code", serverCode}, {"create", create}};
    if (!username.empty()) {
        body["username"] = username;
    }
    auto call = AuthenticateAsync(std::string(Ops::AuthenticateStoreGames), body.dump(), token);
    std::shared_ptr<Session> session = co_await call;
    co_return session;
}

Engine::Task<std::shared_ptr<Session>>
BackendClient::AuthenticateGameCenterAsync(std::string bundleId, std::string playerId,
                                           std::string publicKeyUrl, std::string salt, std::string signature,
                                           int64_t timestampSeconds, bool create, std::string username,
                                           Engine::CancellationToken token) {
    JsonValue body = GameCenterBody(bundleId, playerId, publicKeyUrl, salt, signature, timestampSeconds);
    // Added here and not in GameCenterBody, because the link and unlink bodies carry no such
    // field.
    body["create"] = create;
    if (!username.empty()) {
        body["username"] = username;
    }
    auto call = AuthenticateAsync(std::string(Ops::AuthenticateGameCenter), body.dump(), token);
    std::shared_ptr<Session> session = co_await call;
    co_return session;
}

// Changes the caller's Session and returns the same pointer, so all holders of that session see
// the new tokens. It is used by SendWithSessionAsync and can also be called directly.
Engine::Task<std::shared_ptr<Session>> BackendClient::SessionRefreshAsync(std::shared_ptr<Session>  session,
                                                                          Engine::CancellationToken token) {
    if (!session) {
        throw Engine::ArgumentNullException("Refreshing needs a session.");
    }
    const JsonValue   body = {{"refresh_token", session->RefreshToken()}};
    // The server key is the credential here, since the auth token may have expired already; the
    // refresh token in the body stands for the player.
    auto              call = SendAsync(std::string(Ops::SessionRefresh), _serverKey, body.dump(), token);
    const std::string answer = co_await call;
    const JsonValue   renewed = ParseAnswer(answer);
    // Reached only when the answer is a JSON object. A failed call or a malformed answer throws
    // earlier and leaves the old tokens in place.
    session->Update(Text(renewed, "token"), Text(renewed, "refresh_token"));
    co_return session;
}

// Goes to SendAsync directly, so no automatic refresh runs just before the log-out. The Session
// object is not changed here and keeps its texts.
Engine::Task<void> BackendClient::SessionLogoutAsync(std::shared_ptr<Session>  session,
                                                     Engine::CancellationToken token) {
    if (!session) {
        throw Engine::ArgumentNullException("Logging out needs a session.");
    }
    const JsonValue body = {{"token", session->AuthToken()}, {"refresh_token", session->RefreshToken()}};
    auto call = SendAsync(std::string(Ops::SessionLogout), session->AuthToken(), body.dump(), token);
    co_await call;
}

Engine::Task<ApiAccount> BackendClient::GetAccountAsync(std::shared_ptr<Session>  session,
                                                        Engine::CancellationToken token) {
    auto              call = SendWithSessionAsync(std::string(Ops::AccountGet), session, "{}", token);
    const std::string answer = co_await call;
    const JsonValue   account = ParseAnswer(answer);
    ApiAccount        result;
    // The check for the key must come first: on a const JSON object, operator[] with a missing key
    // is undefined behaviour. Without a user, result.User stays empty.
    if (account.contains("user") && account["user"].is_object()) {
        result.User = ReadUser(account["user"]);
    }
    result.Wallet = Text(account, "wallet");
    for (const JsonValue& device : Array(account, "devices")) {
        result.Devices.push_back(ApiAccountDevice{Text(device, "id")});
    }
    // Brings the session's name up to date, but only from the same user's record and never with an
    // empty name, so an answer without a user leaves it alone.
    if (result.User.Id == session->UserId() && !result.User.Username.empty()) {
        session->SetUsername(result.User.Username);
    }
    co_return result;
}

// An unset optional leaves its field out, while a set but empty one is sent as "". With just a
// display name given, the body is {"display_name": "Kit"}.
Engine::Task<void>
BackendClient::UpdateAccountAsync(std::shared_ptr<Session> session, std::optional<std::string> username,
                                  std::optional<std::string> displayName,
                                  std::optional<std::string> avatarUrl, std::optional<std::string> langTag,
                                  std::optional<std::string> location, std::optional<std::string> timezone,
                                  Engine::CancellationToken token) {
    // Starts as an explicit object, so a call with no field set sends "{}"; a default-made value
    // would be dumped as "null".
    JsonValue                                                       body = JsonValue::object();
    // The table points at the parameters, which live in the coroutine frame, and so copies no
    // text. In the loop the first '*' follows the pointer and the second opens the optional. A new
    // field needs a row here.
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"username", &username}, {"display_name", &displayName}, {"avatar_url", &avatarUrl},
        {"lang_tag", &langTag},  {"location", &location},        {"timezone", &timezone}};
    for (const auto& [name, value] : fields) {
        if (*value) {
            body[name] = **value;
        }
    }
    auto call = SendWithSessionAsync(std::string(Ops::AccountUpdate), session, body.dump(), token);
    co_await call;
    // Runs after the wait, so a refused update throws first and the session keeps its old name.
    if (username) {
        session->SetUsername(std::move(*username));
    }
}

Engine::Task<void> BackendClient::DeleteAccountAsync(std::shared_ptr<Session>  session,
                                                     Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::AccountDelete), session, "{}", token);
    co_await call;
}

Engine::Task<void> BackendClient::LinkDeviceAsync(std::shared_ptr<Session> session, std::string deviceId,
                                                  Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::LinkDevice), session,
                                     JsonValue{{"id", deviceId}}.dump(), token);
    co_await call;
}

// Uses the same operation as LinkDeviceAsync; the extra "from_token" tells the server which other
// session is involved. Only `session` can be renewed before the send: fromSession's token goes out
// as it stands.
Engine::Task<void> BackendClient::MoveDeviceAsync(std::shared_ptr<Session> session, std::string deviceId,
                                                  std::shared_ptr<Session>  fromSession,
                                                  Engine::CancellationToken token) {
    if (!fromSession) {
        throw Engine::ArgumentNullException("fromSession");
    }
    auto call = SendWithSessionAsync(
        std::string(Ops::LinkDevice), session,
        JsonValue{{"id", deviceId}, {"from_token", fromSession->AuthToken()}}.dump(), token);
    co_await call;
}

Engine::Task<void> BackendClient::UnlinkDeviceAsync(std::shared_ptr<Session> session, std::string deviceId,
                                                    Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::UnlinkDevice), session,
                                     JsonValue{{"id", deviceId}}.dump(), token);
    co_await call;
}

Engine::Task<void> BackendClient::LinkStoreGamesAsync(std::shared_ptr<Session>  session,
                                                      std::string               serverCode,
                                                      Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::LinkStoreGames), session,
                                     JsonValue{{"code", serverCode}}.dump(), token);
    co_await call;
}

// Unlinking takes a server code just as linking does, so the caller needs one at hand for it.
Engine::Task<void> BackendClient::UnlinkStoreGamesAsync(std::shared_ptr<Session>  session,
                                                        std::string               serverCode,
                                                        Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::UnlinkStoreGames), session,
                                     JsonValue{{"code", serverCode}}.dump(), token);
    co_await call;
}

Engine::Task<void> BackendClient::LinkGameCenterAsync(std::shared_ptr<Session> session, std::string bundleId,
                                                      std::string playerId, std::string publicKeyUrl,
                                                      std::string salt, std::string signature,
                                                      int64_t                   timestampSeconds,
                                                      Engine::CancellationToken token) {
    const JsonValue body =
        GameCenterBody(bundleId, playerId, publicKeyUrl, salt, signature, timestampSeconds);
    auto call = SendWithSessionAsync(std::string(Ops::LinkGameCenter), session, body.dump(), token);
    co_await call;
}

// Sends the same full set of signed fields as linking; the operation name is the only difference
// between the two.
Engine::Task<void> BackendClient::UnlinkGameCenterAsync(std::shared_ptr<Session> session,
                                                        std::string bundleId, std::string playerId,
                                                        std::string publicKeyUrl, std::string salt,
                                                        std::string signature, int64_t timestampSeconds,
                                                        Engine::CancellationToken token) {
    const JsonValue body =
        GameCenterBody(bundleId, playerId, publicKeyUrl, salt, signature, timestampSeconds);
    auto call = SendWithSessionAsync(std::string(Ops::UnlinkGameCenter), session, body.dump(), token);
    co_await call;
}

// Returns what the answer lists, in its order, without matching it to `ids`. Find an object by its
// collection and key, not by its position in the request.
Engine::Task<std::vector<StorageObject>>
BackendClient::ReadStorageObjectsAsync(std::shared_ptr<Session> session, std::vector<StorageObjectId> ids,
                                       Engine::CancellationToken token) {
    auto call =
        SendWithSessionAsync(std::string(Ops::StorageRead), session, ObjectIdsBody(ids).dump(), token);
    const std::string answer = co_await call;
    // The parsed answer lives in a local: a range over a member of a temporary would dangle.
    const JsonValue            read = ParseAnswer(answer);
    std::vector<StorageObject> objects;
    for (const JsonValue& item : Array(read, "objects")) {
        StorageObject object;
        object.Collection = Text(item, "collection");
        object.Key = Text(item, "key");
        object.UserId = Text(item, "user_id");
        object.Value = Text(item, "value");
        object.Version = Text(item, "version");
        object.PermissionRead = static_cast<int32_t>(Number(item, "permission_read"));
        object.PermissionWrite = static_cast<int32_t>(Number(item, "permission_write"));
        object.CreateTime = Text(item, "create_time");
        object.UpdateTime = Text(item, "update_time");
        objects.push_back(std::move(object));
    }
    co_return objects;
}

// Sends all the objects in one request and returns the acks in the answer's order. An empty
// version is left out of its item.
Engine::Task<std::vector<StorageObjectAck>>
BackendClient::WriteStorageObjectsAsync(std::shared_ptr<Session>        session,
                                        std::vector<WriteStorageObject> objects,
                                        Engine::CancellationToken       token) {
    JsonValue list = JsonValue::array();
    for (const WriteStorageObject& object : objects) {
        JsonValue item = {{"collection", object.Collection}, {"key", object.Key}, {"value", object.Value}};
        if (!object.Version.empty()) {
            item["version"] = object.Version;
        }
        // Being optional, the permission can tell "not given" from 0: unset leaves the key out,
        // while a set 0 is sent as 0. A plain test of the number would lose that 0.
        if (object.PermissionRead) {
            item["permission_read"] = *object.PermissionRead;
        }
        if (object.PermissionWrite) {
            item["permission_write"] = *object.PermissionWrite;
        }
        list.push_back(std::move(item));
    }
    const JsonValue body = {{"objects", std::move(list)}};
    auto            call = SendWithSessionAsync(std::string(Ops::StorageWrite), session, body.dump(), token);
    const std::string             answer = co_await call;
    const JsonValue               written = ParseAnswer(answer);
    std::vector<StorageObjectAck> acks;
    for (const JsonValue& item : Array(written, "acks")) {
        acks.push_back(StorageObjectAck{Text(item, "collection"), Text(item, "key"), Text(item, "user_id"),
                                        Text(item, "version")});
    }
    co_return acks;
}

// The ids go through the same body builder as for reading, so a version that is set in an id is
// sent here too.
Engine::Task<void> BackendClient::DeleteStorageObjectsAsync(std::shared_ptr<Session>     session,
                                                            std::vector<StorageObjectId> ids,
                                                            Engine::CancellationToken    token) {
    auto call =
        SendWithSessionAsync(std::string(Ops::StorageDelete), session, ObjectIdsBody(ids).dump(), token);
    co_await call;
}

// The payload travels as text inside a JSON string, so dump() escapes it: {"a":1} is sent as
// "{\"a\":1}". The same holds for the answer, where a payload that is a nested object instead of a
// string gives an empty result.
Engine::Task<std::string> BackendClient::RpcAsync(std::shared_ptr<Session> session, std::string id,
                                                  std::string payload, Engine::CancellationToken token) {
    const JsonValue   body = {{"id", id}, {"payload", payload}};
    auto              call = SendWithSessionAsync(std::string(Ops::Rpc), session, body.dump(), token);
    const std::string answer = co_await call;
    // The temporary lives to the end of the full expression and Text returns a copy, so nothing
    // refers to it afterwards.
    co_return Text(ParseAnswer(answer), "payload");
}

// Gives one page. To read on, pass the returned Cursor into the next call until it comes back
// empty.
Engine::Task<ApiFriendList> BackendClient::ListFriendsAsync(std::shared_ptr<Session>   session,
                                                            std::optional<FriendState> state, int32_t limit,
                                                            std::string               cursor,
                                                            Engine::CancellationToken token) {
    JsonValue body = {{"limit", limit}};
    // Tests whether a filter was given, not its value: Mutual is 0 and must still be sent. Blocked
    // sends "state": 3, and no filter leaves the key out.
    if (state) {
        body["state"] = static_cast<int32_t>(*state);
    }
    if (!cursor.empty()) {
        body["cursor"] = cursor;
    }
    auto              call = SendWithSessionAsync(std::string(Ops::FriendsList), session, body.dump(), token);
    const std::string answer = co_await call;
    const JsonValue   list = ParseAnswer(answer);
    ApiFriendList     result;
    for (const JsonValue& item : Array(list, "friends")) {
        ApiFriend entry;
        if (item.contains("user") && item["user"].is_object()) {
            entry.User = ReadUser(item["user"]);
        }
        // The number is cast without a range check. One beyond 3 stays in the enum as a value
        // without a name, so code that switches on the state needs a default.
        entry.State = static_cast<FriendState>(Number(item, "state"));
        entry.UpdateTime = Text(item, "update_time");
        result.Friends.push_back(std::move(entry));
    }
    result.Cursor = Text(list, "cursor");
    co_return result;
}

// Friends can be named by id, by user name or by both in one call; both lists go out as given,
// without looking for duplicates.
Engine::Task<void> BackendClient::AddFriendsAsync(std::shared_ptr<Session>  session,
                                                  std::vector<std::string>  ids,
                                                  std::vector<std::string>  usernames,
                                                  Engine::CancellationToken token) {
    auto call =
        SendWithSessionAsync(std::string(Ops::FriendsAdd), session, UsersBody(ids, usernames).dump(), token);
    co_await call;
}

Engine::Task<void> BackendClient::DeleteFriendsAsync(std::shared_ptr<Session>  session,
                                                     std::vector<std::string>  ids,
                                                     std::vector<std::string>  usernames,
                                                     Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::FriendsDelete), session,
                                     UsersBody(ids, usernames).dump(), token);
    co_await call;
}

// The answer holds two separate lists: the page of records, and the records for `ownerIds`.
// NextCursor and PrevCursor are texts for the `cursor` parameter of a later call, one for each
// direction.
Engine::Task<LeaderboardRecordList>
BackendClient::ListLeaderboardRecordsAsync(std::shared_ptr<Session> session, std::string leaderboardId,
                                           std::vector<std::string> ownerIds, int32_t limit,
                                           std::string cursor, Engine::CancellationToken token) {
    // ownerIds becomes a JSON array and is sent even when empty, whereas an empty cursor is left
    // out.
    JsonValue body = {{"leaderboard_id", leaderboardId}, {"owner_ids", ownerIds}, {"limit", limit}};
    if (!cursor.empty()) {
        body["cursor"] = cursor;
    }
    auto call = SendWithSessionAsync(std::string(Ops::LeaderboardRecordsList), session, body.dump(), token);
    const std::string     answer = co_await call;
    const JsonValue       page = ParseAnswer(answer);
    LeaderboardRecordList result;
    for (const JsonValue& record : Array(page, "records")) {
        result.Records.push_back(ReadRecord(record));
    }
    for (const JsonValue& record : Array(page, "owner_records")) {
        result.OwnerRecords.push_back(ReadRecord(record));
    }
    result.NextCursor = Text(page, "next_cursor");
    result.PrevCursor = Text(page, "prev_cursor");
    co_return result;
}

// Score and subscore are sent as JSON integers, so the full 64-bit range goes through exactly; in
// the returned record they are decimal text.
Engine::Task<std::shared_ptr<ILeaderboardRecord>>
BackendClient::WriteLeaderboardRecordAsync(std::shared_ptr<Session> session, std::string leaderboardId,
                                           int64_t score, int64_t subscore, std::string metadata,
                                           Engine::CancellationToken token) {
    JsonValue body = {{"leaderboard_id", leaderboardId}, {"score", score}, {"subscore", subscore}};
    if (!metadata.empty()) {
        body["metadata"] = metadata;
    }
    auto call = SendWithSessionAsync(std::string(Ops::LeaderboardRecordWrite), session, body.dump(), token);
    const std::string answer = co_await call;
    // The record is built from the server's answer and not from the arguments, so fields missing
    // there are empty or "0" even though they were sent.
    co_return ReadRecord(ParseAnswer(answer));
}

// The body names no owner; besides the leaderboard id, the session's token is all the server gets
// to tell whose record is meant.
Engine::Task<void> BackendClient::DeleteLeaderboardRecordAsync(std::shared_ptr<Session>  session,
                                                               std::string               leaderboardId,
                                                               Engine::CancellationToken token) {
    auto call = SendWithSessionAsync(std::string(Ops::LeaderboardRecordDelete), session,
                                     JsonValue{{"leaderboard_id", leaderboardId}}.dump(), token);
    co_await call;
}

}  // namespace MetaKit

/*
 * Answers requests for an embedded game backend: an operation name picks a route, the route's
 * credential is checked, the JSON body is read field by field, and a handler calls the services
 * and builds the JSON answer. The services share one SQLite database, and Handle wraps each
 * handler in an atomic scope on it, committed once the handler has returned. Reading helpers and
 * services report a refusal by throwing ServerError, which Handle turns into an answer with that
 * status; other standard exceptions become InternalError. Account deletion spans the services and
 * the registered cleanups, with the user's own row going last. Resolver, verifier and cleanups are
 * plugged in through setters that reject empty functions.
 */
#include "platform/backend/BackendServer.h"

#include "platform/backend/AccountService.h"
#include "platform/backend/Database.h"
#include "platform/backend/FriendService.h"
#include "platform/backend/LeaderboardService.h"
#include "platform/backend/Operations.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/SessionService.h"
#include "platform/backend/StorageService.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

using Json = nlohmann::ordered_json;

// Times travel as ISO 8601 UTC text, as a remote server writes them.
std::string IsoTime(int64_t unixMs) {
    return Engine::DateTime::FromUnixMilliseconds(unixMs).ToString("o");
}

// Leaves by exception, and [[noreturn]] tells the compiler so: the helpers below can use a value
// right after their check without an else branch. Thrown inside a handler, it also leaves the
// request's scope uncommitted.
[[noreturn]] void BadRequest(const std::string& message) {
    throw ServerError(Status::BadRequest, message);
}

// A JSON null counts as missing, so {"id": null} is refused just like {}. The result is a
// reference into `body`, valid while `body` lives and is not changed. The lookup needs an object,
// which Handle ensures for the body and the loops over array items ensure for each item.
const Json& Member(const Json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) {
        BadRequest(fmt::format("The request needs '{}'.", name));
    }
    return *found;
}

// Refuses other JSON types instead of converting them: 5 is not read as "5". Empty text passes, so
// a caller that cannot take it has to test for it, as GameCenterPlayer does.
std::string RequireString(const Json& body, const char* name) {
    const Json& value = Member(body, name);
    if (!value.is_string()) {
        BadRequest(fmt::format("'{}' must be text.", name));
    }
    return value.get<std::string>();
}

// The fallback stands in for a missing or null field only; a field of the wrong type is still
// refused. With the default fallback a handler cannot tell a missing field from empty text;
// MaybeString keeps the two apart.
std::string OptionalString(const Json& body, const char* name, std::string fallback = {}) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) {
        return fallback;
    }
    if (!found->is_string()) {
        BadRequest(fmt::format("'{}' must be text.", name));
    }
    return found->get<std::string>();
}

// Keeps "not sent" apart from "sent as empty", which an update needs: {"location": ""} gives an
// engaged optional holding empty text, while {} and {"location": null} both give nullopt.
std::optional<std::string> MaybeString(const Json& body, const char* name) {
    if (!body.contains(name) || body[name].is_null()) {
        return std::nullopt;
    }
    return OptionalString(body, name);
}

// Takes JSON true and false only; 1, 0 and "true" are refused, not read as a truth value.
bool OptionalBool(const Json& body, const char* name, bool fallback) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) {
        return fallback;
    }
    if (!found->is_boolean()) {
        BadRequest(fmt::format("'{}' must be true or false.", name));
    }
    return found->get<bool>();
}

std::optional<int64_t> OptionalInteger(const Json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) {
        return std::nullopt;
    }
    // The JSON library keeps non-negative whole numbers as unsigned, so 9223372036854775808 counts
    // as an integer there yet is one more than int64_t holds; without the second test it would
    // come out negative. Fractional forms such as 5.0 fail the first test, and so do numbers
    // beyond the unsigned 64-bit range, which are parsed as floating point.
    if (!found->is_number_integer() ||
        (found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
        BadRequest(fmt::format("'{}' must be a whole number that fits 64 bits.", name));
    }
    return found->get<int64_t>();
}

int32_t OptionalInt32(const Json& body, const char* name, int32_t fallback) {
    const std::optional<int64_t> value = OptionalInteger(body, name);
    if (!value) {
        return fallback;
    }
    // Tested while the value is still 64 bits wide. After the cast it would be too late:
    // 3000000000 would already have become -1294967296.
    if (*value < INT32_MIN || *value > INT32_MAX) {
        BadRequest(fmt::format("'{}' is out of range.", name));
    }
    return static_cast<int32_t>(*value);
}

// An empty array passes, so handlers looping over the result must cope with no items. Like Member,
// it returns a reference into `body`.
const Json& RequireArray(const Json& body, const char* name) {
    const Json& value = Member(body, name);
    if (!value.is_array()) {
        BadRequest(fmt::format("'{}' must be an array.", name));
    }
    return value;
}

std::vector<std::string> OptionalStrings(const Json& body, const char* name) {
    std::vector<std::string> values;
    // Missing and null are handled here because RequireArray would refuse both. The caller gets an
    // empty list, the same as for a sent [].
    if (!body.contains(name) || body[name].is_null()) {
        return values;
    }
    for (const Json& item : RequireArray(body, name)) {
        // One item of another type refuses the whole list; nothing is skipped, so the caller never
        // works on part of what was asked.
        if (!item.is_string()) {
            BadRequest(fmt::format("'{}' must hold text only.", name));
        }
        values.push_back(item.get<std::string>());
    }
    return values;
}

// Serves both AccountGet and FriendsList, so a field added here is also shown to the user's
// friends. The wallet is left out for that reason of reach: AccountGet adds it beside the user
// object. Keys are written in the order listed, since ordered_json keeps insertion order.
Json UserJson(const UserRecord& user) {
    return Json{{"id", user.Id},
                {"username", user.Username},
                {"display_name", user.DisplayName},
                {"avatar_url", user.AvatarUrl},
                {"lang_tag", user.LangTag},
                {"location", user.Location},
                {"timezone", user.Timezone},
                {"metadata", user.Metadata},
                {"store_games_id", user.StoreGamesId},
                {"game_center_id", user.GameCenterId},
                {"create_time", IsoTime(user.CreateTimeMs)},
                {"update_time", IsoTime(user.UpdateTimeMs)}};
}

// The common answer of the three sign-ins and of a refresh, so a change to these keys reaches all
// four operations.
Json SessionJson(const SessionGrant& grant) {
    return Json{{"token", grant.Token}, {"refresh_token", grant.RefreshToken}, {"created", grant.Created}};
}

Json ObjectJson(const StoredObject& object) {
    return Json{{"collection", object.Collection},
                {"key", object.Key},
                {"user_id", object.UserId},
                {"value", object.Value},
                {"version", object.Version},
                {"permission_read", object.PermissionRead},
                {"permission_write", object.PermissionWrite},
                {"create_time", IsoTime(object.CreateTimeMs)},
                {"update_time", IsoTime(object.UpdateTimeMs)}};
}

// Used for the listed records, the owner records and the answer to a write, so a client can read
// all three with one parser.
Json RecordJson(const LeaderboardEntry& entry) {
    return Json{{"leaderboard_id", entry.LeaderboardId},
                {"owner_id", entry.OwnerId},
                {"username", entry.Username},
                {"score", entry.Score},
                {"subscore", entry.Subscore},
                {"num_score", entry.NumScore},
                {"max_num_score", entry.MaxNumScore},
                {"metadata", entry.Metadata},
                {"create_time", IsoTime(entry.CreateTimeMs)},
                {"update_time", IsoTime(entry.UpdateTimeMs)},
                {"expiry_time", ""},
                {"rank", entry.Rank}};
}

// Shared by StorageRead and StorageDelete. Owner and version may be left out and then arrive as
// empty text. All ids are read before the storage service is called, so a malformed last item
// means that none of them is acted on.
std::vector<ObjectId> ObjectIds(const Json& body) {
    std::vector<ObjectId> ids;
    for (const Json& item : RequireArray(body, "object_ids")) {
        if (!item.is_object()) {
            BadRequest("'object_ids' must hold objects.");
        }
        // Braces evaluate their items from left to right, so an item lacking both fields is
        // reported for 'collection' first.
        ids.push_back(ObjectId{RequireString(item, "collection"), RequireString(item, "key"),
                               OptionalString(item, "user_id"), OptionalString(item, "version")});
    }
    return ids;
}

// The status travels twice, as the response's own status and as "code" in the body, both from the
// same argument so that they cannot disagree.
TransportResponse ErrorAnswer(Status status, const std::string& message) {
    return TransportResponse{status,
                             Json{{"code", static_cast<int32_t>(status)}, {"message", message}}.dump()};
}

}  // namespace

// The operations' handlers: each reads its body, calls the services and writes the answer's body.
class BackendServer::Dispatcher {
public:
    using Handler = Json (*)(BackendServer& server, const Caller& caller, const Json& body);

    // What request.Token must be for a route: ignored, equal to the configured server key, or a
    // session's auth token. Only Session fills in the Caller, so a handler that uses caller.UserId
    // must be routed with Session.
    enum class Credential { None, ServerKey, Session };

    // The handler is a plain function pointer, so handlers hold no state of their own and reach
    // everything through the server passed in. As a nested class, Dispatcher may use the server's
    // private services.
    struct Route {
        Credential credential;
        Handler    handler;
    };

    static const std::map<std::string_view, Route>& Routes();

    // Needs no token, but Handle still parses the body first: an empty body is fine, while "[]" is
    // answered with BadRequest before this runs.
    static Json Healthcheck(BackendServer&, const Caller&, const Json&) { return Json::object(); }

    // An omitted 'create' counts as true. The fields are read as call arguments, whose order C++
    // leaves open, so with several bad fields the one named in the error is not fixed.
    static Json AuthenticateDevice(BackendServer& server, const Caller&, const Json& body) {
        const AccountService::SignIn signIn = server._accounts->AuthenticateDevice(
            RequireString(body, "id"), OptionalBool(body, "create", true), OptionalString(body, "username"));
        return SessionJson(server._sessions->Issue(signIn.UserId, signIn.Username, signIn.Created));
    }

    static Json AuthenticateStoreGames(BackendServer& server, const Caller&, const Json& body) {
        // Resolved in a statement of its own, so a refused code ends the request as Unauthorized
        // before the account service is asked for anything.
        const std::string            playerId = server.ResolveStoreGamesCode(RequireString(body, "code"));
        const AccountService::SignIn signIn = server._accounts->AuthenticateStoreGames(
            playerId, OptionalBool(body, "create", true), OptionalString(body, "username"));
        return SessionJson(server._sessions->Issue(signIn.UserId, signIn.Username, signIn.Created));
    }

    static Json AuthenticateGameCenter(BackendServer& server, const Caller&, const Json& body) {
        // The player id passed on is the one GameCenterPlayer returns after verification; an
        // identity that is refused throws while the arguments are built, so no account is looked
        // up or created for it.
        const AccountService::SignIn signIn = server._accounts->AuthenticateGameCenter(
            GameCenterPlayer(server, body), OptionalBool(body, "create", true),
            OptionalString(body, "username"));
        return SessionJson(server._sessions->Issue(signIn.UserId, signIn.Username, signIn.Created));
    }

    // The refresh token comes in the body and the route asks for the server key, so a client whose
    // auth token has run out can still get here; a Session route would turn it away first.
    static Json SessionRefresh(BackendServer& server, const Caller&, const Json& body) {
        return SessionJson(server._sessions->Refresh(RequireString(body, "refresh_token")));
    }

    static Json SessionLogout(BackendServer& server, const Caller& caller, const Json& body) {
        // The user comes from the checked session and not from the body; both tokens are optional
        // and go to the session service as empty text when left out.
        server._sessions->Logout(caller.UserId, OptionalString(body, "token"),
                                 OptionalString(body, "refresh_token"));
        return Json::object();
    }

    static Json AccountGet(BackendServer& server, const Caller& caller, const Json&) {
        const AccountRecord account = server._accounts->GetAccount(caller.UserId);
        // Starts as an explicit array so that an account with no devices answers [] and not null.
        // The other list-building handlers do the same.
        Json                devices = Json::array();
        for (const std::string& id : account.DeviceIds) {
            devices.push_back(Json{{"id", id}});
        }
        return Json{{"user", UserJson(account.User)}, {"wallet", account.User.Wallet}, {"devices", devices}};
    }

    // Fields that were not sent stay nullopt, while empty text is passed on as a value.
    // AccountUpdate is qualified with Backend:: because inside this class the bare name means this
    // handler.
    static Json AccountUpdate(BackendServer& server, const Caller& caller, const Json& body) {
        Backend::AccountUpdate update;
        update.Username = MaybeString(body, "username");
        update.DisplayName = MaybeString(body, "display_name");
        update.AvatarUrl = MaybeString(body, "avatar_url");
        update.LangTag = MaybeString(body, "lang_tag");
        update.Location = MaybeString(body, "location");
        update.Timezone = MaybeString(body, "timezone");
        server._accounts->Update(caller.UserId, update);
        return Json::object();
    }

    static Json AccountDelete(BackendServer& server, const Caller& caller, const Json&) {
        server.DeleteAccount(caller.UserId);
        return Json::object();
    }

    static Json LinkDevice(BackendServer& server, const Caller& caller, const Json& body) {
        const std::string fromToken = OptionalString(body, "from_token");
        if (fromToken.empty()) {
            server._accounts->LinkDevice(caller.UserId, RequireString(body, "id"));
            return Json::object();
        }
        // A move: the caller proves with a live session of the account that holds the id.
        const Caller from = server._sessions->Check(fromToken);
        if (from.UserId != caller.UserId) {
            server._accounts->MoveDevice(caller.UserId, RequireString(body, "id"), from.UserId);
        }
        return Json::object();
    }

    static Json UnlinkDevice(BackendServer& server, const Caller& caller, const Json& body) {
        server._accounts->UnlinkDevice(caller.UserId, RequireString(body, "id"));
        return Json::object();
    }

    static Json LinkStoreGames(BackendServer& server, const Caller& caller, const Json& body) {
        server._accounts->LinkStoreGames(caller.UserId,
                                         server.ResolveStoreGamesCode(RequireString(body, "code")));
        return Json::object();
    }

    // Takes a server code, as linking does, and not a bare player id: the code is resolved again,
    // and one that is refused unlinks nothing.
    static Json UnlinkStoreGames(BackendServer& server, const Caller& caller, const Json& body) {
        server._accounts->UnlinkStoreGames(caller.UserId,
                                           server.ResolveStoreGamesCode(RequireString(body, "code")));
        return Json::object();
    }

    static Json LinkGameCenter(BackendServer& server, const Caller& caller, const Json& body) {
        server._accounts->LinkGameCenter(caller.UserId, GameCenterPlayer(server, body));
        return Json::object();
    }

    // Unlinking needs a full identity that passes the verifier, just as linking does; the player
    // id alone is not enough.
    static Json UnlinkGameCenter(BackendServer& server, const Caller& caller, const Json& body) {
        server._accounts->UnlinkGameCenter(caller.UserId, GameCenterPlayer(server, body));
        return Json::object();
    }

    static Json StorageRead(BackendServer& server, const Caller& caller, const Json& body) {
        Json objects = Json::array();
        for (const StoredObject& object : server._storage->Read(caller.UserId, ObjectIds(body))) {
            objects.push_back(ObjectJson(object));
        }
        return Json{{"objects", objects}};
    }

    static Json StorageWrite(BackendServer& server, const Caller& caller, const Json& body) {
        std::vector<ObjectWrite> writes;
        // Every item is read and checked before the single Write call, so one malformed item
        // refuses the batch before storage sees any of it.
        for (const Json& item : RequireArray(body, "objects")) {
            if (!item.is_object()) {
                BadRequest("'objects' must hold objects.");
            }
            ObjectWrite write;
            write.Collection = RequireString(item, "collection");
            write.Key = RequireString(item, "key");
            write.Value = RequireString(item, "value");
            write.Version = OptionalString(item, "version");
            // Read as 32-bit only once in range: 4294967298 must not pass as 2.
            if (const std::optional<int64_t> read = OptionalInteger(item, "permission_read")) {
                // Clamping comes before the narrowing cast: 4294967298 becomes 3 and -7 becomes
                // -1, where a bare cast would turn the first into 2. When the field is missing,
                // the member keeps the value ObjectWrite gave it.
                write.PermissionRead = static_cast<int32_t>(std::clamp<int64_t>(*read, -1, 3));
            }
            if (const std::optional<int64_t> writePermission = OptionalInteger(item, "permission_write")) {
                // The upper bound here is 2, not 3 as for reading. 4294967297 ends up as 2, where
                // a bare cast would have made it 1.
                write.PermissionWrite = static_cast<int32_t>(std::clamp<int64_t>(*writePermission, -1, 2));
            }
            writes.push_back(std::move(write));
        }
        Json acks = Json::array();
        for (const ObjectAck& ack : server._storage->Write(caller.UserId, writes)) {
            acks.push_back(Json{{"collection", ack.Collection},
                                {"key", ack.Key},
                                {"user_id", ack.UserId},
                                {"version", ack.Version}});
        }
        return Json{{"acks", acks}};
    }

    static Json StorageDelete(BackendServer& server, const Caller& caller, const Json& body) {
        server._storage->Delete(caller.UserId, ObjectIds(body));
        return Json::object();
    }

    static Json Rpc(BackendServer& server, const Caller& caller, const Json& body) {
        const std::string id = RequireString(body, "id");
        const std::string payload = OptionalString(body, "payload");
        std::string       answer;
        try {
            // Runs inside the scope Handle opened, so what the function writes to this database is
            // committed or undone together with the request.
            answer = server._rpcs.Invoke(id, caller.UserId, payload);
        } catch (const ServerError&) {
            // Passed on unchanged so that a status chosen by the function reaches the client. This
            // handler has to stand before the general one, which would turn every failure into
            // InternalError.
            throw;
        } catch (const std::exception& error) {
            // Wrapped to put the function's id in front of the message; from Handle's own catch
            // the client would not learn which function failed.
            throw ServerError(Status::InternalError,
                              fmt::format("RPC function '{}' failed: {}", id, error.what()));
        }
        return Json{{"id", id}, {"payload", answer}};
    }

    static Json FriendsList(BackendServer& server, const Caller& caller, const Json& body) {
        std::optional<FriendState> state;
        if (const std::optional<int64_t> number = OptionalInteger(body, "state")) {
            // Checked before the cast, because static_cast to the enum would accept any number,
            // such as 7, without complaint. A missing state leaves the optional empty, and the
            // service is then given no state to filter by.
            if (*number < 0 || *number > 3) {
                BadRequest("'state' must be 0 to 3.");
            }
            state = static_cast<FriendState>(*number);
        }
        const FriendPage page = server._friends->List(caller.UserId, state, OptionalInt32(body, "limit", 100),
                                                      OptionalString(body, "cursor"));
        Json             friends = Json::array();
        for (const FriendRecord& record : page.Friends) {
            friends.push_back(Json{{"user", UserJson(record.User)},
                                   {"state", static_cast<int32_t>(record.State)},
                                   {"update_time", IsoTime(record.UpdateTimeMs)}});
        }
        return Json{{"friends", friends}, {"cursor", page.Cursor}};
    }

    static Json FriendsAdd(BackendServer& server, const Caller& caller, const Json& body) {
        // Users can be named by id, by username or by both; either list may be missing and is then
        // passed as empty.
        server._friends->Add(caller.UserId, OptionalStrings(body, "ids"), OptionalStrings(body, "usernames"));
        return Json::object();
    }

    static Json FriendsDelete(BackendServer& server, const Caller& caller, const Json& body) {
        server._friends->Delete(caller.UserId, OptionalStrings(body, "ids"),
                                OptionalStrings(body, "usernames"));
        return Json::object();
    }

    // Ignores the caller: whose records to show comes from 'owner_ids', not from the session. The
    // route still demands a live session.
    static Json LeaderboardRecordsList(BackendServer& server, const Caller&, const Json& body) {
        const LeaderboardPage page = server._leaderboards->List(
            RequireString(body, "leaderboard_id"), OptionalStrings(body, "owner_ids"),
            OptionalInt32(body, "limit", 100), OptionalString(body, "cursor"));
        Json records = Json::array();
        for (const LeaderboardEntry& entry : page.Records) {
            records.push_back(RecordJson(entry));
        }
        Json ownerRecords = Json::array();
        for (const LeaderboardEntry& entry : page.OwnerRecords) {
            ownerRecords.push_back(RecordJson(entry));
        }
        return Json{{"records", records},
                    {"owner_records", ownerRecords},
                    {"next_cursor", page.NextCursor},
                    {"prev_cursor", page.PrevCursor}};
    }

    static Json LeaderboardRecordWrite(BackendServer& server, const Caller& caller, const Json& body) {
        // Owner id and username come from the session, so a request cannot write a record under
        // another user. A missing score or subscore counts as 0, and missing metadata as an empty
        // JSON object in text form.
        const LeaderboardEntry entry = server._leaderboards->Write(
            RequireString(body, "leaderboard_id"), caller.UserId, caller.Username,
            OptionalInteger(body, "score").value_or(0), OptionalInteger(body, "subscore").value_or(0),
            OptionalString(body, "metadata", "{}"));
        return RecordJson(entry);
    }

    static Json LeaderboardRecordDelete(BackendServer& server, const Caller& caller, const Json& body) {
        server._leaderboards->DeleteRecord(RequireString(body, "leaderboard_id"), caller.UserId);
        return Json::object();
    }

private:
    // The game-centre player of a request, once the service's signature over it is verified.
    static std::string GameCenterPlayer(const BackendServer& server, const Json& body) {
        GameCenterIdentity identity;
        identity.BundleId = RequireString(body, "bundle_id");
        identity.PlayerId = RequireString(body, "player_id");
        // RequireString lets empty text through, so it is refused here before the verifier is
        // asked. The remaining fields may be missing and reach the verifier as empty text or 0,
        // leaving the judgement to it.
        if (identity.BundleId.empty() || identity.PlayerId.empty()) {
            BadRequest("'bundle_id' and 'player_id' must not be empty.");
        }
        identity.PublicKeyUrl = OptionalString(body, "public_key_url");
        identity.Salt = OptionalString(body, "salt");
        identity.Signature = OptionalString(body, "signature");
        identity.TimestampSeconds = OptionalInteger(body, "timestamp_seconds").value_or(0);
        return server.VerifyGameCenter(identity);
    }
};

const std::map<std::string_view, BackendServer::Dispatcher::Route>& BackendServer::Dispatcher::Routes() {
    using D = Dispatcher;
    // Built on the first call and kept for the life of the program. The keys are string_views that
    // own no text, so the operation names they point to must live as long. A new operation needs
    // its handler and a row here; without the row Handle answers NotFound.
    static const std::map<std::string_view, Route> routes = {
        {Operations::Healthcheck, {Credential::None, &D::Healthcheck}},
        {Operations::AuthenticateDevice, {Credential::ServerKey, &D::AuthenticateDevice}},
        {Operations::AuthenticateStoreGames, {Credential::ServerKey, &D::AuthenticateStoreGames}},
        {Operations::AuthenticateGameCenter, {Credential::ServerKey, &D::AuthenticateGameCenter}},
        {Operations::SessionRefresh, {Credential::ServerKey, &D::SessionRefresh}},
        {Operations::SessionLogout, {Credential::Session, &D::SessionLogout}},
        {Operations::AccountGet, {Credential::Session, &D::AccountGet}},
        {Operations::AccountUpdate, {Credential::Session, &D::AccountUpdate}},
        {Operations::AccountDelete, {Credential::Session, &D::AccountDelete}},
        {Operations::LinkDevice, {Credential::Session, &D::LinkDevice}},
        {Operations::UnlinkDevice, {Credential::Session, &D::UnlinkDevice}},
        {Operations::LinkStoreGames, {Credential::Session, &D::LinkStoreGames}},
        {Operations::UnlinkStoreGames, {Credential::Session, &D::UnlinkStoreGames}},
        {Operations::LinkGameCenter, {Credential::Session, &D::LinkGameCenter}},
        {Operations::UnlinkGameCenter, {Credential::Session, &D::UnlinkGameCenter}},
        {Operations::StorageRead, {Credential::Session, &D::StorageRead}},
        {Operations::StorageWrite, {Credential::Session, &D::StorageWrite}},
        {Operations::StorageDelete, {Credential::Session, &D::StorageDelete}},
        {Operations::Rpc, {Credential::Session, &D::Rpc}},
        {Operations::FriendsList, {Credential::Session, &D::FriendsList}},
        {Operations::FriendsAdd, {Credential::Session, &D::FriendsAdd}},
        {Operations::FriendsDelete, {Credential::Session, &D::FriendsDelete}},
        {Operations::LeaderboardRecordsList, {Credential::Session, &D::LeaderboardRecordsList}},
        {Operations::LeaderboardRecordWrite, {Credential::Session, &D::LeaderboardRecordWrite}},
        {Operations::LeaderboardRecordDelete, {Credential::Session, &D::LeaderboardRecordDelete}},
    };
    return routes;
}

// Members are built in the order the header declares them, whatever the order written here:
// options before the database that reads its path from them, the database before the services that
// refer to it, accounts before friends. Destruction runs backwards, so the database outlives its
// services. Moving a declaration in the header can break this.
BackendServer::BackendServer(ServerOptions options)
    : _options(std::move(options)), _database(std::make_unique<Backend::Database>(_options.DatabasePath)),
      _accounts(std::make_unique<AccountService>(*_database)),
      _sessions(std::make_unique<SessionService>(*_database, _options.SessionLifetimeSeconds,
                                                 _options.RefreshLifetimeSeconds)),
      _storage(std::make_unique<StorageService>(*_database)),
      _friends(std::make_unique<FriendService>(*_database, *_accounts)),
      _leaderboards(std::make_unique<LeaderboardService>(*_database)),
      _storeGamesResolver(&BackendServer::DefaultStoreGamesCodeResolver) {}

// Defined here and not in the header, where the service classes are only declared: destroying a
// unique_ptr needs the complete type.
BackendServer::~BackendServer() = default;

std::string BackendServer::DatabaseFileIn(const std::string& dataDirectory) {
    return (std::filesystem::path(dataDirectory) / "backend.sqlite").string();
}

std::optional<std::string> BackendServer::DefaultStoreGamesCodeResolver(const std::string& code) {
    // Without a colon, find returns npos and substr takes the whole code. "p42:7" and "p42" both
    // give "p42", while ":7" gives empty text and is refused below.
    const std::string playerId = code.substr(0, code.find(':'));
    if (playerId.empty()) {
        return std::nullopt;
    }
    return playerId;
}

// Together with the default set in the constructor, refusing an empty function keeps the resolver
// callable at all times, so ResolveStoreGamesCode can call it without a check.
void BackendServer::SetStoreGamesCodeResolver(StoreGamesCodeResolver resolver) {
    if (!resolver) {
        throw Engine::ArgumentNullException("The store-games code resolver must not be empty.");
    }
    _storeGamesResolver = std::move(resolver);
}

// The verifier starts out unset, and since an empty one is refused here, it can be replaced later
// but not removed.
void BackendServer::SetGameCenterVerifier(GameCenterVerifier verifier) {
    if (!verifier) {
        throw Engine::ArgumentNullException("The game-centre verifier must not be empty.");
    }
    _gameCenterVerifier = std::move(verifier);
}

std::string BackendServer::VerifyGameCenter(const GameCenterIdentity& identity) const {
    // The first test has to come first: calling an empty std::function throws bad_function_call,
    // which would reach the client as InternalError and not as Unauthorized.
    if (!_gameCenterVerifier || !_gameCenterVerifier(identity)) {
        throw ServerError(Status::Unauthorized, "Could not verify the game-centre identity.");
    }
    return identity.PlayerId;
}

std::string BackendServer::ResolveStoreGamesCode(const std::string& code) const {
    const std::optional<std::string> playerId = _storeGamesResolver(code);
    // An empty player id counts as a refusal too, so a custom resolver that returns empty text
    // cannot lead to an account linked to an empty id.
    if (!playerId || playerId->empty()) {
        throw ServerError(Status::Unauthorized, "Could not verify the store-games server code.");
    }
    return *playerId;
}

TransportResponse BackendServer::Handle(const TransportRequest& request) {
    const auto& routes = Dispatcher::Routes();
    const auto  route = routes.find(request.Operation);
    if (route == routes.end()) {
        return ErrorAnswer(Status::NotFound, fmt::format("Unknown operation '{}'.", request.Operation));
    }
    try {
        // Stays default-constructed on routes that need no session, so their handlers have no user
        // to act for.
        Caller caller;
        switch (route->second.credential) {
        case Dispatcher::Credential::None:
            break;
        case Dispatcher::Credential::ServerKey:
            if (request.Token != _options.ServerKey) {
                throw ServerError(Status::Unauthorized, "Server key invalid.");
            }
            break;
        case Dispatcher::Credential::Session:
            caller = _sessions->Check(request.Token);
            break;
        }
        // The last argument turns parse exceptions off: malformed text yields a discarded value,
        // which is not an object, and so is answered as BadRequest and not InternalError. The
        // credential was checked above, so a bad token with a bad body is reported as
        // Unauthorized.
        const Json body = request.Body.empty() ? Json::object() : Json::parse(request.Body, nullptr, false);
        if (!body.is_object()) {
            throw ServerError(Status::BadRequest, "The request body must be a JSON object.");
        }
        // Everything one request writes is one commit: durable when the answer leaves, and a
        // request refused half-way changes nothing.
        AtomicScope scope(*_database);
        Json        answer = route->second.handler(*this, caller, body);
        scope.Commit();
        return TransportResponse{Status::Ok, answer.dump()};
    } catch (const ServerError& error) {
        // Caught ahead of std::exception so that the status chosen where the error was thrown
        // survives. By this point the scope has been left without Commit if the handler threw.
        return ErrorAnswer(error.GetStatus(), error.what());
    } catch (const std::exception& error) {
        return ErrorAnswer(Status::InternalError, error.what());
    }
}

void BackendServer::DeleteAccount(const std::string& userId) {
    // Has a scope of its own because server code may call this directly. Coming from the
    // AccountDelete operation, it runs inside the scope Handle already holds, and a failure here
    // also stops that outer commit.
    AtomicScope scope(*_database);
    if (!_accounts->FindUser(userId)) {
        throw ServerError(Status::NotFound, "User account not found.");
    }
    _storage->RemoveAllOf(userId);
    _friends->RemoveAllOf(userId);
    _leaderboards->RemoveAllOf(userId);
    _sessions->RevokeAll(userId);
    // A cleanup that throws undoes the whole deletion, the rows above included.
    for (const auto& cleanup : _accountCleanups) {
        // Runs while the user's row still exists, so a cleanup can look the account up. It must
        // not register another cleanup: that could reallocate the vector this loop is walking.
        cleanup(userId);
    }
    // Last of the removals, after the services and cleanups have dropped what belongs to the user.
    _accounts->Remove(userId);
    scope.Commit();
}

// Cleanups are added and never taken out, so whatever the function captures must stay valid for as
// long as accounts can be deleted on this server.
void BackendServer::OnAccountDeleted(std::function<void(const std::string& userId)> cleanup) {
    if (!cleanup) {
        throw Engine::ArgumentNullException("An account-deletion cleanup must not be empty.");
    }
    _accountCleanups.push_back(std::move(cleanup));
}

void BackendServer::LoadSeedData(const std::string& folder) {
    const std::filesystem::path leaderboards = std::filesystem::path(folder) / "leaderboards.json";
    if (std::filesystem::exists(leaderboards)) {
        std::ifstream      file(leaderboards);
        std::ostringstream text;
        text << file.rdbuf();
        try {
            _leaderboards->LoadDefinitions(text.str());
        } catch (const Engine::ContentException& error) {
            // Rethrown as the same type with the file's path in front, since the parser is handed
            // only text and cannot name the file itself.
            throw Engine::ContentException(fmt::format("{}: {}", leaderboards.string(), error.what()));
        }
    }
}

}  // namespace Backend

/*
 * Keeps account rows and their sign-in identities in SQLite, and turns every refused request into
 * a ServerError with a status. The sign-in calls validate the identity and meet in SignInOrCreate,
 * which looks it up and, if allowed, creates the user and ties the identity to it inside one
 * AtomicScope. Linking and unlinking run an ownership query first and let LinkedAlready or
 * MayUnlink judge its result before anything is written. Device ids are rows of user_devices,
 * while the two external ids are nullable columns of users, so each kind has its own SQL but
 * shares those checks. The state lives in the database reached through _database; the class itself
 * caches nothing.
 */
#include "platform/backend/AccountService.h"

#include "platform/backend/Database.h"
#include "platform/backend/SecureRandom.h"
#include "platform/backend/ServerError.h"
#include "platform/engine/WallClock.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

// These limits are compared with std::string::size, so they count bytes: a UTF-8 text with
// accented letters reaches a limit with fewer visible characters. Each limit is inclusive, so 128
// bytes pass and 129 are refused.
constexpr size_t MaxIdLength = 128;
// A device id is the whole credential of a device sign-in: one short enough to guess would hand
// its account to whoever guesses it. The game's own are 32 characters.
constexpr size_t MinDeviceIdLength = 6;
constexpr size_t MaxUsernameLength = 128;
constexpr size_t MaxDisplayNameLength = 255;
constexpr size_t MaxAvatarUrlLength = 512;
constexpr size_t MaxShortFieldLength = 64;
constexpr size_t GeneratedUsernameLength = 10;

// The column order here is the index order ReadUser relies on, so both must change together.
// IFNULL turns an identity that is not linked into an empty text, and the trailing space lets
// FindUserWhere append its WHERE clause directly.
constexpr const char* SelectUser =
    "SELECT id, username, display_name, avatar_url, lang_tag, location, timezone, metadata, wallet, "
    "IFNULL(store_games_id, ''), IFNULL(game_center_id, ''), create_time, update_time FROM users ";

// Each optional field keeps its stored value when it is not given (a NULL parameter).
constexpr const char* UpdateAccountSql =
    "UPDATE users SET username = IFNULL(?, username), display_name = IFNULL(?, display_name), "
    "avatar_url = IFNULL(?, avatar_url), lang_tag = IFNULL(?, lang_tag), location = IFNULL(?, location), "
    "timezone = IFNULL(?, timezone), update_time = ? WHERE id = ?";

// Expects a statement built from SelectUser that already stands on a row; columns are read by
// position, not by name. Metadata and Wallet stay raw JSON text here and are not parsed.
UserRecord ReadUser(SQLite::Statement& query) {
    UserRecord user;
    user.Id = query.getColumn(0).getString();
    user.Username = query.getColumn(1).getString();
    user.DisplayName = query.getColumn(2).getString();
    user.AvatarUrl = query.getColumn(3).getString();
    user.LangTag = query.getColumn(4).getString();
    user.Location = query.getColumn(5).getString();
    user.Timezone = query.getColumn(6).getString();
    user.Metadata = query.getColumn(7).getString();
    user.Wallet = query.getColumn(8).getString();
    user.StoreGamesId = query.getColumn(9).getString();
    user.GameCenterId = query.getColumn(10).getString();
    user.CreateTimeMs = query.getColumn(11).getInt64();
    user.UpdateTimeMs = query.getColumn(12).getInt64();
    return user;
}

// `what` opens the error message, so callers pass a phrase that can start a sentence, such as "A
// store-games id".
void RequireId(const std::string& id, const char* what) {
    if (id.empty() || id.size() > MaxIdLength) {
        throw ServerError(Status::BadRequest,
                          fmt::format("{} must be 1 to {} characters long.", what, MaxIdLength));
    }
}

void RequireDeviceId(const std::string& id) {
    if (id.size() < MinDeviceIdLength || id.size() > MaxIdLength) {
        throw ServerError(Status::BadRequest, fmt::format("A device id must be {} to {} characters long.",
                                                          MinDeviceIdLength, MaxIdLength));
    }
}

// The column of an external identity. Column names come from this table only, never from a
// request, so they may be part of the SQL text.
const char* Column(bool storeGames) {
    return storeGames ? "store_games_id" : "game_center_id";
}

// The user whose `column` holds `value`; the column comes from this file, never from a request.
std::optional<UserRecord> FindUserWhere(SQLite::Database& db, const char* column, const std::string& value) {
    // Only the column name becomes part of the SQL text; the value is always bound, so quotes in
    // it cannot change the query.
    SQLite::Statement query(db, fmt::format("{}WHERE {} = ?", SelectUser, column));
    query.bind(1, value);
    // Only the first match is read, which is enough for columns where one value identifies one
    // user.
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return ReadUser(query);
}

// Sets one column of the user's row (a column name of this file) and stamps the change.
void SetUserColumn(SQLite::Database& db, const char* column, const std::string& value,
                   const std::string& userId) {
    // The value is bound as text, so this helper cannot write NULL; UnlinkExternal has its own
    // statement for that reason.
    SQLite::Statement update(db,
                             fmt::format("UPDATE users SET {} = ?, update_time = ? WHERE id = ?", column));
    update.bind(1, value);
    update.bind(2, Engine::WallClock::UtcNowMs());
    update.bind(3, userId);
    update.exec();
}

// Writes only user_devices. The account's update_time is left to the caller: LinkDevice calls
// Touch, and during account creation CreateUser has just set it. link_time later decides the order
// of the device list in GetAccount.
void InsertDevice(SQLite::Database& db, const std::string& deviceId, const std::string& userId) {
    SQLite::Statement link(db, "INSERT INTO user_devices (id, user_id, link_time) VALUES (?, ?, ?)");
    link.bind(1, deviceId);
    link.bind(2, userId);
    link.bind(3, Engine::WallClock::UtcNowMs());
    link.exec();
}

// Runs `owner` (bound to an identity, selecting its account's id): true when the identity is
// already `userId`'s, false when nobody holds it; a Conflict with `inUse` when another account does.
bool LinkedAlready(SQLite::Statement& owner, const std::string& userId, const char* inUse) {
    if (!owner.executeStep()) {
        return false;
    }
    if (owner.getColumn(0).getString() != userId) {
        throw ServerError(Status::Conflict, inUse);
    }
    return true;
}

}  // namespace

AccountService::SignIn AccountService::AuthenticateDevice(const std::string& deviceId, bool create,
                                                          const std::string& username) {
    // The length is checked before the lookup, so an id of the wrong length ends as BadRequest,
    // not as NotFound or a new account.
    RequireDeviceId(deviceId);
    SQLite::Database& db = _database.Connection();
    // The join yields a row only when both the device and its user exist. The lambda may capture
    // by reference because SignInOrCreate runs it, if at all, before returning.
    return SignInOrCreate(
        "SELECT u.id, u.username FROM user_devices d JOIN users u ON u.id = d.user_id WHERE d.id = ?",
        deviceId, create, username,
        [&db, &deviceId](const std::string& userId) { InsertDevice(db, deviceId, userId); });
}

AccountService::SignIn AccountService::AuthenticateStoreGames(const std::string& storeGamesId, bool create,
                                                              const std::string& username) {
    return AuthenticateExternal(Identity::StoreGames, storeGamesId, create, username);
}

AccountService::SignIn AccountService::AuthenticateGameCenter(const std::string& playerId, bool create,
                                                              const std::string& username) {
    return AuthenticateExternal(Identity::GameCenter, playerId, create, username);
}

AccountService::SignIn AccountService::AuthenticateExternal(Identity identity, const std::string& id,
                                                            bool create, const std::string& username) {
    const bool storeGames = identity == Identity::StoreGames;
    RequireId(id, storeGames ? "A store-games id" : "A game-centre player id");
    const char*       column = Column(storeGames);
    SQLite::Database& db = _database.Connection();
    // update_time is not written here because this runs only for a user that CreateUser has just
    // inserted with a current stamp.
    const auto        link = [&db, &id, column](const std::string& userId) {
        SQLite::Statement update(db, fmt::format("UPDATE users SET {} = ? WHERE id = ?", column));
        update.bind(1, id);
        update.bind(2, userId);
        update.exec();
    };
    return SignInOrCreate(fmt::format("SELECT id, username FROM users WHERE {} = ?", column), id, create,
                          username, link);
}

AccountService::SignIn AccountService::SignInOrCreate(const std::string& findSql, const std::string& id,
                                                      bool create, const std::string& username,
                                                      const std::function<void(const std::string&)>& link) {
    // `findSql` must have one parameter and select the user id first and the username second,
    // since the result is read by position.
    SQLite::Statement find(_database.Connection(), findSql);
    find.bind(1, id);
    // For an account that already exists, the requested `username` is ignored and the stored one
    // is returned.
    if (find.executeStep()) {
        return SignIn{find.getColumn(0).getString(), find.getColumn(1).getString(), false};
    }
    if (!create) {
        throw ServerError(Status::NotFound, "User account not found.");
    }
    // Everything from choosing the name to tying the identity happens in this scope, so Commit is
    // reached only when both the user and its identity were written. A taken username or a failing
    // link throws and leaves the scope without Commit.
    AtomicScope       transaction(_database);
    const std::string chosen = ChooseUsername(username);
    const std::string userId = CreateUser(chosen);
    // The user row has to exist first: for an external identity the link is an UPDATE by user id,
    // which would match no row before CreateUser.
    link(userId);
    transaction.Commit();
    return SignIn{userId, chosen, true};
}

// Returns a name that no user holds at the moment of the check. A requested name is taken exactly
// as given or refused, never altered to make it fit.
std::string AccountService::ChooseUsername(const std::string& requested) const {
    if (!requested.empty()) {
        if (requested.size() > MaxUsernameLength) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("A username must be at most {} characters long.", MaxUsernameLength));
        }
        if (FindUserByUsername(requested)) {
            throw ServerError(Status::Conflict, "Username is already in use.");
        }
        return requested;
    }
    // Draws a fresh candidate until one is free, so a clash with an existing name costs another
    // lookup and does not fail the sign-in.
    for (;;) {
        std::string candidate = SecureRandom::Letters(GeneratedUsernameLength);
        if (!FindUserByUsername(candidate)) {
            return candidate;
        }
    }
}

// Inserts the bare row and returns its new id. Columns not named in the INSERT take the table's
// defaults, and both times share one clock reading, so a new account has equal create and update
// times. The caller must still tie an identity to it.
std::string AccountService::CreateUser(const std::string& username) {
    const std::string id = SecureRandom::Uuid();
    const int64_t     now = Engine::WallClock::UtcNowMs();
    SQLite::Statement insert(
        _database.Connection(),
        "INSERT INTO users (id, username, create_time, update_time) VALUES (?, ?, ?, ?)");
    insert.bind(1, id);
    insert.bind(2, username);
    insert.bind(3, now);
    insert.bind(4, now);
    insert.exec();
    return id;
}

std::optional<UserRecord> AccountService::FindUser(const std::string& userId) const {
    return FindUserWhere(_database.Connection(), "id", userId);
}

std::optional<UserRecord> AccountService::FindUserByUsername(const std::string& username) const {
    return FindUserWhere(_database.Connection(), "username", username);
}

AccountRecord AccountService::GetAccount(const std::string& userId) const {
    std::optional<UserRecord> user = FindUser(userId);
    if (!user) {
        throw ServerError(Status::NotFound, "User account not found.");
    }
    AccountRecord account;
    account.User = std::move(*user);
    // rowid breaks ties between devices linked in the same millisecond, which keeps the list in a
    // stable order.
    SQLite::Statement devices(_database.Connection(),
                              "SELECT id FROM user_devices WHERE user_id = ? ORDER BY link_time, rowid");
    devices.bind(1, userId);
    while (devices.executeStep()) {
        account.DeviceIds.push_back(devices.getColumn(0).getString());
    }
    return account;
}

// Changes only the fields that are given. A missing field keeps its stored value, while a given
// but empty one overwrites it with an empty text; the username alone may not be empty. All checks
// run before the UPDATE, so one bad field means none of them is stored.
void AccountService::Update(const std::string& userId, const AccountUpdate& update) {
    RequireUser(userId);
    SQLite::Database& db = _database.Connection();
    AtomicScope       transaction(_database);
    if (update.Username) {
        if (update.Username->empty() || update.Username->size() > MaxUsernameLength) {
            throw ServerError(Status::BadRequest,
                              fmt::format("A username must be 1 to {} characters long.", MaxUsernameLength));
        }
        // The holder's id is compared so that an account may send its own current username again
        // without a Conflict.
        const std::optional<UserRecord> holder = FindUserByUsername(*update.Username);
        if (holder && holder->Id != userId) {
            throw ServerError(Status::Conflict, "Username is already in use.");
        }
    }
    // Points at the caller's optionals to avoid copying them. The name completes the error text: a
    // display name of 300 bytes gives "A display name may be at most 255 characters long."
    const struct {
        const std::optional<std::string>* value;
        const char*                       name;
        size_t                            limit;
    } limits[] = {{&update.DisplayName, "display name", MaxDisplayNameLength},
                  {&update.AvatarUrl, "avatar URL", MaxAvatarUrlLength},
                  {&update.LangTag, "language tag", MaxShortFieldLength},
                  {&update.Location, "location", MaxDisplayNameLength},
                  {&update.Timezone, "time zone", MaxShortFieldLength}};
    for (const auto& field : limits) {
        if (*field.value && (*field.value)->size() > field.limit) {
            throw ServerError(Status::BadRequest, fmt::format("A {} may be at most {} characters long.",
                                                              field.name, field.limit));
        }
    }
    SQLite::Statement                 statement(db, UpdateAccountSql);
    // The order must match the first six parameters of UpdateAccountSql; swapping two entries
    // would store values in the wrong columns without any error.
    const std::optional<std::string>* fields[] = {&update.Username, &update.DisplayName, &update.AvatarUrl,
                                                  &update.LangTag,  &update.Location,    &update.Timezone};
    int                               index = 1;
    for (const std::optional<std::string>* field : fields) {
        if (*field) {
            statement.bind(index, **field);
        } else {
            // Binding an index without a value binds NULL, which IFNULL in the statement turns
            // back into the stored value.
            statement.bind(index);
        }
        ++index;
    }
    // After the six fields the index is 7, so the time goes to parameter 7 and the user id to
    // parameter 8.
    statement.bind(index++, Engine::WallClock::UtcNowMs());
    statement.bind(index, userId);
    statement.exec();
    transaction.Commit();
}

void AccountService::LinkDevice(const std::string& userId, const std::string& deviceId) {
    RequireDeviceId(deviceId);
    // Checked before the insert so that an unknown user is answered with NotFound and no device
    // row is written for it.
    RequireUser(userId);
    SQLite::Database& db = _database.Connection();
    SQLite::Statement owner(db, "SELECT user_id FROM user_devices WHERE id = ?");
    owner.bind(1, deviceId);
    // A repeated link ends here, before the insert and before Touch, so it does not change
    // update_time either.
    if (LinkedAlready(owner, userId, "Device ID already in use.")) {
        return;
    }
    InsertDevice(db, deviceId, userId);
    Touch(userId);
}

void AccountService::MoveDevice(const std::string& userId, const std::string& deviceId,
                                const std::string& fromUserId) {
    RequireDeviceId(deviceId);
    RequireUser(userId);
    SQLite::Database& db = _database.Connection();
    // Ownership test and move are one statement: the row changes only if `fromUserId` holds the
    // device at that moment. link_time is not touched, so the device keeps its original link time
    // in the new account's list.
    SQLite::Statement move(db, "UPDATE user_devices SET user_id = ? WHERE id = ? AND user_id = ?");
    move.bind(1, userId);
    move.bind(2, deviceId);
    move.bind(3, fromUserId);
    // exec returns the number of changed rows; 0 covers both an unknown device and one held by
    // some other account.
    if (move.exec() == 0) {
        throw ServerError(Status::NotFound, "Device ID not found on the account it is moved from.");
    }
    // Both accounts are stamped because the device list of each has changed.
    Touch(userId);
    Touch(fromUserId);
}

void AccountService::UnlinkDevice(const std::string& userId, const std::string& deviceId) {
    // There is no length check on the device id here: an id the account does not hold, whatever
    // its length, simply ends as no change.
    RequireUser(userId);
    SQLite::Database& db = _database.Connection();
    SQLite::Statement owner(db, "SELECT 1 FROM user_devices WHERE id = ? AND user_id = ?");
    owner.bind(1, deviceId);
    owner.bind(2, userId);
    if (!MayUnlink(owner, userId)) {
        return;
    }
    SQLite::Statement unlink(db, "DELETE FROM user_devices WHERE id = ? AND user_id = ?");
    unlink.bind(1, deviceId);
    unlink.bind(2, userId);
    unlink.exec();
    Touch(userId);
}

void AccountService::LinkStoreGames(const std::string& userId, const std::string& storeGamesId) {
    LinkExternal(Identity::StoreGames, userId, storeGamesId);
}

void AccountService::UnlinkStoreGames(const std::string& userId, const std::string& storeGamesId) {
    UnlinkExternal(Identity::StoreGames, userId, storeGamesId);
}

void AccountService::LinkGameCenter(const std::string& userId, const std::string& playerId) {
    LinkExternal(Identity::GameCenter, userId, playerId);
}

void AccountService::UnlinkGameCenter(const std::string& userId, const std::string& playerId) {
    UnlinkExternal(Identity::GameCenter, userId, playerId);
}

void AccountService::LinkExternal(Identity identity, const std::string& userId, const std::string& id) {
    const bool storeGames = identity == Identity::StoreGames;
    RequireId(id, storeGames ? "A store-games id" : "A game-centre player id");
    RequireUser(userId);
    SQLite::Database& db = _database.Connection();
    SQLite::Statement owner(db, fmt::format("SELECT id FROM users WHERE {} = ?", Column(storeGames)));
    owner.bind(1, id);
    // Both Conflict and the unchanged repeat are settled here, so below this point nobody holds
    // the id.
    if (LinkedAlready(owner, userId,
                      storeGames ? "Store-games ID already in use." : "Game-centre ID already in use.")) {
        return;
    }
    // An account has one column per external service, so linking a new id replaces the one it held
    // there before. SetUserColumn also stamps update_time, which makes Touch unnecessary.
    SetUserColumn(db, Column(storeGames), id, userId);
}

void AccountService::UnlinkExternal(Identity identity, const std::string& userId, const std::string& id) {
    const bool storeGames = identity == Identity::StoreGames;
    RequireUser(userId);
    SQLite::Database& db = _database.Connection();
    // The id must match the stored one, so a request naming an outdated id leaves the current link
    // alone.
    SQLite::Statement holds(db,
                            fmt::format("SELECT 1 FROM users WHERE id = ? AND {} = ?", Column(storeGames)));
    holds.bind(1, userId);
    holds.bind(2, id);
    if (!MayUnlink(holds, userId)) {
        return;
    }
    // NULL, not an empty text, marks the identity as absent: IdentityCount uses COUNT on this
    // column, which skips NULL but would count an empty text as an identity.
    SQLite::Statement unlink(
        db, fmt::format("UPDATE users SET {} = NULL, update_time = ? WHERE id = ?", Column(storeGames)));
    unlink.bind(1, Engine::WallClock::UtcNowMs());
    unlink.bind(2, userId);
    unlink.exec();
}

std::string AccountService::UpdateWallet(const std::string&                    userId,
                                         const std::map<std::string, int64_t>& changes) {
    const std::optional<UserRecord> user = FindUser(userId);
    if (!user) {
        throw ServerError(Status::NotFound, "User account not found.");
    }
    // With exceptions switched off, unreadable text gives a discarded value that is not an object,
    // so the wallet then starts empty instead of the call failing.
    nlohmann::ordered_json wallet = nlohmann::ordered_json::parse(user->Wallet, nullptr, false);
    if (!wallet.is_object()) {
        wallet = nlohmann::ordered_json::object();
    }
    // Works on the copy in memory and stores it only after the whole loop, so a refused currency
    // leaves the stored wallet as it was. With {"gold":50}, the changes gold -20 and gem +5 give
    // {"gold":30,"gem":5}; gold -60 would give -10 and throws.
    for (const auto& [currency, change] : changes) {
        // A currency that is absent or not stored as an integer counts as 0, so a positive change
        // creates or replaces it and a negative one is refused.
        const int64_t held = wallet.contains(currency) && wallet[currency].is_number_integer()
                                 ? wallet[currency].get<int64_t>()
                                 : 0;
        if (held + change < 0) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Wallet currency '{}' cannot go below zero.", currency));
        }
        wallet[currency] = held + change;
    }
    const std::string text = wallet.dump();
    SetUserColumn(_database.Connection(), "wallet", text, userId);
    return text;
}

void AccountService::SetMetadata(const std::string& userId, const std::string& metadata) {
    // A parse failure yields a discarded value, not an exception, so malformed text and valid JSON
    // of another kind, such as an array, get the same BadRequest.
    if (!nlohmann::json::parse(metadata, nullptr, false).is_object()) {
        throw ServerError(Status::BadRequest, "Account metadata must be a JSON object.");
    }
    RequireUser(userId);
    // The text is stored exactly as received, with its spacing and key order, because the parsed
    // form is used only for the check.
    SetUserColumn(_database.Connection(), "metadata", metadata, userId);
}

// An unknown user id deletes nothing and raises no error. Device rows go first, so no device is
// left pointing at a missing user between the two statements.
void AccountService::Remove(const std::string& userId) {
    SQLite::Database& db = _database.Connection();
    SQLite::Statement devices(db, "DELETE FROM user_devices WHERE user_id = ?");
    devices.bind(1, userId);
    devices.exec();
    SQLite::Statement user(db, "DELETE FROM users WHERE id = ?");
    user.bind(1, userId);
    user.exec();
}

bool AccountService::MayUnlink(SQLite::Statement& holds, const std::string& userId) const {
    // This comes before the count so that an identity the account does not hold is never answered
    // with Forbidden, even when the account has just one left.
    if (!holds.executeStep()) {
        return false;
    }
    // The count still includes the identity about to go: 2 leaves one behind and is allowed, 1
    // would leave none.
    if (IdentityCount(userId) <= 1) {
        throw ServerError(Status::Forbidden, "Cannot unlink the last account identifier.");
    }
    return true;
}

// Adds the device rows to the external columns that are not NULL: two devices and a store-games id
// give 3. ?1 appears twice but is bound once, and an unknown user gives 0 because COUNT without
// grouping always returns a row.
int AccountService::IdentityCount(const std::string& userId) const {
    SQLite::Statement count(
        _database.Connection(),
        "SELECT (SELECT COUNT(*) FROM user_devices WHERE user_id = ?1) + "
        "(SELECT COUNT(store_games_id) + COUNT(game_center_id) FROM users WHERE id = ?1)");
    count.bind(1, userId);
    count.executeStep();
    return count.getColumn(0).getInt();
}

// Without this check an UPDATE for an unknown user would match no row and look like a success.
void AccountService::RequireUser(const std::string& userId) const {
    SQLite::Statement query(_database.Connection(), "SELECT 1 FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) {
        throw ServerError(Status::NotFound, "User account not found.");
    }
}

// Needed after writes that reach only user_devices; statements that change users itself set
// update_time on their own.
void AccountService::Touch(const std::string& userId) {
    SQLite::Statement update(_database.Connection(), "UPDATE users SET update_time = ? WHERE id = ?");
    update.bind(1, Engine::WallClock::UtcNowMs());
    update.bind(2, userId);
    update.exec();
}

}  // namespace Backend

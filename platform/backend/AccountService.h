#pragma once

#include "platform/backend/Records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace SQLite {
class Statement;
}

namespace Backend {

class Database;

// Accounts and the identities that sign in to them: device ids (many per account), one
// store-games id and one game-centre id. An identity belongs to at most one account; an account
// keeps at least one identity, so it can always be signed in to again.
class AccountService {
public:
    struct SignIn {
        std::string UserId;
        std::string Username;
        bool        Created = false;
    };

    explicit AccountService(Database& database) : _database(database) {}

    // Finds the account of the identity, or creates one when `create` is set (NotFound when it
    // is not). A new account takes `username`, or ten random letters when that is empty.
    SignIn AuthenticateDevice(const std::string& deviceId, bool create, const std::string& username);
    SignIn AuthenticateStoreGames(const std::string& storeGamesId, bool create, const std::string& username);
    SignIn AuthenticateGameCenter(const std::string& playerId, bool create, const std::string& username);

    std::optional<UserRecord> FindUser(const std::string& userId) const;
    std::optional<UserRecord> FindUserByUsername(const std::string& username) const;
    // NotFound when there is no such account.
    AccountRecord GetAccount(const std::string& userId) const;

    // Conflict when the new username belongs to another account.
    void Update(const std::string& userId, const AccountUpdate& update);

    // Linking an identity of another account is a Conflict; linking one that is already this
    // account's changes nothing. Unlinking the account's last identity is Forbidden; unlinking an
    // identity the account does not hold changes nothing.
    void LinkDevice(const std::string& userId, const std::string& deviceId);
    // Moves a device id from the account that holds it to `userId`; the caller has proved it
    // holds a session of both accounts. Throws NotFound when `fromUserId` does not hold the id.
    void MoveDevice(const std::string& userId, const std::string& deviceId, const std::string& fromUserId);
    void UnlinkDevice(const std::string& userId, const std::string& deviceId);
    void LinkStoreGames(const std::string& userId, const std::string& storeGamesId);
    void UnlinkStoreGames(const std::string& userId, const std::string& storeGamesId);
    void LinkGameCenter(const std::string& userId, const std::string& playerId);
    void UnlinkGameCenter(const std::string& userId, const std::string& playerId);

    // Adds each change to the wallet and answers the new wallet text. A currency may not go below
    // zero (BadRequest, and nothing changes).
    std::string UpdateWallet(const std::string& userId, const std::map<std::string, int64_t>& changes);
    // Replaces the account's metadata; `metadata` must be a JSON object text.
    void SetMetadata(const std::string& userId, const std::string& metadata);

    // Removes the account row and its devices (BackendServer::DeleteAccount removes the rest).
    void Remove(const std::string& userId);

private:
    enum class Identity { StoreGames, GameCenter };

    SignIn AuthenticateExternal(Identity identity, const std::string& id, bool create,
                                const std::string& username);
    // Signs in to the account that `findSql` (with `id` bound) selects as (id, username); when there
    // is none and `create` is set, creates one and has `link` tie the identity to the new user id.
    SignIn      SignInOrCreate(const std::string& findSql, const std::string& id, bool create,
                               const std::string& username, const std::function<void(const std::string&)>& link);
    void        LinkExternal(Identity identity, const std::string& userId, const std::string& id);
    void        UnlinkExternal(Identity identity, const std::string& userId, const std::string& id);
    std::string CreateUser(const std::string& username);
    std::string ChooseUsername(const std::string& requested) const;
    // Runs `holds` (bound to the account and an identity): false when the account does not hold
    // the identity, Forbidden when it is the account's last one, true when it may be unlinked.
    bool MayUnlink(SQLite::Statement& holds, const std::string& userId) const;
    int  IdentityCount(const std::string& userId) const;
    void RequireUser(const std::string& userId) const;
    void Touch(const std::string& userId);

    Database& _database;
};

}  // namespace Backend

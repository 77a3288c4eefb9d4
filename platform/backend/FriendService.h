#pragma once

#include "platform/backend/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace Backend {

class AccountService;
class Database;

// Friendships, kept from both sides: adding someone sends an invite (his side shows it received),
// adding back makes both sides mutual, and deleting removes both sides.
class FriendService {
public:
    FriendService(Database& database, const AccountService& accounts)
        : _database(database), _accounts(accounts) {}

    // Adds each user named by id or by username (NotFound for one that does not exist, BadRequest
    // for the caller himself); a friendship already there is left as it is.
    void Add(const std::string& callerId, const std::vector<std::string>& ids,
             const std::vector<std::string>& usernames);
    void Delete(const std::string& callerId, const std::vector<std::string>& ids,
                const std::vector<std::string>& usernames);
    // The caller's friends in one state, or in any when none is given, mutual ones first, then by
    // the time the friendship last changed. `limit` is 1 to 1000; the cursor is the one a previous
    // page answered.
    FriendPage List(const std::string& callerId, std::optional<FriendState> state, int32_t limit,
                    const std::string& cursor) const;
    void       RemoveAllOf(const std::string& userId);

private:
    std::vector<std::string>   Resolve(const std::string& callerId, const std::vector<std::string>& ids,
                                       const std::vector<std::string>& usernames) const;
    std::optional<FriendState> StateOf(const std::string& userId, const std::string& friendId) const;
    void SetState(const std::string& userId, const std::string& friendId, FriendState state);

    Database&             _database;
    const AccountService& _accounts;
};

}  // namespace Backend

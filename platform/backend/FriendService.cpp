/*
 * Keeps a friendship as two rows in the friends table, one per direction, and changes both
 * together. Add and Delete first turn ids and usernames into checked user ids through Resolve,
 * then write inside an AtomicScope, so one failing target undoes the whole call. StateOf and
 * SetState handle a single direction, leaving it to Add to write the matching pair. List reads the
 * caller's own rows and joins them with account records page by page.
 */
#include "platform/backend/FriendService.h"

#include "platform/backend/AccountService.h"
#include "platform/backend/Database.h"
#include "platform/backend/PageCursor.h"
#include "platform/backend/ServerError.h"
#include "platform/engine/WallClock.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {
namespace {

constexpr int32_t MaxLimit = 1000;

}  // namespace

// Gives ids first, then usernames, and throws at the first unknown one. Duplicates are kept: a
// user named both by id and by username appears twice.
std::vector<std::string> FriendService::Resolve(const std::string&              callerId,
                                                const std::vector<std::string>& ids,
                                                const std::vector<std::string>& usernames) const {
    std::vector<std::string> resolved;
    for (const std::string& id : ids) {
        if (!_accounts.FindUser(id)) {
            throw ServerError(Status::NotFound, fmt::format("User '{}' not found.", id));
        }
        resolved.push_back(id);
    }
    for (const std::string& username : usernames) {
        const std::optional<UserRecord> user = _accounts.FindUserByUsername(username);
        if (!user) {
            throw ServerError(Status::NotFound, fmt::format("User '{}' not found.", username));
        }
        resolved.push_back(user->Id);
    }
    // Checked on the resolved ids, so it also catches a caller who gave his own username.
    for (const std::string& id : resolved) {
        if (id == callerId) {
            throw ServerError(Status::BadRequest, "A user cannot befriend himself.");
        }
    }
    return resolved;
}

void FriendService::Add(const std::string& callerId, const std::vector<std::string>& ids,
                        const std::vector<std::string>& usernames) {
    // Resolving comes before the scope, so a bad name is refused before anything is written.
    const std::vector<std::string> targets = Resolve(callerId, ids, usernames);
    AtomicScope                    scope(_database);
    for (const std::string& target : targets) {
        // If A adds B, A's row becomes InviteSent and B's InviteReceived. When B then adds A, B
        // finds InviteReceived and both rows become Mutual. InviteSent and Mutual match neither
        // branch, so a repeated target changes nothing.
        const std::optional<FriendState> mine = StateOf(callerId, target);
        if (!mine) {
            SetState(callerId, target, FriendState::InviteSent);
            SetState(target, callerId, FriendState::InviteReceived);
        } else if (*mine == FriendState::InviteReceived) {
            SetState(callerId, target, FriendState::Mutual);
            SetState(target, callerId, FriendState::Mutual);
        }
    }
    scope.Commit();
}

void FriendService::Delete(const std::string& callerId, const std::vector<std::string>& ids,
                           const std::vector<std::string>& usernames) {
    const std::vector<std::string> targets = Resolve(callerId, ids, usernames);
    AtomicScope                    scope(_database);
    for (const std::string& target : targets) {
        // The numbered parameters are each used twice, so one statement covers both directions. It
        // also withdraws or declines a pending invite, and matching no row is no error.
        SQLite::Statement remove(_database.Connection(),
                                 "DELETE FROM friends WHERE (user_id = ?1 AND friend_id = ?2) "
                                 "OR (user_id = ?2 AND friend_id = ?1)");
        remove.bind(1, callerId);
        remove.bind(2, target);
        remove.exec();
    }
    scope.Commit();
}

FriendPage FriendService::List(const std::string& callerId, std::optional<FriendState> state, int32_t limit,
                               const std::string& cursor) const {
    if (limit < 1 || limit > MaxLimit) {
        throw ServerError(Status::BadRequest, fmt::format("The limit must be 1 to {}.", MaxLimit));
    }
    const int64_t     offset = PageCursor::Parse(cursor);
    // With no state given both placeholders are NULL, and the IS NULL test lets all states
    // through. Ending the sort on friend_id fixes the order of rows with equal times, so
    // consecutive pages agree on it.
    SQLite::Statement query(
        _database.Connection(),
        "SELECT friend_id, state, update_time FROM friends WHERE user_id = ? "
        "AND (? IS NULL OR state = ?) ORDER BY state, update_time, friend_id LIMIT ? OFFSET ?");
    query.bind(1, callerId);
    if (state) {
        query.bind(2, static_cast<int32_t>(*state));
        query.bind(3, static_cast<int32_t>(*state));
    } else {
        query.bind(2);
        query.bind(3);
    }
    // One more than asked tells whether another page follows.
    query.bind(4, static_cast<int64_t>(limit) + 1);
    query.bind(5, offset);
    FriendPage page;
    while (query.executeStep()) {
        // With limit 2, offset 0 and three friends whose accounts are all found, the query yields
        // three rows; the third finds the page full, sets the cursor to "2" and is left for the
        // next page.
        if (static_cast<int32_t>(page.Friends.size()) == limit) {
            page.Cursor = std::to_string(offset + limit);
            break;
        }
        std::optional<UserRecord> user = _accounts.FindUser(query.getColumn(0).getString());
        if (!user) {
            continue;
        }
        FriendRecord record;
        record.User = std::move(*user);
        record.State = static_cast<FriendState>(query.getColumn(1).getInt());
        record.UpdateTimeMs = query.getColumn(2).getInt64();
        page.Friends.push_back(std::move(record));
    }
    return page;
}

// Clears both directions, so the user also vanishes from other people's lists.
void FriendService::RemoveAllOf(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(),
                             "DELETE FROM friends WHERE user_id = ?1 OR friend_id = ?1");
    remove.bind(1, userId);
    remove.exec();
}

std::optional<FriendState> FriendService::StateOf(const std::string& userId,
                                                  const std::string& friendId) const {
    SQLite::Statement query(_database.Connection(),
                            "SELECT state FROM friends WHERE user_id = ? AND friend_id = ?");
    query.bind(1, userId);
    query.bind(2, friendId);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return static_cast<FriendState>(query.getColumn(0).getInt());
}

// The table's primary key on the pair turns a second write into an update. The state is stored as
// the enum's number, so renumbering FriendState would change the meaning of existing rows and the
// order List sorts them in.
void FriendService::SetState(const std::string& userId, const std::string& friendId, FriendState state) {
    SQLite::Statement upsert(
        _database.Connection(),
        "INSERT INTO friends (user_id, friend_id, state, update_time) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (user_id, friend_id) DO UPDATE SET state = excluded.state, "
        "update_time = excluded.update_time");
    upsert.bind(1, userId);
    upsert.bind(2, friendId);
    upsert.bind(3, static_cast<int32_t>(state));
    upsert.bind(4, Engine::WallClock::UtcNowMs());
    upsert.exec();
}

}  // namespace Backend

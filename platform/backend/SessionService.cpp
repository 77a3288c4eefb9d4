#include "platform/backend/SessionService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/SessionToken.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace Backend {

SessionService::SessionService(Database& database, int64_t lifetimeSeconds, int64_t refreshLifetimeSeconds)
    : _database(database), _lifetimeSeconds(lifetimeSeconds),
      _refreshLifetimeSeconds(refreshLifetimeSeconds) {
    if (lifetimeSeconds <= 0 || refreshLifetimeSeconds < lifetimeSeconds) {
        throw Engine::ArgumentOutOfRangeException(
            "A session must last a positive time, and its refresh token at least as long.");
    }
}

SessionGrant SessionService::Issue(const std::string& userId, const std::string& username, bool created) {
    DropLapsed();
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    SessionGrant  grant;
    grant.Token = SessionToken::Issue({userId, username, now + _lifetimeSeconds});
    grant.RefreshToken = SessionToken::Issue({userId, username, now + _refreshLifetimeSeconds});
    grant.Created = created;
    SQLite::Statement insert(_database.Connection(), "INSERT INTO sessions (token, refresh_token, user_id, "
                                                     "expires, refresh_expires) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, grant.Token);
    insert.bind(2, grant.RefreshToken);
    insert.bind(3, userId);
    insert.bind(4, now + _lifetimeSeconds);
    insert.bind(5, now + _refreshLifetimeSeconds);
    insert.exec();
    return grant;
}

Caller SessionService::Check(const std::string& token) const {
    if (token.empty()) {
        throw ServerError(Status::Unauthorized, "Auth token required.");
    }
    SQLite::Statement query(
        _database.Connection(),
        "SELECT s.user_id, u.username, s.expires FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.token = ?");
    query.bind(1, token);
    if (!query.executeStep()) {
        throw ServerError(Status::Unauthorized, "Auth token invalid.");
    }
    if (query.getColumn(2).getInt64() <= Engine::WallClock::UtcNowSeconds()) {
        throw ServerError(Status::Unauthorized, "Auth token expired.");
    }
    return Caller{query.getColumn(0).getString(), query.getColumn(1).getString()};
}

SessionGrant SessionService::Refresh(const std::string& refreshToken) {
    if (refreshToken.empty()) {
        throw ServerError(Status::Unauthorized, "Refresh token required.");
    }
    SQLite::Database& db = _database.Connection();
    SQLite::Statement query(db, "SELECT s.user_id, u.username, s.refresh_expires FROM sessions s "
                                "JOIN users u ON u.id = s.user_id WHERE s.refresh_token = ?");
    query.bind(1, refreshToken);
    if (!query.executeStep()) {
        throw ServerError(Status::Unauthorized, "Refresh token invalid.");
    }
    if (query.getColumn(2).getInt64() <= Engine::WallClock::UtcNowSeconds()) {
        throw ServerError(Status::Unauthorized, "Refresh token has expired.");
    }
    const std::string userId = query.getColumn(0).getString();
    const std::string username = query.getColumn(1).getString();
    AtomicScope       transaction(_database);
    SQLite::Statement remove(db, "DELETE FROM sessions WHERE refresh_token = ?");
    remove.bind(1, refreshToken);
    remove.exec();
    SessionGrant grant = Issue(userId, username, false);
    transaction.Commit();
    return grant;
}

void SessionService::Logout(const std::string& token, const std::string& refreshToken) {
    SQLite::Statement remove(_database.Connection(),
                             "DELETE FROM sessions WHERE token = ? OR refresh_token = ?");
    remove.bind(1, token);
    remove.bind(2, refreshToken);
    remove.exec();
}

void SessionService::RevokeAll(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM sessions WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

void SessionService::DropLapsed() {
    // Sessions whose refresh token has lapsed can never be used again; dropping them at each
    // sign-in keeps the table from growing with every start of the game.
    SQLite::Statement remove(_database.Connection(), "DELETE FROM sessions WHERE refresh_expires <= ?");
    remove.bind(1, Engine::WallClock::UtcNowSeconds());
    remove.exec();
}

}  // namespace Backend

/*
 * Keeps sign-in sessions as rows of the sessions table, one row for each pair of tokens, holding
 * the SHA-256 of a token in place of its text. Issue mints both tokens and inserts the row; Check
 * and Refresh hash what the caller presents and look that hash up; Logout, RevokeAll and
 * DropLapsed delete rows. Refresh uses up its row and goes through Issue for the next one, inside
 * one transaction. The constructor converts rows still in the clear before any lookup runs,
 * because lookups compare hashes only.
 */
#include "platform/backend/SessionService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/SessionToken.h"
#include "platform/backend/Sha256.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"

#include <string>
#include <utility>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

namespace Backend {

SessionService::SessionService(Database& database, int64_t lifetimeSeconds, int64_t refreshLifetimeSeconds)
    : _database(database), _lifetimeSeconds(lifetimeSeconds),
      _refreshLifetimeSeconds(refreshLifetimeSeconds) {
    // DropLapsed deletes by refresh_expires alone, so a refresh lifetime shorter than the
    // session's would delete rows whose auth token is still valid. Lifetimes of 3600 and 3600
    // pass, 3600 and 3599 are refused.
    if (lifetimeSeconds <= 0 || refreshLifetimeSeconds < lifetimeSeconds) {
        throw Engine::ArgumentOutOfRangeException(
            "A session must last a positive time, and its refresh token at least as long.");
    }
    // Runs after the range check, so refused arguments leave the table untouched.
    HashStoredTokens();
}

// Converts in two passes, first collecting the rows and then rewriting them in one transaction.
// Running it again changes nothing, since a hexadecimal hash holds no dot and the query no longer
// finds the row.
void SessionService::HashStoredTokens() {
    // Tokens are "<claims>.<secret>" and hashes plain hexadecimal: rows that still hold tokens in
    // the clear (a database of an earlier build) get their hashes in place, so sessions go on.
    SQLite::Database& db = _database.Connection();
    SQLite::Statement query(db, "SELECT token, refresh_token FROM sessions WHERE instr(token, '.') > 0 "
                                "OR instr(refresh_token, '.') > 0");
    // The rows are copied out first because updating the table while the SELECT still steps
    // through it could make SQLite skip or revisit rows.
    std::vector<std::pair<std::string, std::string>> clear;
    while (query.executeStep()) {
        clear.emplace_back(query.getColumn(0).getString(), query.getColumn(1).getString());
    }
    if (clear.empty()) {
        return;
    }
    AtomicScope transaction(_database);
    for (const auto& [token, refreshToken] : clear) {
        SQLite::Statement update(db, "UPDATE sessions SET token = ?, refresh_token = ? WHERE token = ?");
        // Each column is tested by itself, as the query also finds rows where just one of the two
        // is in the clear. Hashing a value that is already a hash would make every later lookup of
        // that token fail.
        update.bind(1, token.find('.') == std::string::npos ? token : Sha256Hex(token));
        update.bind(2, refreshToken.find('.') == std::string::npos ? refreshToken : Sha256Hex(refreshToken));
        // The row is found by its old token value, which it holds until this statement replaces
        // it.
        update.bind(3, token);
        update.exec();
    }
    transaction.Commit();
}

// The returned grant carries both tokens in the clear, and the row gets only their hashes, so a
// token lost by the client cannot be read back from the table.
SessionGrant SessionService::Issue(const std::string& userId, const std::string& username, bool created) {
    DropLapsed();
    // One clock reading serves the claims and the columns, so the expiry a client reads from its
    // token equals the one the server enforces. With now at 1000 and lifetimes of 3600 and 86400,
    // both say 4600 for the auth token and 87400 for the refresh token.
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    SessionGrant  grant;
    grant.Token = SessionToken::Issue({userId, username, now + _lifetimeSeconds});
    grant.RefreshToken = SessionToken::Issue({userId, username, now + _refreshLifetimeSeconds});
    grant.Created = created;
    SQLite::Statement insert(_database.Connection(), "INSERT INTO sessions (token, refresh_token, user_id, "
                                                     "expires, refresh_expires) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, Sha256Hex(grant.Token));
    insert.bind(2, Sha256Hex(grant.RefreshToken));
    insert.bind(3, userId);
    insert.bind(4, now + _lifetimeSeconds);
    insert.bind(5, now + _refreshLifetimeSeconds);
    insert.exec();
    return grant;
}

// Decides by the stored row and never by the claims inside the token. The username comes from the
// users table, so it is the current one even if the token was issued under another, and the join
// finds no row once the account is gone.
Caller SessionService::Check(const std::string& token) const {
    if (token.empty()) {
        throw ServerError(Status::Unauthorized, "Auth token required.");
    }
    const Database::Prepared query = _database.Prepare(
        "SELECT s.user_id, u.username, s.expires FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.token = ?");
    query->bind(1, Sha256Hex(token));
    if (!query->executeStep()) {
        throw ServerError(Status::Unauthorized, "Auth token invalid.");
    }
    // The expiry second itself no longer counts: a session that expires at 4600 is accepted up to
    // 4599.
    if (query->getColumn(2).getInt64() <= Engine::WallClock::UtcNowSeconds()) {
        throw ServerError(Status::Unauthorized, "Auth token expired.");
    }
    return Caller{query->getColumn(0).getString(), query->getColumn(1).getString()};
}

// Works with the refresh token alone, so a session whose auth token has expired can still be
// renewed. Each refresh token works once, as its row is deleted here.
SessionGrant SessionService::Refresh(const std::string& refreshToken) {
    if (refreshToken.empty()) {
        throw ServerError(Status::Unauthorized, "Refresh token required.");
    }
    SQLite::Database& db = _database.Connection();
    SQLite::Statement query(db, "SELECT s.user_id, u.username, s.refresh_expires FROM sessions s "
                                "JOIN users u ON u.id = s.user_id WHERE s.refresh_token = ?");
    query.bind(1, Sha256Hex(refreshToken));
    if (!query.executeStep()) {
        throw ServerError(Status::Unauthorized, "Refresh token invalid.");
    }
    if (query.getColumn(2).getInt64() <= Engine::WallClock::UtcNowSeconds()) {
        throw ServerError(Status::Unauthorized, "Refresh token has expired.");
    }
    const std::string userId = query.getColumn(0).getString();
    const std::string username = query.getColumn(1).getString();
    // The delete and the new row belong together: if Issue throws, the old session must survive,
    // or the player would be left with neither pair.
    AtomicScope       transaction(_database);
    SQLite::Statement remove(db, "DELETE FROM sessions WHERE refresh_token = ?");
    remove.bind(1, Sha256Hex(refreshToken));
    remove.exec();
    SessionGrant grant = Issue(userId, username, false);
    transaction.Commit();
    return grant;
}

void SessionService::Logout(const std::string& userId, const std::string& token,
                            const std::string& refreshToken) {
    // An omitted token stays an empty string; the stored hashes are 64 characters long, so it
    // matches none of them.
    const std::string tokenHash = token.empty() ? std::string() : Sha256Hex(token);
    const std::string refreshHash = refreshToken.empty() ? std::string() : Sha256Hex(refreshToken);
    // Only the caller's own sessions: a token of another player's session is refused.
    SQLite::Statement owners(
        _database.Connection(),
        "SELECT 1 FROM sessions WHERE (token = ? OR refresh_token = ?) AND user_id != ?");
    owners.bind(1, tokenHash);
    owners.bind(2, refreshHash);
    owners.bind(3, userId);
    // This test comes before the delete, so a call that pairs the caller's own token with another
    // player's ends neither session.
    if (owners.executeStep()) {
        throw ServerError(Status::Forbidden, "A session of another player cannot be ended.");
    }
    // Either token is enough to end a session, and two tokens from different sessions of the
    // player end both. Deleting no row is no error.
    SQLite::Statement remove(_database.Connection(),
                             "DELETE FROM sessions WHERE user_id = ? AND (token = ? OR refresh_token = ?)");
    remove.bind(1, userId);
    remove.bind(2, tokenHash);
    remove.bind(3, refreshHash);
    remove.exec();
}

// Ends the user's sessions on every device; Check and Refresh then find no row for their tokens
// and answer Unauthorized.
void SessionService::RevokeAll(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM sessions WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

void SessionService::DropLapsed() {
    // Sessions whose refresh token has lapsed can never be used again; dropping them at each
    // sign-in keeps the table from growing with every start of the game.
    SQLite::Statement remove(_database.Connection(), "DELETE FROM sessions WHERE refresh_expires <= ?");
    // The comparison is the same as in Refresh, so the rows removed are those Refresh would refuse
    // as expired.
    remove.bind(1, Engine::WallClock::UtcNowSeconds());
    remove.exec();
}

}  // namespace Backend

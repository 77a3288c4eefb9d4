#pragma once

#include "platform/backend/Records.h"

#include <cstdint>
#include <string>

namespace Backend {

class Database;

// Issues and checks sessions. A session is a pair of tokens (SessionToken): the auth token every
// call carries, valid for the session lifetime, and the refresh token that buys a new pair, valid
// for longer. The server keeps only a hash of each (Sha256Hex) and compares hashes. Expiry is read
// on the engine's wall clock.
class SessionService {
public:
    SessionService(Database& database, int64_t lifetimeSeconds, int64_t refreshLifetimeSeconds);

    SessionGrant Issue(const std::string& userId, const std::string& username, bool created);
    // The caller the token belongs to; Unauthorized when the token is unknown (never issued,
    // logged out, refreshed away, or its account deleted) or expired.
    Caller Check(const std::string& token) const;
    // A new pair for the refresh token's session, which ends; Unauthorized as for Check.
    SessionGrant Refresh(const std::string& refreshToken);
    // Ends the player's session of either token; unknown tokens are ignored, and a token of another
    // player's session is Forbidden.
    void Logout(const std::string& userId, const std::string& token, const std::string& refreshToken);
    void RevokeAll(const std::string& userId);

private:
    void DropLapsed();
    void HashStoredTokens();

    Database& _database;
    int64_t   _lifetimeSeconds;
    int64_t   _refreshLifetimeSeconds;
};

}  // namespace Backend

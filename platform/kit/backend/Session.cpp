/*
 * Holds a session's tokens beside the user and expiry read from them. The constructor, Restore and
 * later refreshes all fill the fields through Update. The expiry checks compare the stored Unix
 * seconds with a time, without parsing a token again.
 */
#include "platform/kit/backend/Session.h"

#include "platform/backend/SessionToken.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"

namespace MetaKit {

Session::Session(std::string authToken, std::string refreshToken, bool created) : _created(created) {
    Update(std::move(authToken), std::move(refreshToken));
}

std::shared_ptr<Session> Session::Restore(std::string authToken, std::string refreshToken) {
    // Checked first because the constructor would throw on the same text.
    if (authToken.empty() || !Backend::SessionToken::ReadClaims(authToken)) {
        return nullptr;
    }
    return std::make_shared<Session>(std::move(authToken), std::move(refreshToken), false);
}

// The expiry second itself counts as expired: with _expireTime 1000, 999 gives false and 1000
// gives true.
bool Session::HasExpired(Engine::DateTime offset) const {
    return offset.ToUnixSeconds() >= _expireTime;
}

bool Session::HasRefreshExpired(Engine::DateTime offset) const {
    return offset.ToUnixSeconds() >= _refreshExpireTime;
}

bool Session::IsExpired() const {
    return Engine::WallClock::UtcNowSeconds() >= _expireTime;
}

bool Session::IsRefreshExpired() const {
    return Engine::WallClock::UtcNowSeconds() >= _refreshExpireTime;
}

void Session::Update(std::string authToken, std::string refreshToken) {
    // Read before any field changes, so a rejected token leaves the session as it was.
    const std::optional<Backend::SessionClaims> claims = Backend::SessionToken::ReadClaims(authToken);
    if (!claims) {
        throw Engine::ArgumentException("The auth token is not a session token.");
    }
    _authToken = std::move(authToken);
    _userId = claims->UserId;
    _username = claims->Username;
    _expireTime = claims->ExpiresAt;
    if (!refreshToken.empty()) {
        const std::optional<Backend::SessionClaims> refreshClaims =
            Backend::SessionToken::ReadClaims(refreshToken);
        _refreshToken = std::move(refreshToken);
        // An unreadable refresh token is kept with expiry 0, which reports as expired.
        _refreshExpireTime = refreshClaims ? refreshClaims->ExpiresAt : 0;
    }
}

}  // namespace MetaKit

#pragma once

#include "platform/engine/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace MetaKit {

// A signed-in backend session: the auth token every call carries, the refresh token that renews
// it, who it belongs to and until when. What it says of the user and the expiry is read from the
// tokens themselves, so a session restored from stored tokens knows them without asking the
// server (whether the server still accepts them shows at the first call).
//
// A token keeps the username the account had when it was issued, so a session restored after a
// rename would carry the old name: the client corrects it from the account whenever it reads or
// renames it (BackendClient::GetAccountAsync, UpdateAccountAsync), and a refresh takes the name
// of the renewed token, which the server issues with the account's current one.
class Session {
public:
    // Throws ArgumentException when `authToken` is no session token.
    Session(std::string authToken, std::string refreshToken, bool created);

    // The session of stored tokens, or none when no auth token is stored (empty) or the text is
    // no session token. Created is false: this sign-in did not create the account.
    static std::shared_ptr<Session> Restore(std::string authToken, std::string refreshToken);

    const std::string& AuthToken() const { return _authToken; }
    const std::string& RefreshToken() const { return _refreshToken; }
    const std::string& UserId() const { return _userId; }
    const std::string& Username() const { return _username; }
    // True when the sign-in that made this session created the account.
    bool Created() const { return _created; }

    // Unix seconds (UTC) at which the auth token / the refresh token stops being accepted; 0 for
    // a refresh token that is absent.
    int64_t ExpireTime() const { return _expireTime; }
    int64_t RefreshExpireTime() const { return _refreshExpireTime; }

    // True when the auth token is expired at `offset` (a UTC time): HasExpired(now + one day)
    // asks whether the session lasts another day.
    bool HasExpired(Engine::DateTime offset) const;
    bool HasRefreshExpired(Engine::DateTime offset) const;
    // The same at the wall clock's current time.
    bool IsExpired() const;
    bool IsRefreshExpired() const;

    // Takes a renewed pair of tokens (a refresh). An empty refresh token keeps the current one.
    void Update(std::string authToken, std::string refreshToken);
    // The account's name as the backend gave it last (its account read, or a rename it accepted).
    void SetUsername(std::string username) { _username = std::move(username); }

private:
    std::string _authToken;
    std::string _refreshToken;
    std::string _userId;
    std::string _username;
    bool        _created;
    int64_t     _expireTime = 0;
    int64_t     _refreshExpireTime = 0;
};

}  // namespace MetaKit

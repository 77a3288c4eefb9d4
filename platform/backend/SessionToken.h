#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Backend {

// The text of an auth or refresh token: "<claims>.<secret>", the claims being base64url JSON
// {"uid", "usn", "exp"} and the secret 32 random bytes in hexadecimal. The claims let a client
// restore a session from stored tokens without asking the server (who is signed in, until when);
// the secret is what makes the token a credential, since the server accepts only tokens it issued
// and still holds.
struct SessionClaims {
    std::string UserId;
    std::string Username;
    int64_t     ExpiresAt = 0;  // unix seconds (UTC)
};

class SessionToken {
public:
    // A new token carrying `claims`, with a fresh secret.
    static std::string Issue(const SessionClaims& claims);
    // The claims of a token, or none when the text is no token of this form.
    static std::optional<SessionClaims> ReadClaims(std::string_view token);
};

}  // namespace Backend

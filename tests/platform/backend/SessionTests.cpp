/*
 * Follows session tokens through their life: issue, use, logout, expiry and refresh, and ends with
 * requests the server cannot route or read. Tokens come from device sign-ins, and time passes only
 * by advancing the engine's wall clock, so lifetimes are tested without waiting. Most outcomes are
 * read from the status of a later call, which shows whether the server still honours the token.
 */
#include "platform/backend/SessionToken.h"
#include "platform/backend/StorageService.h"
#include "platform/engine/WallClock.h"
#include "tests/platform/backend/ServerTestSupport.h"

namespace BackendTests {
namespace {

using Backend::Status;

class BackendSessionTest : public ServerFixture {};

TEST_F(BackendSessionTest, TokensCarryTheirClaimsAndDiffer) {
    const Answer      first = Call(Ops::AuthenticateDevice, Key, {{"id", "device-1"}});
    const Answer      second = Call(Ops::AuthenticateDevice, Key, {{"id", "device-1"}});
    const std::string token = first.body["token"];

    const std::optional<Backend::SessionClaims> claims = Backend::SessionToken::ReadClaims(token);
    ASSERT_TRUE(claims.has_value());
    EXPECT_EQ(claims->UserId, UserIdOf(token));
    // Exact equality needs the clock to read the same second here as at sign-in.
    EXPECT_EQ(claims->ExpiresAt,
              Engine::WallClock::UtcNowSeconds() + _server->Options().SessionLifetimeSeconds);
    // Both sign-ins use one device, so the tokens must differ by more than the account they belong
    // to.
    EXPECT_NE(first.body["token"], second.body["token"]);
    EXPECT_NE(first.body["token"], first.body["refresh_token"]);
}

// Every way a token can be no good, and the call it carried changes nothing.
TEST_F(BackendSessionTest, CallsWithATokenTheServerDoesNotHoldAreRefused) {
    const std::string                           good = SignIn("device-1");
    const std::optional<Backend::SessionClaims> claims = Backend::SessionToken::ReadClaims(good);
    // The same claims with a secret the server never issued.
    const std::string forged = Backend::SessionToken::Issue(*claims);
    // A second session for the same device, so logging it out can be told apart from ending the
    // first one.
    const std::string loggedOut = SignIn("device-1");
    ASSERT_EQ(Call(Ops::SessionLogout, loggedOut, {{"token", loggedOut}}).status, Status::Ok);

    for (const std::string& token : {std::string(), std::string("garbage"), forged, loggedOut}) {
        const Answer answer = Call(Ops::StorageWrite, token,
                                   {{"objects", {{{"collection", "c"}, {"key", "k"}, {"value", "{}"}}}}});
        EXPECT_EQ(answer.status, Status::Unauthorized) << token;
    }
    // The forged and logged-out tokens both name this account, so an empty storage shows that none
    // of the refused writes got through.
    EXPECT_EQ(_server->Storage().ListOwned(claims->UserId).size(), 0u);
    // Logging out one session leaves the account's other session working.
    EXPECT_EQ(Call(Ops::AccountGet, good).status, Status::Ok);
}

TEST_F(BackendSessionTest, AnExpiredTokenIsRefusedAndItsRefreshTokenBuysANewPair) {
    const Answer      signIn = Call(Ops::AuthenticateDevice, Key, {{"id", "device-1"}});
    const std::string token = signIn.body["token"];
    // The clock lands exactly on ExpiresAt, so this also fixes the boundary: a token is already
    // expired in that second.
    Engine::WallClock::AdvanceMs(_server->Options().SessionLifetimeSeconds * 1000);

    const Answer expired = Call(Ops::AccountGet, token);
    // The refresh call carries the server key, as sign-in does, because the auth token can no
    // longer be used.
    const Answer refreshed =
        Call(Ops::SessionRefresh, Key, {{"refresh_token", signIn.body["refresh_token"]}});

    EXPECT_EQ(expired.status, Status::Unauthorized);
    EXPECT_EQ(expired.body.value("message", ""), "Auth token expired.");
    ASSERT_EQ(refreshed.status, Status::Ok);
    // Created is false because a refresh continues the existing account.
    EXPECT_FALSE(refreshed.body["created"].get<bool>());
    EXPECT_EQ(Call(Ops::AccountGet, refreshed.body["token"]).status, Status::Ok);
    // The refresh token is spent.
    EXPECT_EQ(Call(Ops::SessionRefresh, Key, {{"refresh_token", signIn.body["refresh_token"]}}).status,
              Status::Unauthorized);
}

TEST_F(BackendSessionTest, ARefreshTokenPastItsLifetimeIsRefused) {
    const Answer signIn = Call(Ops::AuthenticateDevice, Key, {{"id", "device-1"}});
    // Again the exact boundary: a refresh token whose full lifetime has passed is refused.
    Engine::WallClock::AdvanceMs(_server->Options().RefreshLifetimeSeconds * 1000);

    const Answer refreshed =
        Call(Ops::SessionRefresh, Key, {{"refresh_token", signIn.body["refresh_token"]}});

    EXPECT_EQ(refreshed.status, Status::Unauthorized);
}

TEST_F(BackendSessionTest, UnknownOperationsAndMalformedBodiesAreRefusedPlainly) {
    const std::string token = SignIn("device-1");

    EXPECT_EQ(Call("no_such_operation", token).status, Status::NotFound);
    // Handle is used directly because Call serialises a json value and so cannot send a broken
    // body like this one. The token is valid, which leaves the body as the reason for the refusal.
    const Backend::TransportResponse notJson =
        _server->Handle(Backend::TransportRequest{std::string(Ops::AccountGet), token, "[1,"});
    EXPECT_EQ(notJson.Code, Status::BadRequest);
    EXPECT_EQ(Call(Ops::Healthcheck, "").status, Status::Ok);
}

}  // namespace
}  // namespace BackendTests

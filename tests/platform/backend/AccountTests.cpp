/*
 * Sends account requests to the fixture's server and checks the status and JSON body that come
 * back, from sign-in and linking to renames and the wallet. Sign-in calls pass Key as their
 * credential; the token they return is then the credential for reading or changing that account.
 * Tokens differ between sign-ins, so accounts are compared by the user id that UserIdOf takes out
 * of a token. After a refused change, several tests read the account again to show that it kept
 * its earlier state.
 */
#include "platform/backend/AccountService.h"
#include "platform/backend/ServerError.h"
#include "tests/platform/backend/ServerTestSupport.h"

namespace BackendTests {
namespace {

using Backend::Status;

class BackendAccountTest : public ServerFixture {};

TEST_F(BackendAccountTest, DeviceSignInCreatesTheAccountOnceAndFindsItAfterwards) {
    const Answer first = Call(Ops::AuthenticateDevice, Key, {{"id", "device-1"}, {"create", true}});
    const Answer second = Call(Ops::AuthenticateDevice, Key, {{"id", "device-1"}, {"create", true}});

    // ASSERT ends the test on a failed sign-in, before the fields of the body are read.
    ASSERT_EQ(first.status, Status::Ok);
    EXPECT_TRUE(first.body["created"].get<bool>());
    EXPECT_FALSE(second.body["created"].get<bool>());
    const std::string userId = UserIdOf(first.body["token"]);
    EXPECT_EQ(UserIdOf(second.body["token"]), userId);
    EXPECT_EQ(userId.size(), 36u);  // a UUID
    // Index 14 is the version digit: 8 hex digits, a hyphen, 4 digits and a hyphen come before it.
    // A '4' there marks a random UUID.
    EXPECT_EQ(userId[14], '4');
}

TEST_F(BackendAccountTest, SignInWithoutCreateFindsNoAccountForAnUnknownIdentity) {
    const Answer answer = Call(Ops::AuthenticateDevice, Key, {{"id", "never-seen"}, {"create", false}});

    EXPECT_EQ(answer.status, Status::NotFound);
    EXPECT_EQ(answer.body.value("message", ""), "User account not found.");
}

TEST_F(BackendAccountTest, SignInIsRefusedWithoutTheServerKeyOrAnId) {
    EXPECT_EQ(Call(Ops::AuthenticateDevice, "wrongkey", {{"id", "device-1"}}).status, Status::Unauthorized);
    // With the right key the refusal is about the id: a missing id and an empty one both give
    // BadRequest, not Unauthorized.
    EXPECT_EQ(Call(Ops::AuthenticateDevice, Key, {{"create", true}}).status, Status::BadRequest);
    EXPECT_EQ(Call(Ops::AuthenticateDevice, Key, {{"id", ""}}).status, Status::BadRequest);
}

TEST_F(BackendAccountTest, ADeviceIdShortEnoughToGuessOrPastTheLimitIsRefused) {
    // The lengths are 3, 5 and 129. The last two lie just outside the range of 6 to 128, and
    // "abcdef" below is the shortest id that passes.
    for (const std::string& id : {std::string("abc"), std::string("abcde"), std::string(129, 'a')}) {
        const Answer answer = Call(Ops::AuthenticateDevice, Key, {{"id", id}, {"create", true}});
        EXPECT_EQ(answer.status, Status::BadRequest) << id.size();
        EXPECT_EQ(answer.body.value("message", ""), "A device id must be 6 to 128 characters long.");
    }
    EXPECT_EQ(Call(Ops::AuthenticateDevice, Key, {{"id", "abcdef"}, {"create", true}}).status, Status::Ok);
}

TEST_F(BackendAccountTest, AccountReadShowsUserDevicesWalletAndIsoTimes) {
    const std::string token = SignIn("device-1");

    const Answer account = Call(Ops::AccountGet, token);

    ASSERT_EQ(account.status, Status::Ok);
    // The wallet travels as JSON text inside the body, so an empty one is the string "{}" and not
    // an object.
    EXPECT_EQ(account.body["wallet"], "{}");
    EXPECT_EQ(account.body["devices"], json::array({{{"id", "device-1"}}}));
    EXPECT_EQ(account.body["user"]["store_games_id"], "");
    // An exact match needs a server clock that stands at this instant; the text has seven
    // fractional digits and ends in Z.
    EXPECT_EQ(account.body["user"]["create_time"], "2026-01-01T00:00:00.0000000Z");
    EXPECT_EQ(account.body["user"]["username"].get<std::string>().size(), 10u);
}

TEST_F(BackendAccountTest, StoreGamesCodeStandsForItsPlayerWhateverItsSuffix) {
    const Answer created =
        Call(Ops::AuthenticateStoreGames, Key, {{"code", "player-7:code-1"}, {"create", true}});
    // Both codes name player-7, the part before the colon. With create false, an Ok here can only
    // come from finding the account made above.
    const Answer again =
        Call(Ops::AuthenticateStoreGames, Key, {{"code", "player-7:code-2"}, {"create", false}});

    ASSERT_EQ(again.status, Status::Ok);
    EXPECT_EQ(UserIdOf(again.body["token"]), UserIdOf(created.body["token"]));
    EXPECT_EQ(Call(Ops::AccountGet, again.body["token"]).body["user"]["store_games_id"], "player-7");
    // Nothing stands before the colon, so there is no player to sign in, and the call is refused
    // even with the right key.
    EXPECT_EQ(Call(Ops::AuthenticateStoreGames, Key, {{"code", ":no-player"}}).status, Status::Unauthorized);
}

TEST_F(BackendAccountTest, AnIdentityLinksToOneAccountOnly) {
    const std::string first = SignIn("device-1");
    const std::string second = SignIn("device-2");

    EXPECT_EQ(Call(Ops::LinkDevice, first, {{"id", "device-2"}}).status, Status::Conflict);
    EXPECT_EQ(Call(Ops::LinkStoreGames, first, {{"code", "player-7:a"}}).status, Status::Ok);
    // The suffix differs from the one linked above, but the player is the same, so the second
    // account cannot have it.
    EXPECT_EQ(Call(Ops::LinkStoreGames, second, {{"code", "player-7:b"}}).status, Status::Conflict);
    EXPECT_EQ(Call(Ops::LinkStoreGames, first, {{"code", "player-7:c"}}).status,
              Status::Ok);  // already its own
}

TEST_F(BackendAccountTest, TheLastIdentityCannotBeUnlinked) {
    const std::string token = SignIn("device-1");
    ASSERT_EQ(Call(Ops::LinkStoreGames, token, {{"code", "player-7:a"}}).status, Status::Ok);

    // The account has two identities at this point, so the device may go. That leaves the store
    // identity as the last one, which the next call must not remove.
    EXPECT_EQ(Call(Ops::UnlinkDevice, token, {{"id", "device-1"}}).status, Status::Ok);
    EXPECT_EQ(Call(Ops::UnlinkStoreGames, token, {{"code", "player-7:b"}}).status, Status::Forbidden);
    EXPECT_EQ(Call(Ops::AccountGet, token).body["user"]["store_games_id"], "player-7");
}

TEST_F(BackendAccountTest, RenameKeepsOtherFieldsAndRefusesATakenName) {
    const std::string first = SignIn("device-1");
    const std::string second = SignIn("device-2");
    // The display name is set first so that the later rename, which does not send it, can be seen
    // to leave it alone.
    ASSERT_EQ(Call(Ops::AccountUpdate, first, {{"display_name", "First"}}).status, Status::Ok);

    EXPECT_EQ(Call(Ops::AccountUpdate, first, {{"username", "captain"}}).status, Status::Ok);
    EXPECT_EQ(Call(Ops::AccountUpdate, second, {{"username", "captain"}}).status, Status::Conflict);

    const json user = Call(Ops::AccountGet, first).body["user"];
    EXPECT_EQ(user["username"], "captain");
    EXPECT_EQ(user["display_name"], "First");
}

TEST_F(BackendAccountTest, WalletChangesAddUpAndNeverGoBelowZero) {
    const std::string        token = SignIn("device-1");
    const std::string        userId = UserIdOf(token);
    Backend::AccountService& accounts = _server->Accounts();

    // Amounts are changes, not new totals: gem goes 0 + 50 = 50, then 50 - 20 = 30. The second
    // call does not name player_coin, which stays at 7.
    accounts.UpdateWallet(userId, {{"gem", 50}, {"player_coin", 7}});
    accounts.UpdateWallet(userId, {{"gem", -20}});

    EXPECT_EQ(Call(Ops::AccountGet, token).body["wallet"], R"({"gem":30,"player_coin":7})");
    // 30 - 31 would be -1, so the call throws. The read after it shows that the balance is still
    // 30 and not cut to zero.
    EXPECT_THROW(accounts.UpdateWallet(userId, {{"gem", -31}}), Backend::ServerError);
    EXPECT_EQ(Call(Ops::AccountGet, token).body["wallet"], R"({"gem":30,"player_coin":7})");
}

}  // namespace
}  // namespace BackendTests

/*
 * Checks two server duties through the operation calls a client would make: running a registered
 * procedure by id, and deleting an account with what belongs to it. The RPC tests register
 * handlers on the fixture's server, sign a device in and compare the answer with what the handler
 * returned or threw. The deletion tests first build up state with client calls, then register a
 * deletion callback, delete the account, and look at the result both through further calls and
 * directly in the storage service. Callbacks have to be registered before the delete call they are
 * meant to observe.
 */
#include "platform/backend/LeaderboardService.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/StorageService.h"
#include "tests/platform/backend/ServerTestSupport.h"

#include <stdexcept>

namespace BackendTests {
namespace {

using Backend::Status;

class BackendRpcTest : public ServerFixture {};

TEST_F(BackendRpcTest, AProcedureGetsTheCallerAndThePayloadAndItsAnswerComesBack) {
    _server->RegisterRpc("echo", [](const std::string& userId, const std::string& payload) {
        return R"({"user":")" + userId + R"(","got":)" + payload + "}";
    });
    const std::string token = SignIn("device-1");

    // The payload travels as text that holds JSON, not as a nested object. The handler pastes it
    // in unquoted, so {"n":1} comes back inside the text {"user":"<id>","got":{"n":1}}.
    const Answer answer = Call(Ops::Rpc, token, {{"id", "echo"}, {"payload", R"({"n":1})"}});

    ASSERT_EQ(answer.status, Status::Ok);
    EXPECT_EQ(answer.body["id"], "echo");
    EXPECT_EQ(answer.body["payload"], R"({"user":")" + UserIdOf(token) + R"(","got":{"n":1}})");
}

TEST_F(BackendRpcTest, FailuresAnswerWithTheirStatus) {
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void.
    _server->RegisterRpc("refuse", [](const std::string&, const std::string&) -> std::string {
        throw Backend::ServerError(Status::Conflict, "Already claimed.");
    });
    _server->RegisterRpc("crash", [](const std::string&, const std::string&) -> std::string {
        throw std::runtime_error("division by zero");
    });
    const std::string token = SignIn("device-1");

    const Answer unknown = Call(Ops::Rpc, token, {{"id", "rpc_missing"}});
    const Answer refused = Call(Ops::Rpc, token, {{"id", "refuse"}});
    const Answer crashed = Call(Ops::Rpc, token, {{"id", "crash"}});

    EXPECT_EQ(unknown.status, Status::NotFound);
    EXPECT_EQ(unknown.body.value("message", ""), "RPC function not found: rpc_missing");
    EXPECT_EQ(refused.status, Status::Conflict);
    EXPECT_EQ(refused.body.value("message", ""), "Already claimed.");
    // A plain exception becomes an internal error whose message names the procedure, while a
    // ServerError keeps its own status and text.
    EXPECT_EQ(crashed.status, Status::InternalError);
    EXPECT_EQ(crashed.body.value("message", ""), "RPC function 'crash' failed: division by zero");
    // The procedure would answer Conflict if it ran, so Unauthorized shows that the session is
    // checked first.
    EXPECT_EQ(Call(Ops::Rpc, "", {{"id", "refuse"}}).status, Status::Unauthorized);
}

TEST_F(BackendRpcTest, AnIdRegistersOnce) {
    _server->RegisterRpc("once", [](const std::string&, const std::string&) { return std::string(); });

    // A second registration throws at once instead of replacing the first handler.
    EXPECT_THROW(
        _server->RegisterRpc("once", [](const std::string&, const std::string&) { return std::string(); }),
        Engine::ArgumentException);
}

class BackendAccountDeletionTest : public ServerFixture {};

TEST_F(BackendAccountDeletionTest, DeletingAnAccountRemovesEverythingItOwnedAndNothingElse) {
    const std::string alice = SignIn("device-alice");
    const std::string bob = SignIn("device-bob");
    const std::string aliceId = UserIdOf(alice);
    const std::string bobId = UserIdOf(bob);
    _server->Leaderboards().Create({"weekly"});
    ASSERT_EQ(
        Call(Ops::StorageWrite, alice, {{"objects", {{{"collection", "c"}, {"key", "k"}, {"value", "{}"}}}}})
            .status,
        Status::Ok);
    // Bob stores the same collection and key as Alice, so a deletion that matched on names without
    // the owner would take his object too.
    ASSERT_EQ(
        Call(Ops::StorageWrite, bob, {{"objects", {{{"collection", "c"}, {"key", "k"}, {"value", "{}"}}}}})
            .status,
        Status::Ok);
    ASSERT_EQ(Call(Ops::FriendsAdd, alice, {{"ids", {bobId}}}).status, Status::Ok);
    ASSERT_EQ(Call(Ops::LeaderboardRecordWrite, alice, {{"leaderboard_id", "weekly"}, {"score", 10}}).status,
              Status::Ok);
    std::vector<std::string> cleaned;
    // The vector is captured by reference, so the deletion has to happen while it is in scope.
    _server->OnAccountDeleted([&cleaned](const std::string& userId) { cleaned.push_back(userId); });

    ASSERT_EQ(Call(Ops::AccountDelete, alice).status, Status::Ok);

    // Comparing the whole vector checks that the callback ran exactly once as well as which id it
    // got.
    EXPECT_EQ(cleaned, std::vector<std::string>{aliceId});
    EXPECT_TRUE(_server->Storage().ListOwned(aliceId).empty());
    EXPECT_EQ(_server->Storage().ListOwned(bobId).size(), 1u);
    EXPECT_EQ(Call(Ops::AccountGet, alice).status, Status::Unauthorized);
    EXPECT_TRUE(Call(Ops::FriendsList, bob).body["friends"].empty());
    // Bob asks for the lists because Alice's token no longer opens a session.
    EXPECT_TRUE(
        Call(Ops::LeaderboardRecordsList, bob, {{"leaderboard_id", "weekly"}}).body["records"].empty());
    // The device is free again: signing in with it makes a new account.
    const Answer again = Call(Ops::AuthenticateDevice, Key, {{"id", "device-alice"}});
    EXPECT_TRUE(again.body["created"].get<bool>());
    EXPECT_NE(UserIdOf(again.body["token"]), aliceId);
}

TEST_F(BackendAccountDeletionTest, AFailingCleanupLeavesTheAccountWhole) {
    const std::string alice = SignIn("device-alice");
    ASSERT_EQ(
        Call(Ops::StorageWrite, alice, {{"objects", {{{"collection", "c"}, {"key", "k"}, {"value", "{}"}}}}})
            .status,
        Status::Ok);
    _server->OnAccountDeleted([](const std::string&) { throw std::runtime_error("ledger busy"); });

    // The callback's exception has to reach the caller as a failed delete, with the session, the
    // account and the stored object still there afterwards.
    EXPECT_EQ(Call(Ops::AccountDelete, alice).status, Status::InternalError);

    EXPECT_EQ(Call(Ops::AccountGet, alice).status, Status::Ok);
    EXPECT_EQ(_server->Storage().ListOwned(UserIdOf(alice)).size(), 1u);
}

}  // namespace
}  // namespace BackendTests

#include "platform/backend/Endpoints.h"
#include "platform/backend/LeaderboardService.h"
#include "platform/backend/StorageService.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Cancellation.h"
#include "tests/platform/kit/backend/BackendTestSupport.h"

namespace KitBackendTests {
namespace {

using MetaKit::BackendStatus;
using MetaKit::Session;
using MetaKit::StorageObjectId;
using MetaKit::WriteStorageObject;

class BackendClientTest : public BackendFixture {};

TEST_F(BackendClientTest, ADeviceSignInCreatesTheAccountOnceAndTheSessionKnowsItsUser) {
    const std::shared_ptr<Session> first = SignIn("device-1");
    const std::shared_ptr<Session> second = SignIn("device-1");

    EXPECT_TRUE(first->Created());
    EXPECT_FALSE(second->Created());
    EXPECT_EQ(first->UserId(), second->UserId());
    EXPECT_EQ(Await(_client->GetAccountAsync(first)).User.Id, first->UserId());
    EXPECT_EQ(first->Username().size(), 10u);
    EXPECT_FALSE(first->HasExpired(Engine::DateTime::UtcNow().AddDays(1)));
}

TEST_F(BackendClientTest, CallsCompleteOnTheMainLoopNeverInline) {
    Engine::Task<std::shared_ptr<Session>> call = _client->AuthenticateDeviceAsync("device-1");

    EXPECT_FALSE(call.IsCompleted());
    StepFrames(1);
    EXPECT_TRUE(call.IsCompletedSuccessfully());
}

// The failures game code tells apart, each with the status it is read by.
TEST_F(BackendClientTest, FailuresCarryTheStatusTheGameTellsThemApartBy) {
    const std::shared_ptr<Session> alice = SignIn("device-alice");
    const std::shared_ptr<Session> bob = SignIn("device-bob");
    const std::shared_ptr<Session> lost = SignIn("device-lost");
    Await(_client->DeleteAccountAsync(lost));

    EXPECT_EQ(FailureOf(_client->AuthenticateDeviceAsync("unknown", false)), BackendStatus::NotFound);
    EXPECT_EQ(FailureOf(_client->GetAccountAsync(lost)), BackendStatus::Unauthorized);
    EXPECT_EQ(FailureOf(_client->LinkDeviceAsync(alice, "device-bob")), BackendStatus::Conflict);
    EXPECT_EQ(FailureOf(_client->RpcAsync(alice, "rpc_missing")), BackendStatus::NotFound);
    _transport->SetOffline(true);
    EXPECT_EQ(FailureOf(_client->GetAccountAsync(bob)), BackendStatus::ConnectionError);
}

// A device id moves between accounts only on proof of a live session of the account holding it.
TEST_F(BackendClientTest, ADeviceMovesToAnotherAccountOnlyWithTheHoldersSession) {
    const std::shared_ptr<Session> device = SignIn("device-phone");
    const std::shared_ptr<Session> cloud = SignIn("device-tablet");
    const std::shared_ptr<Session> stranger = SignIn("device-other");

    EXPECT_EQ(FailureOf(_client->MoveDeviceAsync(cloud, "device-phone", stranger)), BackendStatus::NotFound);
    auto forged = Session::Restore(device->AuthToken() + "x", device->RefreshToken());
    if (forged) {
        EXPECT_EQ(FailureOf(_client->MoveDeviceAsync(cloud, "device-phone", forged)),
                  BackendStatus::Unauthorized);
    }
    Await(_client->MoveDeviceAsync(cloud, "device-phone", device));
    // The phone now signs in to the cloud account.
    EXPECT_EQ(SignIn("device-phone")->UserId(), cloud->UserId());
}

TEST_F(BackendClientTest, NoAnswerIsAConnectionErrorOfItsOwnType) {
    const std::shared_ptr<Session> session = SignIn("device-1");
    _transport->SetOffline(true);

    Engine::Task<MetaKit::ApiAccount> call = _client->GetAccountAsync(session);

    EXPECT_THROW(Await(call), MetaKit::BackendConnectionException);
}

TEST_F(BackendClientTest, StorageRoundTripsWithVersionsAndHidesOtherPlayersObjects) {
    const std::shared_ptr<Session> alice = SignIn("device-alice");
    const std::shared_ptr<Session> bob = SignIn("device-bob");
    const WriteStorageObject       document{"Player_Data", "player", R"({"GamerRoadLevel":4})", "", 1, 1};

    const std::vector<MetaKit::StorageObjectAck> acks =
        Await(_client->WriteStorageObjectsAsync(alice, {document}));
    const std::vector<MetaKit::StorageObject> mine =
        Await(_client->ReadStorageObjectsAsync(alice, {{"Player_Data", "player", alice->UserId()}}));
    const std::vector<MetaKit::StorageObject> theirs =
        Await(_client->ReadStorageObjectsAsync(bob, {{"Player_Data", "player", alice->UserId()}}));

    ASSERT_EQ(acks.size(), 1u);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].Value, R"({"GamerRoadLevel":4})");
    EXPECT_EQ(mine[0].Version, acks[0].Version);
    EXPECT_TRUE(theirs.empty());

    WriteStorageObject stale = document;
    stale.Value = R"({"GamerRoadLevel":5})";
    stale.Version = "0123456789abcdef";
    EXPECT_EQ(FailureOf(_client->WriteStorageObjectsAsync(alice, {stale})), BackendStatus::Conflict);
    stale.Version = acks[0].Version;
    EXPECT_EQ(FailureOf(_client->WriteStorageObjectsAsync(alice, {stale})), std::nullopt);

    Await(_client->DeleteStorageObjectsAsync(alice, {{"Player_Data", "player", alice->UserId()}}));
    EXPECT_TRUE(
        Await(_client->ReadStorageObjectsAsync(alice, {{"Player_Data", "player", alice->UserId()}})).empty());
}

TEST_F(BackendClientTest, ARemoteProcedureTakesAndGivesPayloadText) {
    _server->RegisterRpc("rpc_double", [](const std::string&, const std::string& payload) {
        return std::to_string(2 * std::stoi(payload));
    });
    const std::shared_ptr<Session> session = SignIn("device-1");

    EXPECT_EQ(Await(_client->RpcAsync(session, "rpc_double", "21")), "42");
}

TEST_F(BackendClientTest, DeletingTheAccountRemovesItsStorageAndEndsItsSession) {
    const std::shared_ptr<Session> session = SignIn("device-1");
    Await(_client->WriteStorageObjectsAsync(session, {{"Map_Saved_Data", "map01", R"({"DayCount":3})"}}));

    Await(_client->DeleteAccountAsync(session));

    EXPECT_TRUE(_server->Storage().ListOwned(session->UserId()).empty());
    EXPECT_EQ(FailureOf(_client->GetAccountAsync(session)), BackendStatus::Unauthorized);
    const std::shared_ptr<Session> fresh = SignIn("device-1");
    EXPECT_TRUE(fresh->Created());
    EXPECT_TRUE(Await(_client->ReadStorageObjectsAsync(fresh, {{"Map_Saved_Data", "map01", fresh->UserId()}}))
                    .empty());
}

TEST_F(BackendClientTest, ASessionAboutToExpireIsRenewedInPlaceBeforeTheCall) {
    const std::shared_ptr<Session> session = SignIn("device-1");
    const std::string              oldToken = session->AuthToken();
    Engine::WallClock::AdvanceMs(_server->Options().SessionLifetimeSeconds * 1000 - 60'000);

    const MetaKit::ApiAccount account = Await(_client->GetAccountAsync(session));

    EXPECT_EQ(account.User.Id, session->UserId());
    EXPECT_NE(session->AuthToken(), oldToken);
    EXPECT_FALSE(session->IsExpired());
}

TEST_F(BackendClientTest, WithoutAutoRefreshAnExpiredSessionIsRefused) {
    _client->SetAutoRefreshSession(false);
    const std::shared_ptr<Session> session = SignIn("device-1");
    Engine::WallClock::AdvanceMs(_server->Options().SessionLifetimeSeconds * 1000);

    EXPECT_EQ(FailureOf(_client->GetAccountAsync(session)), BackendStatus::Unauthorized);
    Await(_client->SessionRefreshAsync(session));
    EXPECT_EQ(FailureOf(_client->GetAccountAsync(session)), std::nullopt);
}

TEST_F(BackendClientTest, AStalledCallTimesOutAsAConnectionErrorOrEndsWithItsToken) {
    const std::shared_ptr<Session> session = SignIn("device-1");
    _transport->SetStalled(true);
    _client->SetTimeoutMs(1000);

    Engine::Task<MetaKit::ApiAccount> timed = _client->GetAccountAsync(session);
    StepFrames(55);  // 917 ms
    EXPECT_FALSE(timed.IsCompleted());
    StepFrames(10);
    EXPECT_THROW(timed.Result(), MetaKit::BackendConnectionException);

    _client->SetTimeoutMs(0);
    Engine::CancellationTokenSource   source;
    Engine::Task<MetaKit::ApiAccount> waiting = _client->GetAccountAsync(session, source.Token());
    StepFrames(600);
    EXPECT_FALSE(waiting.IsCompleted());
    source.Cancel();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(_transport->HeldCount(), 0u);
}

TEST_F(BackendClientTest, ALostAnswerFailsTheCallThoughTheWriteHappened) {
    const std::shared_ptr<Session> session = SignIn("device-1");
    _transport->SetLoseAnswers(true);

    EXPECT_EQ(FailureOf(_client->WriteStorageObjectsAsync(session, {{"c", "k", R"({"v":1})"}})),
              BackendStatus::ConnectionError);

    EXPECT_EQ(_server->Storage().ListOwned(session->UserId()).size(), 1u);
}

TEST_F(BackendClientTest, AClientByAddressFindsTheServerRegisteredThereAndNothingElsewhere) {
    Backend::Endpoints::Register("https://backend.example:7350", _transport);
    MetaKit::BackendClient registered("https", "backend.example", 7350, ServerKey);
    MetaKit::BackendClient elsewhere("https", "other.example", 7350, ServerKey);

    EXPECT_TRUE(Await(registered.AuthenticateDeviceAsync("device-1"))->Created());
    EXPECT_EQ(FailureOf(elsewhere.AuthenticateDeviceAsync("device-1")), BackendStatus::ConnectionError);
    EXPECT_EQ(FailureOf(MetaKit::BackendClient(_transport, "wrongkey").AuthenticateDeviceAsync("device-1")),
              BackendStatus::Unauthorized);
    Backend::Endpoints::Unregister("https://backend.example:7350");
}

TEST_F(BackendClientTest, SessionsRestoreFromStoredTokensAndNothingElse) {
    const std::shared_ptr<Session> signedIn = SignIn("device-1");

    const std::shared_ptr<Session> restored =
        Session::Restore(signedIn->AuthToken(), signedIn->RefreshToken());

    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->UserId(), signedIn->UserId());
    EXPECT_EQ(restored->Username(), signedIn->Username());
    EXPECT_EQ(restored->ExpireTime(), signedIn->ExpireTime());
    EXPECT_FALSE(restored->Created());
    EXPECT_EQ(Session::Restore("", ""), nullptr);
    EXPECT_EQ(Session::Restore("not-a-token", ""), nullptr);
}

TEST_F(BackendClientTest, LeaderboardRowsAndFriendsReadAsTheGameShowsThem) {
    _server->Leaderboards().Create({"global"});
    const std::shared_ptr<Session> alice = SignIn("device-alice");
    const std::shared_ptr<Session> bob = SignIn("device-bob");
    Await(_client->WriteLeaderboardRecordAsync(alice, "global", 5555, 1, R"({"level":3})"));
    Await(_client->WriteLeaderboardRecordAsync(bob, "global", 5542));
    Await(_client->AddFriendsAsync(alice, {bob->UserId()}));
    Await(_client->AddFriendsAsync(bob, {alice->UserId()}));

    const MetaKit::LeaderboardRecordList page =
        Await(_client->ListLeaderboardRecordsAsync(bob, "global", {bob->UserId()}, 100));
    const MetaKit::ApiFriendList friends = Await(_client->ListFriendsAsync(alice));

    ASSERT_EQ(page.Records.size(), 2u);
    EXPECT_EQ(page.Records[0]->OwnerId(), alice->UserId());
    EXPECT_EQ(page.Records[0]->Rank(), "1");
    EXPECT_EQ(page.Records[0]->Score(), "5555");
    EXPECT_EQ(page.Records[0]->Metadata(), R"({"level":3})");
    EXPECT_EQ(page.Records[0]->Username(), alice->Username());
    EXPECT_EQ(page.OwnerRecords[0]->Rank(), "2");
    ASSERT_EQ(friends.Friends.size(), 1u);
    EXPECT_EQ(friends.Friends[0].User.Id, bob->UserId());
    EXPECT_EQ(friends.Friends[0].State, MetaKit::FriendState::Mutual);
    EXPECT_EQ(FailureOf(_client->ListLeaderboardRecordsAsync(bob, "missing")), BackendStatus::NotFound);
}

TEST_F(BackendClientTest, RenamingChangesTheAccountsUsername) {
    const std::shared_ptr<Session> session = SignIn("device-1");

    Await(_client->UpdateAccountAsync(session, std::string("captain")));
    EXPECT_EQ(session->Username(), "captain");  // the session holds what the backend accepted

    const MetaKit::ApiAccount account = Await(_client->GetAccountAsync(session));
    EXPECT_EQ(account.User.Username, "captain");
    EXPECT_EQ(FailureOf(_client->UpdateAccountAsync(SignIn("device-2"), std::string("captain"))),
              BackendStatus::Conflict);
}

// Tokens keep the name the account had when they were issued: a session restored from them after
// a rename takes the account's name at its first account read, and a refresh keeps it.
TEST_F(BackendClientTest, ARestoredSessionTakesTheAccountsNameFromTheAccountAndARefreshKeepsIt) {
    const std::shared_ptr<Session> first = SignIn("device-1");
    const std::string              issuedAs = first->Username();
    Await(_client->UpdateAccountAsync(first, std::string("captain")));

    const std::shared_ptr<Session> restored = Session::Restore(first->AuthToken(), first->RefreshToken());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Username(), issuedAs);
    Await(_client->GetAccountAsync(restored));
    EXPECT_EQ(restored->Username(), "captain");
    Await(_client->SessionRefreshAsync(restored));
    EXPECT_EQ(restored->Username(), "captain");
}

}  // namespace
}  // namespace KitBackendTests

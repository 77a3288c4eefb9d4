/*
 * Starts the backend system against a server embedded in the test process and checks which session
 * it ends up with. The authorizer defined here chooses between the tokens kept in PlayerPrefs and
 * a device sign-in, so tests play a restart by building a second BackendSystem over the same
 * preferences. What one start leaves to the next travels through those preferences and the
 * server's accounts. The transport's list of delivered calls tells the two ways apart, and
 * switching it offline makes starts and probes fail.
 */
#include "platform/backend/Endpoints.h"
#include "platform/backend/StorageService.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendNetworkProbe.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/platform/kit/backend/BackendTestSupport.h"

#include <algorithm>

namespace KitBackendTests {
namespace {

using Engine::PlayerPrefs;
using MetaKit::BackendClient;
using MetaKit::BackendStatus;
using MetaKit::BackendSystem;
using MetaKit::Session;

// The game's sign-in at its plainest: the stored session when it lasts another day, else a device
// sign-in that creates the account on a first start; the tokens are stored either way.
class StoredTokenAuthorizer final : public MetaKit::IBackendAuthorizer {
public:
    Engine::Task<std::shared_ptr<Session>> AuthorizeAsync(std::shared_ptr<BackendClient> client) override {
        std::shared_ptr<Session> session = Session::Restore(PlayerPrefs::GetString("backend.AuthToken"),
                                                            PlayerPrefs::GetString("backend.RefreshToken"));
        // The null test has to come first, as HasExpired is called through the pointer. Asking
        // about the moment one day ahead turns down a session that still works now: 23 hours left
        // counts as expired, 25 hours left does not.
        if (!session || session->HasExpired(Engine::DateTime::UtcNow().AddDays(1))) {
            // The id must stay the same from start to start, or the server would see another
            // device and another account. A stored id takes precedence over the one the engine
            // reports.
            const std::string deviceId =
                PlayerPrefs::GetString("backend.DeviceId", Engine::Application::deviceUniqueIdentifier());
            Engine::Task<std::shared_ptr<Session>> signIn = client->AuthenticateDeviceAsync(deviceId, true);
            session = co_await signIn;
        }
        // Reached after a restore or a successful sign-in; a failed sign-in throws at the
        // co_await, which leaves the stored tokens as they were.
        PlayerPrefs::SetString("backend.AuthToken", session->AuthToken());
        PlayerPrefs::SetString("backend.RefreshToken", session->RefreshToken());
        co_return session;
    }
};

class BackendSystemTest : public BackendFixture {
protected:
    std::shared_ptr<BackendSystem> MakeSystem(std::shared_ptr<BackendClient> client) {
        return std::make_shared<BackendSystem>(_logger, std::move(client),
                                               std::make_shared<StoredTokenAuthorizer>(), _probe);
    }

    bool SignedInByDevice(const Backend::InProcessTransport& transport) const {
        const std::vector<std::string>& delivered = transport.Delivered();
        return std::find(delivered.begin(), delivered.end(), "authenticate_device") != delivered.end();
    }

    std::shared_ptr<MetaKit::MemoryLogger>        _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<MetaKit::BackendNetworkProbe> _probe =
        std::make_shared<MetaKit::BackendNetworkProbe>(60, 4);
};

TEST_F(BackendSystemTest, AFirstStartCreatesTheAccountAndASecondRestoresItFromTheStoredTokens) {
    const std::shared_ptr<BackendSystem> first = MakeSystem(_client);
    Await(first->InitializeAsync());

    ASSERT_TRUE(first->IsInitialized());
    EXPECT_TRUE(first->CurrentSession()->Created());
    EXPECT_FALSE(first->UserId().empty());
    EXPECT_EQ(first->CurrentAccount()->User.Id, first->UserId());
    EXPECT_EQ(PlayerPrefs::GetString("backend.AuthToken"), first->CurrentSession()->AuthToken());

    // The first start's device sign-in is still on the list; unless it is dropped here, the check
    // that the second start made none would fail.
    _transport->ClearDelivered();
    const std::shared_ptr<BackendSystem> second =
        MakeSystem(std::make_shared<BackendClient>(_transport, ServerKey));
    Await(second->InitializeAsync());

    ASSERT_TRUE(second->IsInitialized());
    EXPECT_FALSE(second->CurrentSession()->Created());
    EXPECT_EQ(second->UserId(), first->UserId());
    EXPECT_FALSE(SignedInByDevice(*_transport));
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Info, "new account: False"));
}

TEST_F(BackendSystemTest, ASessionThatEndsWithinADayIsReplacedByAFreshSignIn) {
    const std::shared_ptr<BackendSystem> first = MakeSystem(_client);
    Await(first->InitializeAsync());
    // Leaves 23 hours of the session's life: still valid, but short of the 24 the authorizer asks
    // for. A new token with the same user id then shows a sign-in that found the existing account.
    Engine::WallClock::AdvanceMs((_server->Options().SessionLifetimeSeconds - 23 * 3600) * 1000);

    const std::shared_ptr<BackendSystem> second =
        MakeSystem(std::make_shared<BackendClient>(_transport, ServerKey));
    Await(second->InitializeAsync());

    EXPECT_NE(second->CurrentSession()->AuthToken(), first->CurrentSession()->AuthToken());
    EXPECT_FALSE(second->CurrentSession()->Created());
    EXPECT_EQ(second->UserId(), first->UserId());
}

// The "second process run": everything of the first run is gone but its database file and the
// device preferences.
TEST_F(BackendSystemTest, ASecondRunOnTheSameDataFindsTheFirstRunsAccountAndStorage) {
    const std::string databaseFile = Backend::BackendServer::DatabaseFileIn((_content / "data").string());
    std::string       userId;
    {
        auto server = std::make_shared<Backend::BackendServer>(Backend::ServerOptions{databaseFile});
        auto transport = std::make_shared<Backend::InProcessTransport>(server);
        const std::shared_ptr<BackendSystem> system =
            MakeSystem(std::make_shared<BackendClient>(transport, ServerKey));
        Await(system->InitializeAsync());
        ASSERT_TRUE(system->CurrentSession()->Created());
        userId = system->UserId();
        Await(system->Client()->WriteStorageObjectsAsync(
            system->CurrentSession(), {{"Player_Data", "player", R"({"GamerRoadLevel":2})"}}));
    }

    auto server = std::make_shared<Backend::BackendServer>(Backend::ServerOptions{databaseFile});
    auto transport = std::make_shared<Backend::InProcessTransport>(server);
    const std::shared_ptr<BackendSystem> system =
        MakeSystem(std::make_shared<BackendClient>(transport, ServerKey));
    Await(system->InitializeAsync());

    ASSERT_TRUE(system->IsInitialized());
    EXPECT_EQ(system->UserId(), userId);
    EXPECT_FALSE(system->CurrentSession()->Created());
    // The second server object accepts a token handed out by the first, so sessions outlast the
    // server that issued them, as accounts and storage do.
    EXPECT_FALSE(SignedInByDevice(*transport));
    const std::vector<MetaKit::StorageObject> objects = Await(system->Client()->ReadStorageObjectsAsync(
        system->CurrentSession(), {{"Player_Data", "player", userId}}));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].Value, R"({"GamerRoadLevel":2})");
}

// The stored session is far from its expiry, so the authorizer returns it without a device sign-in
// and the refusal comes from the server. The system must then not keep the session it was handed.
TEST_F(BackendSystemTest, ALostSessionIsRefusedAndTheSystemStaysUninitialised) {
    const std::shared_ptr<BackendSystem> first = MakeSystem(_client);
    Await(first->InitializeAsync());
    _server->DeleteAccount(first->UserId());

    const std::shared_ptr<BackendSystem> second =
        MakeSystem(std::make_shared<BackendClient>(_transport, ServerKey));
    Engine::Task<void> initialize = second->InitializeAsync();
    // Stepping without Await leaves the failure inside the task, so that IsFaulted can be checked
    // before Result rethrows it.
    StepUntilDone(initialize);

    ASSERT_TRUE(initialize.IsFaulted());
    try {
        initialize.Result();
    } catch (const MetaKit::BackendException& error) {
        EXPECT_EQ(error.Status(), BackendStatus::Unauthorized);
    }
    EXPECT_FALSE(second->IsInitialized());
    EXPECT_TRUE(second->UserId().empty());
    EXPECT_EQ(second->CurrentSession(), nullptr);
}

TEST_F(BackendSystemTest, AnOfflineStartFailsWithAConnectionErrorAndSignsInOnceOnline) {
    _transport->SetOffline(true);
    const std::shared_ptr<BackendSystem> system = MakeSystem(_client);

    // Kept in a variable because the exception is read from the task again after Await has
    // rethrown it.
    Engine::Task<void> offline = system->InitializeAsync();
    EXPECT_THROW(Await(offline), MetaKit::BackendConnectionException);
    EXPECT_FALSE(system->IsInitialized());
    Await(system->InitializeFailedAsync(*_logger, offline.Exception()));
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Warning, "BackendSystem: not signed in"));

    _transport->SetOffline(false);
    Await(system->InitializeAsync());
    EXPECT_TRUE(system->IsInitialized());
}

// A null session is reported as InvalidOperationException, not as a backend error. The system also
// has to accept a null probe.
TEST_F(BackendSystemTest, AnAuthorizerThatYieldsNoSessionFailsTheInitialisation) {
    auto none = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
        [](std::shared_ptr<BackendClient>) -> Engine::Task<std::shared_ptr<Session>> { co_return nullptr; });
    BackendSystem system(_logger, _client, none, nullptr);

    EXPECT_THROW(Await(system.InitializeAsync()), Engine::InvalidOperationException);
    EXPECT_FALSE(system.IsInitialized());
}

TEST_F(BackendSystemTest, TheStartUpFormFindsTheServerRegisteredAtItsAddress) {
    // The constructor below receives an address instead of a client, so the transport must already
    // be registered under the same scheme, host and port.
    Backend::Endpoints::Register(Backend::Endpoints::Address("https", "backend.example", 7350), _transport);
    BackendSystem system(_logger, "https", "backend.example", 7350, ServerKey,
                         std::make_shared<StoredTokenAuthorizer>(), _probe);

    Await(system.InitializeAsync());

    EXPECT_TRUE(system.IsInitialized());
    EXPECT_EQ(_probe->Client(), system.Client());
    // The registration is not tied to the fixture, so it is removed by hand, or the address would
    // still lead to this transport in later tests.
    Backend::Endpoints::Clear();
}

class BackendNetworkProbeTest : public BackendFixture {};

// One probe gives three answers in turn, so each call must ask anew and not repeat an earlier
// result. Without a client it answers false and does not throw.
TEST_F(BackendNetworkProbeTest, ThePeerIsOnlineExactlyWhenTheBackendAnswers) {
    MetaKit::BackendNetworkProbe probe(60, 4);
    EXPECT_FALSE(Await(probe.ProbeAsync({})));  // nothing to ask yet

    probe.AttachClient(_client);
    EXPECT_TRUE(Await(probe.ProbeAsync({})));
    _transport->SetOffline(true);
    EXPECT_FALSE(Await(probe.ProbeAsync({})));
    EXPECT_EQ(probe.IntervalSeconds(), 60);
    EXPECT_EQ(probe.Retries(), 4);
}

}  // namespace
}  // namespace KitBackendTests

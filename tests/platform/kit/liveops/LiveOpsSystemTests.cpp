/*
 * Runs the live-ops system against a real service inside the test process. A call goes from the
 * system, through its client and a local transport found by address in the endpoint registry, into
 * the service, which keeps its flags and events as files in a temporary folder. SetUp leaves the
 * system built but not signed in, so a test that uses it has to initialise it before asking for
 * anything else. Faults are switched on at the transport, and results are checked both through the
 * system and directly at the service or in its events file.
 */
#include "platform/backend/Endpoints.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The flags cover two kinds of value. A string such as "3" reaches the client as that text, while
// the Boosters object arrives as JSON text, which is why the flags test parses it again.
constexpr const char* Flags =
    R"({"flags": {"MinBuildNumber": "3", "StoreLink": "", "Boosters": {"enable": false}}})";

// The live-ops service in the process, registered at the address the start-up builds the
// live-ops system from, behind a transport whose faults the tests switch on.
class LiveOpsSystemTest : public TestSupport::EngineFixture {
protected:
    static constexpr const char* Host = "liveops.test";

    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _data = std::make_unique<TestSupport::TempFolder>("liveops-kit");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the service is given its path.
        std::ofstream(_data->Path() / "flags.json") << Flags;
        Backend::LiveOpsOptions options;
        options.ApiKey = "api-key";
        options.FlagsPath = (_data->Path() / "flags.json").string();
        options.EventsPath = Backend::LiveOpsService::EventsFileIn(_data->Path().string());
        _service = std::make_shared<Backend::LiveOpsService>(options);
        // The transport's handler holds the service weakly, so neither the transport nor the
        // registry keeps it alive. The handler uses the result of lock() unchecked, so _service
        // has to stay set for as long as requests can be delivered.
        std::weak_ptr<Backend::LiveOpsService> service = _service;
        _transport = std::make_shared<Backend::LocalServiceTransport>(
            [service](const Backend::TransportRequest& request) { return service.lock()->Handle(request); });
        // The system receives only scheme, host and port, so this entry is what connects it to the
        // transport. The three values have to match those in MakeSystem.
        Backend::Endpoints::Register(Backend::Endpoints::Address("https", Host, 443), _transport);
        _system = MakeSystem(false);
    }

    // The registry is static and outlives the fixture, so it is emptied here to keep the next test
    // from finding this test's transport.
    void TearDown() override {
        Backend::Endpoints::Clear();
        TestSupport::EngineFixture::TearDown();
    }

    // As the start-up coordinator builds it: from scheme, host and port, with an authorizer that
    // signs the backend user in with the device's properties.
    std::shared_ptr<MetaKit::LiveOpsSystem> MakeSystem(bool cache) {
        // The client is a by-value parameter, so the coroutine frame shares ownership of it while
        // the sign-in is suspended. The lambda captures nothing, so the running coroutine does not
        // depend on the lambda object either.
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> client) -> Engine::Task<MetaKit::LiveOpsSession> {
                MetaKit::LiveOpsPropertyMap defaults;
                // The order matters: the first test expects buildNumber at index 0 of the stored
                // default properties.
                defaults.Add("buildNumber", "42");
                defaults.Add("platform", "Android");
                Engine::Task<MetaKit::LiveOpsSession> signIn =
                    client->AuthenticateAsync("user-1", defaults, {});
                MetaKit::LiveOpsSession session = co_await signIn;
                co_return session;
            });
        return std::make_shared<MetaKit::LiveOpsSystem>(_logger, "https", Host, 443, "api-key", authorizer,
                                                        cache);
    }

    template <class T>
    static T Await(Engine::Task<T>&& task) {
        // The qualification is needed. Inside the class the plain name finds this method first,
        // and the call would recurse.
        return TestSupport::Await(std::move(task));
    }

    // Gives the backend status a call failed with, or nullopt if it succeeded, so comparing the
    // result with a status also fails when no error came. Other exception types are not caught and
    // fail the test themselves.
    template <class T>
    static std::optional<MetaKit::BackendStatus> FailureOf(Engine::Task<T>&& task) {
        try {
            Await(std::move(task));
        } catch (const MetaKit::BackendException& error) {
            return error.Status();
        }
        return std::nullopt;
    }

    // Reads the file afresh on each call, taking every line as one JSON document. A file that does
    // not exist yields an empty list, because the first getline fails; a malformed line throws
    // from the parser.
    std::vector<Json> EventLines() const {
        std::vector<Json> lines;
        std::ifstream     file(_service->EventsPath());
        for (std::string line; std::getline(file, line);) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }

    std::shared_ptr<MetaKit::MemoryLogger>          _logger = std::make_shared<MetaKit::MemoryLogger>();
    // Members are destroyed in reverse order of declaration, so the folder outlives the service
    // that has its files there.
    std::unique_ptr<TestSupport::TempFolder>        _data;
    std::shared_ptr<Backend::LiveOpsService>        _service;
    std::shared_ptr<Backend::LocalServiceTransport> _transport;
    std::shared_ptr<MetaKit::LiveOpsSystem>         _system;
};

TEST_F(LiveOpsSystemTest, InitialisingSignsInThroughTheAuthorizerWithItsProperties) {
    // Before the sign-in, asking for the session is an error and does not return an empty one.
    EXPECT_THROW(_system->Session(), Engine::InvalidOperationException);
    Await(_system->InitializeAsync());
    EXPECT_TRUE(_system->IsInitialized());
    EXPECT_EQ(_system->Session().UserId, "user-1");
    // Asked of the service and not of the client, so this shows that the authorizer's properties
    // really arrived.
    const auto properties = _service->PropertiesOf("user-1");
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->Default.at(0), (std::pair<std::string, std::string>{"buildNumber", "42"}));
}

TEST_F(LiveOpsSystemTest, FlagsComeByNameAndUnknownNamesAreAbsent) {
    Await(_system->InitializeAsync());
    // Four names are asked for and three flags come back. They follow the order of the request,
    // not of the file: Boosters is at index 1 and StoreLink at index 2, with no gap left for the
    // unknown name.
    const std::vector<MetaKit::LiveOpsFlag> flags =
        Await(_system->GetFlagsAsync({"MinBuildNumber", "NotAFlag", "Boosters", "StoreLink"}));
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[0].Name, "MinBuildNumber");
    EXPECT_EQ(flags[0].Value, "3");
    EXPECT_EQ(Json::parse(flags[1].Value)["enable"], false);
    EXPECT_EQ(flags[2].Value, "");  // present but empty: the game takes its local default
}

TEST_F(LiveOpsSystemTest, WithTheResponseCacheOnFlagsAreFetchedOnce) {
    // Replaces the uncached system from SetUp before anything has signed in.
    _system = MakeSystem(true);
    Await(_system->InitializeAsync());
    Await(_system->GetFlagsAsync({"MinBuildNumber", "NotAFlag"}));
    // Counted after the first fetch, so the sign-in and that fetch are already included. The
    // second request names the same flags in another order, and an unchanged count means it was
    // answered without the transport. That covers NotAFlag too: its absence has to be remembered,
    // or it would be asked for again.
    const size_t                            delivered = _transport->DeliveredCount();
    const std::vector<MetaKit::LiveOpsFlag> again =
        Await(_system->GetFlagsAsync({"NotAFlag", "MinBuildNumber"}));
    EXPECT_EQ(_transport->DeliveredCount(), delivered);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Value, "3");
}

TEST_F(LiveOpsSystemTest, PropertyUpdatesAreKeptForThePlayer) {
    Await(_system->InitializeAsync());
    MetaKit::LiveOpsPropertyMap custom;
    custom.Add("noAdsOwned", "False");
    custom.Add("robotOwned", "True");
    Await(_system->UpdatePropertiesAsync({}, custom, true));
    // Read back through the client, so the values come from the service and not from the map built
    // above.
    const MetaKit::LiveOpsProperties properties =
        Await(_system->Client()->GetPropertiesAsync(_system->Session()));
    EXPECT_EQ(properties.Custom.Get("noAdsOwned"), "False");
    // The update passed no default properties, and those sent at sign-in are still there, so an
    // empty map does not erase them.
    EXPECT_EQ(properties.Default.Get("platform"), "Android");
    // The test never sends sessionCount; the service works it out, and there has been one sign-in.
    EXPECT_EQ(properties.Computed.Get("sessionCount"), "1");
}

TEST_F(LiveOpsSystemTest, EventsAreWrittenToTheEventsFile) {
    Await(_system->InitializeAsync());
    MetaKit::LiveOpsEvent event;
    event.Name = "purchaseCompleted";
    event.TimestampMs = Engine::WallClock::UtcNowMs();
    event.Value = "199";
    event.Metadata.Add("amount", "1.99");
    event.Metadata.Add("isNew", "True");
    Await(_system->EventAsync(event));

    const std::vector<Json> lines = EventLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["user_id"], "user-1");
    EXPECT_EQ(lines[0]["name"], "purchaseCompleted");
    EXPECT_EQ(lines[0]["timestamp"], event.TimestampMs);  // the game's time, not the arrival's
    EXPECT_EQ(lines[0]["value"], "199");
    // The JSON library turns a list of pairs that each begin with a string into an object, so this
    // compares two objects and not arrays.
    EXPECT_EQ(lines[0]["metadata"], Json({{"amount", "1.99"}, {"isNew", "True"}}));
    // The event was given no id, and the key is then left out of the line.
    EXPECT_FALSE(lines[0].contains("id"));
}

TEST_F(LiveOpsSystemTest, OfflineEveryCallFailsAsAConnectionErrorAndTheSignInCanBeRetried) {
    _transport->SetOffline(true);
    // A failed sign-in leaves the system uninitialised but usable: the same object signs in below
    // once the transport is back.
    EXPECT_EQ(FailureOf(_system->InitializeAsync()), MetaKit::BackendStatus::ConnectionError);
    EXPECT_FALSE(_system->IsInitialized());
    _transport->SetOffline(false);
    Await(_system->InitializeAsync());

    // Offline again, now with a valid session, so the failures that follow come from the calls
    // themselves and not from a missing sign-in.
    _transport->SetOffline(true);
    EXPECT_EQ(FailureOf(_system->GetFlagsAsync({"MinBuildNumber"})), MetaKit::BackendStatus::ConnectionError);
    EXPECT_EQ(FailureOf(_system->UpdatePropertiesAsync({}, {}, false)),
              MetaKit::BackendStatus::ConnectionError);
    EXPECT_EQ(FailureOf(_system->EventAsync(MetaKit::LiveOpsEvent{"gameStarted", 0, {}, {}, {}})),
              MetaKit::BackendStatus::ConnectionError);
    // The failed event is not in the file, so nothing of it reached the service.
    EXPECT_TRUE(EventLines().empty());
}

TEST_F(LiveOpsSystemTest, AnUnknownSessionIsRefused) {
    // A client built straight on the transport lets the test supply its own session. The first
    // call has the right key but a session the service never issued; the second fails already at
    // the sign-in because of its key.
    MetaKit::LiveOpsClient client(_transport, "api-key");
    EXPECT_EQ(
        FailureOf(client.GetFlagsAsync(MetaKit::LiveOpsSession{"forged", "user-1"}, {"MinBuildNumber"})),
        MetaKit::BackendStatus::Unauthorized);
    EXPECT_EQ(FailureOf(MetaKit::LiveOpsClient(_transport, "wrong-key").AuthenticateAsync("user-1", {}, {})),
              MetaKit::BackendStatus::Unauthorized);
}

}  // namespace

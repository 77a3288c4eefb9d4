/*
 * Checks that session recording starts only for a player whose number is above a threshold read
 * from remote configuration, and that analytics events are forwarded whether or not it started.
 * The fixture writes the threshold into the local defaults, builds the remote configuration and
 * the recording system over it, and lets a container initialise both. Results are read from the
 * recording platform's call list and from the container's list of failures. Platform and engine
 * state is process-wide, so a test that runs several cases has to restart between them.
 */
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"
#include "services/SessionRecordingSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GlobalState.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace SessionRecordingSystemTests {
namespace {

using MetaKit::LogSeverity;
using QuorVella::SessionRecordingSystem;
using Sdk::SessionRecordingCall;
using Sdk::SessionRecordingPlatform;

// The smallest user that SetUser can take; the fixed identifier is what the platform is expected
// to receive.
class SignedInUser final : public MetaKit::IUserSystem {
public:
    std::string UserId() const override { return "player-7"; }
};

// The session recording over remote configuration whose only source is the local defaults (the
// live-ops service never signs in), walked by a container as at start-up.
class SessionRecordingSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // The configuration is JSON held inside a string field of the asset, hence the escaped
        // quotes within the raw literal. It must be on disk before Start builds the resources
        // system.
        WriteContent(
            "resources/ResourcesData.json",
            R"({"type": "ResourcesDataAsset", "fields": {"ConfigrationsData": "{\"ActiveEnvironment\": 2}"}})");
    }

    // A new process over the same content.
    void Restart() {
        // The reset comes first, then the content path is set again so that the files written by
        // Start are found. The new logger keeps one case's messages from satisfying the next
        // case's checks.
        TestSupport::ResetGlobals();
        Engine::Application::SetContentPath(_content.string());
        _logger = std::make_shared<MetaKit::MemoryLogger>();
    }

    // `threshold`: the flag's JSON value in the local defaults; none leaves the flag out.
    void Start(std::optional<std::string> threshold, int32_t number) {
        // The value is pasted in as raw JSON, so the caller chooses its type: "\"50\"" writes the
        // string "50", while "10" writes the number 10. Doubled braces are how the format string
        // writes single ones.
        WriteContent("resources/DefaultRemoteConfig.json",
                     threshold ? fmt::format(R"({{"SessionRecordingThreshold": {}}})", *threshold) : "{}");
        const auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient>) -> Engine::Task<MetaKit::LiveOpsSession> {
                throw Engine::InvalidOperationException("never signed in");
            });
        const auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, "http", "liveops.invalid", 443,
                                                                      "key", authorizer, false);
        const auto remote = std::make_shared<QuorVella::RemoteConfigSystem>(
            liveOps, std::make_shared<QuorVella::ResourcesSystem>(_logger));
        _system = std::make_shared<SessionRecordingSystem>(_logger, "sr-project-key-0042", remote, number);
        _container = std::make_shared<MetaKit::SystemsContainer>("session-tests", nullptr, _logger);
        // The remote configuration goes in before the recording system, because the container
        // starts systems in turn and the recording system needs the threshold when it initialises.
        _container->Add(remote);
        _container->Add(_system);
        TestSupport::Await(_container->InitializeAsync());
    }

    std::shared_ptr<MetaKit::MemoryLogger>     _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<MetaKit::SystemsContainer> _container;
    std::shared_ptr<SessionRecordingSystem>    _system;
};

TEST_F(SessionRecordingSystemTest, APlayerIsRecordedOnlyWhenHisNumberIsAboveTheThreshold) {
    struct Case {
        const char* threshold;
        int32_t     number;
        bool        recorded;
    };
    // The comparison is strict: with a threshold of 50, number 50 is not recorded and 51 is. A
    // JSON number and a string padded with spaces are both read as 10.
    for (const Case& c : {Case{"\"50\"", 50, false}, Case{"\"50\"", 51, true}, Case{"\"0\"", 1, true},
                          Case{"\"99\"", 99, false}, Case{"10", 11, true}, Case{"\" 10 \"", 10, false}}) {
        SCOPED_TRACE(fmt::format("threshold {} number {}", c.threshold, c.number));
        Restart();
        Start(c.threshold, c.number);
        // The flag also tells whether recording began: for a player at or below the threshold it
        // stays false, although nothing went wrong.
        EXPECT_EQ(_system->IsInitialized(), c.recorded);
        EXPECT_EQ(SessionRecordingPlatform::IsRecording(), c.recorded);
        EXPECT_TRUE(_container->InitializationFailures().size() <= 1u) << "only the remote fetch may fail";
        // A recording is set up with the project's key, which nothing shows in the clear.
        EXPECT_EQ(SessionRecordingPlatform::Calls(),
                  c.recorded ? (std::vector<SessionRecordingCall>{{"Setup", "***0042", ""},
                                                                  {"StartRecording", "", ""}})
                             : std::vector<SessionRecordingCall>{});
    }
    EXPECT_EQ(_system->ToString().find("sr-project-key"), std::string::npos);
    // Describes the system from the last case, number 10 against threshold 10, which was not
    // recorded. Ending the list with a recorded case would turn this False into True.
    EXPECT_EQ(_system->ToString(), "IsInitialized: False, Name: ");
}

TEST_F(SessionRecordingSystemTest, AThresholdThatIsNotANumberFailsThroughTheContainerWithTheEmptyName) {
    // Two ways to have no usable threshold: text that is not a number, and a flag absent from the
    // defaults. Number 80 stands in both cases, so the failure comes from the threshold alone.
    for (const std::optional<std::string>& threshold :
         {std::optional<std::string>("\"fifty\""), std::optional<std::string>()}) {
        Restart();
        Start(threshold, 80);
        EXPECT_FALSE(_system->IsInitialized());
        EXPECT_FALSE(SessionRecordingPlatform::IsSetUp());
        EXPECT_TRUE(_logger->Contains(LogSeverity::Error, ", initialize failed: "));
        bool failed = false;
        // Searches the whole list because the remote configuration's own failed fetch may be in it
        // too.
        for (const auto& failure : _container->InitializationFailures()) {
            failed = failed || failure.system.empty();
        }
        EXPECT_TRUE(failed);
    }
    // Reads the logger of the last pass, the one where the flag was left out, since Restart
    // replaced the earlier one.
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "\"SessionRecordingThreshold\" flag"));
}

TEST_F(SessionRecordingSystemTest, ItForwardsEventsScreensAndTheUserWhetherRecordingOrNot) {
    // Number 5 is below 99, so recording never starts, and the calls expected below hold no setup
    // or start entry.
    Start("\"99\"", 5);
    ASSERT_FALSE(_system->IsInitialized());

    MetaKit::AnalyticsParameters parameters;
    // Only the values are forwarded, joined in the order they were added. This gives "1, y";
    // sorting by key would give "y, 1".
    parameters["count"] = 1;
    parameters["answer"] = std::string("y");
    TestSupport::Await(_system->LogEventAsync("choice", parameters));
    TestSupport::Await(_system->LogEventAsync("bare", {}));
    TestSupport::Await(_system->GameplayDurationAsync(120, 3));
    // The first argument is the screen that was entered and becomes the navigation event. The
    // second, "Map", does not appear in the recorded call.
    TestSupport::Await(_system->ScreenViewedAsync("Shop", "Map"));
    _system->SetUser(std::make_shared<SignedInUser>());
    TestSupport::Await(
        _system->LevelStartAsync(1, std::nullopt, "", false, "", std::nullopt, ""));  // not sent

    EXPECT_EQ(SessionRecordingPlatform::Calls(),
              (std::vector<SessionRecordingCall>{{"TrackCustomEvent", "choice", "1, y"},
                                                 {"TrackCustomEvent", "bare", ""},
                                                 {"TrackCustomEvent", "gameplay_duration", "120, 3"},
                                                 {"TrackNavigationEvent", "Shop", "enter"},
                                                 {"SetUserIdentifier", "player-7", ""}}));
}

TEST_F(SessionRecordingSystemTest, TheContainerFilesItAsAnAnalyticsSystemThatGetsTheUser) {
    Start("\"0\"", 42);
    // The user is set through the container's analytics, not on the system directly, so the
    // identifier arrives only if the container registered the recording system there.
    _container->Analytics().SetUser(std::make_shared<SignedInUser>());
    EXPECT_EQ(SessionRecordingPlatform::UserIdentifier(), "player-7");
    // A second initialise of a started recording does nothing.
    const size_t calls = SessionRecordingPlatform::Calls().size();
    TestSupport::Await(_system->InitializeAsync());
    EXPECT_EQ(SessionRecordingPlatform::Calls().size(), calls);
}

}  // namespace
}  // namespace SessionRecordingSystemTests

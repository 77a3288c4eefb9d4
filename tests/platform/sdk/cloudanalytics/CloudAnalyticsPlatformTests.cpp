/*
 * Checks the simulated cloud service: dependency checks, remote configuration, installation ids
 * and the record of analytics and crash calls. Answers come as tasks that complete on a later
 * pass. Remote values go through two steps, a fetch that brings them in and an activation that
 * makes them visible. Expiry and throttling are measured on the wall clock, which the tests move
 * by hand, and the data folder decides where the installation id and the record file live.
 */
#include "platform/engine/Application.h"
#include "platform/engine/WallClock.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CloudAnalyticsPlatformTests {
namespace {

using Sdk::CloudAnalyticsPlatform;
using Sdk::FetchFailureReason;
using Sdk::FetchOutcome;
using Sdk::LastFetchStatus;
using CloudAnalyticsPlatformTest = TestSupport::EngineFixture;

// Twelve hours, passed to a fetch as the age up to which earlier values still count as fresh.
constexpr int64_t HalfDaySeconds = 43200;

TEST_F(CloudAnalyticsPlatformTest, AnswersComeInALaterPassFromTheSettingsOfTheCall) {
    CloudAnalyticsPlatform::Configure({.Dependency = Sdk::DependencyStatus::UnavailableMissing});
    Engine::Task<Sdk::DependencyStatus> check = CloudAnalyticsPlatform::CheckAndFixDependenciesAsync();
    // The settings are read when the call is made, not when it completes, so the check still
    // reports the earlier status.
    CloudAnalyticsPlatform::Configure({});  // too late for the call already made
    EXPECT_FALSE(check.IsCompleted());
    StepFrames(1);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), Sdk::DependencyStatus::UnavailableMissing);
}

TEST_F(CloudAnalyticsPlatformTest, AFetchTakesTheServersValuesAndActivationPutsThemOverTheDefaults) {
    Sdk::CloudAnalyticsSettings settings;
    // Only one of the two defaults gets a server value, so the test can tell an overridden key
    // from one that falls back.
    settings.ServerValues.Set("MinBuildNumber", "3");
    CloudAnalyticsPlatform::Configure(settings);
    TestSupport::Await(
        CloudAnalyticsPlatform::SetDefaultsAsync({{"MinBuildNumber", "0"}, {"StoreLink", "x"}}));
    const int64_t askedAt = Engine::WallClock::UtcNowMs();
    TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(HalfDaySeconds));
    EXPECT_EQ(CloudAnalyticsPlatform::Info().Status, LastFetchStatus::Success);
    // The fetch time is that of the request, exact to the millisecond, even though the answer is
    // awaited over frames.
    EXPECT_EQ(CloudAnalyticsPlatform::Info().FetchTimeMs, askedAt);
    EXPECT_EQ(CloudAnalyticsPlatform::GetValue("MinBuildNumber"), "0");  // fetched, not yet active
    EXPECT_TRUE(TestSupport::Await(CloudAnalyticsPlatform::ActivateAsync()));
    EXPECT_EQ(CloudAnalyticsPlatform::GetValue("MinBuildNumber"), "3");
    EXPECT_EQ(CloudAnalyticsPlatform::GetValue("StoreLink"), "x");
    // A key with neither a server value nor a default gives no value at all.
    EXPECT_FALSE(CloudAnalyticsPlatform::GetValue("Missing").has_value());
    EXPECT_FALSE(TestSupport::Await(CloudAnalyticsPlatform::ActivateAsync()));  // nothing new
}

TEST_F(CloudAnalyticsPlatformTest, AFetchWithinTheExpiryIsAnsweredFromTheCacheAndThrottlingLastsItsTime) {
    TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(HalfDaySeconds));
    const int64_t fetchedAt = CloudAnalyticsPlatform::Info().FetchTimeMs;

    // Within the expiry the server is not asked: a throttling server makes no difference.
    CloudAnalyticsPlatform::Configure({.Fetch = FetchOutcome::Throttled, .ThrottleMs = 60000});
    // One second short of the expiry: 43199 of 43200 seconds have passed since the first fetch.
    Engine::WallClock::AdvanceSeconds(HalfDaySeconds - 1);
    TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(HalfDaySeconds));
    EXPECT_EQ(CloudAnalyticsPlatform::Info().Status, LastFetchStatus::Success);
    // The unchanged time shows that an answer from the cache does not renew the expiry.
    EXPECT_EQ(CloudAnalyticsPlatform::Info().FetchTimeMs, fetchedAt);
    EXPECT_NE(CloudAnalyticsPlatform::Calls().back().Detail.find("cached"), std::string::npos);

    // Past it the server throttles, and keeps doing so until the end it gave.
    Engine::WallClock::AdvanceSeconds(2);
    const int64_t askedAt = Engine::WallClock::UtcNowMs();
    TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(HalfDaySeconds));
    // A throttled fetch completes without throwing; the failure has to be read from Info.
    EXPECT_EQ(CloudAnalyticsPlatform::Info().Status, LastFetchStatus::Failure);
    EXPECT_EQ(CloudAnalyticsPlatform::Info().FailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(CloudAnalyticsPlatform::Info().ThrottledEndTimeMs, askedAt + 60000);
    // The server would now answer normally, yet the fetch is still refused because the end of the
    // throttling given earlier has not been reached.
    CloudAnalyticsPlatform::Configure({});
    TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(HalfDaySeconds));
    EXPECT_EQ(CloudAnalyticsPlatform::Info().FailureReason, FetchFailureReason::Throttled);
    // Passes the 60 second limit by one second. The last success is still older than the expiry,
    // so the server really is asked.
    Engine::WallClock::AdvanceSeconds(61);
    TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(HalfDaySeconds));
    EXPECT_EQ(CloudAnalyticsPlatform::Info().Status, LastFetchStatus::Success);

    // A broken service fails the fetch itself.
    CloudAnalyticsPlatform::Configure({.FetchError = "unreachable"});
    // An expiry of 0 rules out the cache, which would otherwise answer from the success just above
    // and hide the broken service.
    EXPECT_THROW(TestSupport::Await(CloudAnalyticsPlatform::FetchAsync(0)),
                 Engine::InvalidOperationException);
}

TEST_F(CloudAnalyticsPlatformTest, TheInstallationIdIsKeptPerDataFolderAndOncePerProcessWithoutOne) {
    const std::string inProcess = TestSupport::Await(CloudAnalyticsPlatform::GetInstallationIdAsync());
    EXPECT_EQ(inProcess.size(), 22u);
    // Without a data folder the id is held in memory, so asking again gives the same one.
    EXPECT_EQ(TestSupport::Await(CloudAnalyticsPlatform::GetInstallationIdAsync()), inProcess);

    TestSupport::TempFolder first("cloud-first");
    TestSupport::TempFolder second("cloud-second");
    Engine::Application::SetPersistentDataPath(first.Path().string());
    const std::string firstId = TestSupport::Await(CloudAnalyticsPlatform::GetInstallationIdAsync());
    // Drops what is held in memory, so the equal id that follows must have come from the data
    // folder.
    CloudAnalyticsPlatform::Reset();  // a new process on the same device
    EXPECT_EQ(TestSupport::Await(CloudAnalyticsPlatform::GetInstallationIdAsync()), firstId);
    Engine::Application::SetPersistentDataPath(second.Path().string());
    // The folder alone decides: another one gets an id of its own, although the process is the
    // same.
    EXPECT_NE(TestSupport::Await(CloudAnalyticsPlatform::GetInstallationIdAsync()), firstId);

    CloudAnalyticsPlatform::Configure({.HasInstallationId = false});
    EXPECT_EQ(TestSupport::Await(CloudAnalyticsPlatform::GetInstallationIdAsync()), "");
    Engine::Application::SetPersistentDataPath("");
}

TEST_F(CloudAnalyticsPlatformTest, EverythingAskedIsKeptAndWrittenToTheRecordFile) {
    TestSupport::TempFolder data("cloud-record");
    Engine::Application::SetPersistentDataPath(data.Path().string());
    CloudAnalyticsPlatform::LogEvent("level_start", {{"level", std::string("3")}, {"score", 1.5}});
    CloudAnalyticsPlatform::SetUserId("user-1");
    CloudAnalyticsPlatform::SetUserProperty("build_number", "1");
    // Set twice with different values, to show that the later one replaces the earlier.
    CloudAnalyticsPlatform::SetUserProperty("build_number", "2");
    CloudAnalyticsPlatform::SetCrashUserId("user-1");
    CloudAnalyticsPlatform::RecordException("InvalidOperationException: broken");
    CloudAnalyticsPlatform::Log("a line");
    // Stops recording into the folder, so the file is complete before it is read and compared with
    // the calls in memory.
    Engine::Application::SetPersistentDataPath("");

    ASSERT_EQ(CloudAnalyticsPlatform::Events().size(), 1u);
    // A parameter holds either text or a number; comparing with the variant checks the kind as
    // well as the value.
    EXPECT_EQ(CloudAnalyticsPlatform::Events()[0].Parameters[1].Value,
              (std::variant<std::string, double>(1.5)));
    EXPECT_EQ(CloudAnalyticsPlatform::UserId(), "user-1");
    EXPECT_EQ(CloudAnalyticsPlatform::UserProperties().Get("build_number"), "2");
    EXPECT_EQ(CloudAnalyticsPlatform::CrashUserId(), "user-1");
    EXPECT_EQ(CloudAnalyticsPlatform::Exceptions(),
              std::vector<std::string>{"InvalidOperationException: broken"});
    EXPECT_EQ(CloudAnalyticsPlatform::LogLines(), std::vector<std::string>{"a line"});

    std::ifstream            file(data.Path() / CloudAnalyticsPlatform::RecordFileName);
    std::vector<std::string> operations;
    nlohmann::json           event;
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        operations.push_back(record["operation"]);
        // Only the event's line is kept whole, because its name and parameters are checked after
        // the loop.
        if (record["operation"] == "LogEvent") {
            event = record;
        }
    }
    // Asserted, not just expected, because the loop below indexes the calls by the positions of
    // the file's lines.
    ASSERT_EQ(operations.size(), CloudAnalyticsPlatform::Calls().size());
    for (size_t i = 0; i < operations.size(); ++i) {
        EXPECT_EQ(operations[i], CloudAnalyticsPlatform::Calls()[i].Operation);
    }
    EXPECT_EQ(event["name"], "level_start");
    // The kinds survive in the file: the level stays the string "3" and the score stays the number
    // 1.5.
    EXPECT_EQ(event["parameters"], (nlohmann::json{{"level", "3"}, {"score", 1.5}}));
}

}  // namespace
}  // namespace CloudAnalyticsPlatformTests

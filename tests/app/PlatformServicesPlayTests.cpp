/*
 * Plays the shipped content twice on one temporary data folder through the headless runner and
 * checks the JSON report and the notification record each run leaves on disk. The options give
 * both runs the same data folder but a report of their own. The schedule check compares the three
 * fire times with the run's clock and hands back the start-up time they imply. That time from the
 * first run is the lower bound for the second, so the runs must go in this order.
 */
#include "app/HeadlessRunner.h"
#include "platform/engine/DateTime.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace PlatformServicesPlayTests {
namespace {

ArcadeCentre::PlayOptions Options(const TestSupport::TempFolder& folder, const std::string& reportName) {
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / reportName).string();
    options.seconds = 8;  // the splash, the loading screen and the map's load
    return options;
}

// A wrong exit code is noted without stopping the test, and the report is then parsed anyway; a
// missing or empty report makes the parse throw, which also fails the test.
nlohmann::json Play(const ArcadeCentre::PlayOptions& options) {
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    return nlohmann::json::parse(std::ifstream(options.reportPath));
}

// The operations of the notification record, in order.
std::vector<std::string> NotificationOperations(const ArcadeCentre::PlayOptions& options) {
    std::vector<std::string> operations;
    // One JSON object per line. The record lies in the data folder, so after a second run on that
    // folder it holds the operations of both.
    std::ifstream            in(std::filesystem::path(options.dataDir) / "notifications.jsonl");
    for (std::string line; std::getline(in, line);) {
        // `at` throws on a line without an operation, so a malformed record fails the test instead
        // of being skipped.
        operations.push_back(nlohmann::json::parse(line).at("operation"));
    }
    return operations;
}

// The shipped "Notifications" entries "4", "24" and "72", from the start-up's local time, which
// lies within the first seconds after `runStart` (the run's clock; offset 0).
Engine::DateTime ExpectShippedSchedule(const nlohmann::json& scheduled, Engine::DateTime runStart) {
    EXPECT_EQ(scheduled.size(), 3u) << scheduled.dump();
    // The expectation above does not end the function, so this return keeps the indexing below in
    // range. In the second run it also makes the "later than the first start" check fail, since
    // the bound itself comes back.
    if (scheduled.size() != 3u) {
        return runStart;
    }
    const Engine::DateTime first = Engine::DateTime::Parse(scheduled[0]["fires_at"].get<std::string>());
    // The exact start-up moment is unknown, so the first time is held to a window: for a run clock
    // of 00:00:00, from 04:00:00 to 04:00:30.
    EXPECT_GE(first, runStart.AddHours(4));
    EXPECT_LE(first, runStart.AddHours(4).AddSeconds(30));
    // The later entries are compared exactly with the first: 24 - 4 = 20 hours and 72 - 4 = 68
    // hours. This holds when all three are counted from the same start-up time.
    EXPECT_EQ(Engine::DateTime::Parse(scheduled[1]["fires_at"].get<std::string>()), first.AddHours(20));
    EXPECT_EQ(Engine::DateTime::Parse(scheduled[2]["fires_at"].get<std::string>()), first.AddHours(68));
    EXPECT_TRUE(scheduled[0]["title"] == "Your arcade misses you!" ||
                scheduled[0]["title"] == "Tokens are piling up");
    EXPECT_TRUE(scheduled[1]["title"] == "A new day at the arcade" ||
                scheduled[1]["title"] == "Time to upgrade");
    EXPECT_EQ(scheduled[2]["title"], "The lights are still on");
    // Takes the first entry's delay off again: a first firing at 04:00:05 means a start-up at
    // 00:00:05.
    return first.AddHours(-4);
}

TEST(PlatformServicesPlayTest, EveryStartStartsTheServicesAndSchedulesTheNotificationsAnew) {
    TestSupport::TempFolder         folder("arcade-platform-services");
    const ArcadeCentre::PlayOptions options = Options(folder, "first.json");
    const nlohmann::json            report = Play(options);

    for (const char* name : {"AdMediationSystem", "SocialSdkSystem", "MobileNotificationSystem"}) {
        bool initialised = false;
        for (const nlohmann::json& system : report["systems"]) {
            initialised = initialised || (system["name"] == name && system["initialised"].get<bool>());
        }
        EXPECT_TRUE(initialised) << name;
    }
    EXPECT_TRUE(report["ad_mediation_started"].get<bool>());
    EXPECT_TRUE(report["social_sdk_started"].get<bool>());
    // A fresh data folder's clock starts at 2026-01-01 00:00 UTC.
    const Engine::DateTime firstStart =
        ExpectShippedSchedule(report["notifications_scheduled"], Engine::DateTime(2026, 1, 1, 0, 0, 0));
    // The order matters: the cancel comes before the three sends, so it clears what an earlier
    // start left pending and not the new schedule.
    const std::vector<std::string> firstRun = {"RegisterNotificationChannel", "CancelAllNotifications",
                                               "SendNotification", "SendNotification", "SendNotification"};
    EXPECT_EQ(NotificationOperations(options), firstRun);

    const ArcadeCentre::PlayOptions again = Options(folder, "second.json");
    // The second run's clock goes on from where the first ended: its start-up is a little later.
    const Engine::DateTime secondStart =
        ExpectShippedSchedule(Play(again)["notifications_scheduled"], firstStart);
    EXPECT_GT(secondStart, firstStart);
    std::vector<std::string> bothRuns = firstRun;
    bothRuns.insert(bothRuns.end(), firstRun.begin(), firstRun.end());
    // Five operations of the first run followed by the same five of the second, ten in all: the
    // second start cancels and schedules again, and the record is appended to, not replaced.
    EXPECT_EQ(NotificationOperations(again), bothRuns);
}

}  // namespace
}  // namespace PlatformServicesPlayTests

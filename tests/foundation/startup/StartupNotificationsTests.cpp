/*
 * Follows local notifications from the remote configuration's record to what the device holds
 * after a start, and the permission popup from a click to the reported answer. The scheduling
 * tests write a "Notifications" record, boot the game and inspect the platform's scheduled list,
 * its call counts and the logged warnings. Records and leftover notifications must be in place
 * before the boot, because scheduling happens during it. The device's list and counts outlive a
 * restart, which is how one start can be seen clearing what another left.
 */
#include "foundation/startup/NotificationConsentHandler.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/ui/Button.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"
#include "services/MobileNotificationSystem.h"
#include "services/analytics/AnalyticsRunFigures.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using Sdk::Notifications::NotificationsPlatform;

// Every start cancels what earlier starts scheduled and schedules one message per entry of the
// "Notifications" record.
class StartupNotificationsTest : public StartupFixture {
protected:
    // The shipped defaults with "Notifications" replaced by `record`.
    void WriteNotificationsRecord(const nlohmann::ordered_json& record) {
        // Starts from the shipped file so that the other settings stay valid for the boot. The
        // result overwrites the copy SetUp placed in the test's content, so this must run after
        // SetUp and before Boot.
        nlohmann::ordered_json defaults = nlohmann::ordered_json::parse(
            ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources" / "DefaultRemoteConfig.json"));
        defaults["Notifications"] = record;
        WriteContent("resources/DefaultRemoteConfig.json", defaults.dump(2));
    }

    // Pairs that begin with a string become object members, so the result has the form {"data":
    // {"notificationConfig": entries}, "enable": ..., "minBuildNum": 0}. The ordered type keeps
    // the entries in the order they were written, which the tests rely on when they index the
    // scheduled list.
    static nlohmann::ordered_json Record(bool enabled, const nlohmann::ordered_json& entries) {
        return {{"data", {{"notificationConfig", entries}}}, {"enable", enabled}, {"minBuildNum", 0}};
    }

    // Messages({"a"}) gives [{"title": "a", "description": "a text"}]. The fixed suffix lets a
    // test check that title and text come from the same message.
    static nlohmann::ordered_json Messages(const std::vector<std::string>& titles) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const std::string& title : titles) {
            list.push_back({{"title", title}, {"description", title + " text"}});
        }
        return list;
    }

    // A notification an earlier run left scheduled on the device.
    static void LeaveOldNotification() {
        Sdk::Notifications::NotificationChannel channel;
        // Uses the game's own channel id, registered before anything is sent to it.
        channel.Id = QuorVella::MobileNotificationSystem::_defaultAndroidChannelId;
        NotificationsPlatform::RegisterNotificationChannel(channel);
        Sdk::Notifications::Notification old;
        old.Title = "old";
        // An hour ahead, so the notification is still pending when the game boots and only a
        // cancel can remove it.
        old.FireTime = Engine::DateTime::Now().AddHours(1);
        NotificationsPlatform::SendNotification(old, channel.Id);
    }

    static std::vector<std::string> ScheduledTitles() {
        std::vector<std::string> titles;
        for (const auto& held : NotificationsPlatform::Scheduled()) {
            titles.push_back(held.Notification.Title);
        }
        return titles;
    }

    // The fire time lies `hours` after a moment of the boot.
    static void ExpectHoursAhead(const Sdk::Notifications::HeldNotification& held, int hours,
                                 Engine::DateTime before, Engine::DateTime after) {
        // The exact moment of scheduling is unknown, so it is bracketed by the times taken around
        // the boot. If the boot ran from 10:00:00 to 10:00:03, a 2-hour message must fire between
        // 12:00:00 and 12:00:03.
        EXPECT_GE(held.Notification.FireTime, before.AddHours(hours)) << held.Notification.Title;
        EXPECT_LE(held.Notification.FireTime, after.AddHours(hours)) << held.Notification.Title;
        EXPECT_FALSE(held.Notification.RepeatInterval.has_value());
        EXPECT_EQ(held.ChannelId, "quorvella_gameplay");
    }

    // Sets _before and _after anew on each call, so ExpectHoursAhead has to be used before the
    // next boot. The completion steps must be done before the list is read.
    std::vector<Sdk::Notifications::HeldNotification> BootAndTakeScheduled() {
        _before = Engine::DateTime::Now();
        QuorVella::GameCoordinator* const coordinator = Boot();
        EXPECT_TRUE(coordinator != nullptr && coordinator->CompletionStepsDone());
        _after = Engine::DateTime::Now();
        return NotificationsPlatform::Scheduled();
    }

    Engine::DateTime _before;
    Engine::DateTime _after;
};

TEST_F(StartupNotificationsTest, ADisabledRecordSchedulesNothingYetTheOldNotificationsGo) {
    WriteNotificationsRecord(Record(false, {{"24", Messages({"a"})}}));
    LeaveOldNotification();

    // An empty list covers both halves: "a" was not scheduled, and "old" was cancelled although
    // the record is disabled.
    EXPECT_TRUE(BootAndTakeScheduled().empty());
    EXPECT_EQ(NotificationsPlatform::Count("CancelAllNotifications"), 1);
}

TEST_F(StartupNotificationsTest, EachEntrySchedulesOneOfItsMessagesThatManyHoursAhead) {
    WriteNotificationsRecord(Record(true, {{"24", Messages({"a", "b", "c"})}, {"2", Messages({"d"})}}));
    LeaveOldNotification();

    const auto scheduled = BootAndTakeScheduled();
    // Two entries and no third, so the old notification is gone as well.
    ASSERT_EQ(scheduled.size(), 2u);
    // The list follows the record's order, 24 before 2, and not the order of firing. Which of the
    // three messages was picked is left open; only its text must belong to its title.
    const std::string first = scheduled[0].Notification.Title;
    EXPECT_TRUE(first == "a" || first == "b" || first == "c") << first;
    EXPECT_EQ(scheduled[0].Notification.Text, first + " text");
    ExpectHoursAhead(scheduled[0], 24, _before, _after);
    EXPECT_EQ(scheduled[1].Notification.Title, "d");
    ExpectHoursAhead(scheduled[1], 2, _before, _after);
}

TEST_F(StartupNotificationsTest, ABadEntryIsSkippedWithAWarningAndTheOthersAreScheduled) {
    // Two entries are unusable for different reasons: "x4" is not a number of hours, and "8" has
    // no message to choose from. Each stands before a good entry, so stopping at the first bad one
    // would lose "four" or "seventy-two".
    WriteNotificationsRecord(Record(true, {{"x4", Messages({"bad key"})},
                                           {"4", Messages({"four"})},
                                           {"8", nlohmann::ordered_json::array()},
                                           {"72", Messages({"seventy-two"})}}));

    BootAndTakeScheduled();
    EXPECT_EQ(ScheduledTitles(), (std::vector<std::string>{"four", "seventy-two"}));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "entry \"x4\" is skipped"));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "entry \"8\" is skipped"));
}

TEST_F(StartupNotificationsTest, EveryStartCancelsTheLastStartsNotificationsAndSchedulesAnew) {
    // No record is written here, so the shipped defaults apply.
    BootAndTakeScheduled();
    ASSERT_EQ(NotificationsPlatform::Scheduled().size(), 3u);  // the shipped "4", "24" and "72"
    Restart();

    const auto scheduled = BootAndTakeScheduled();
    // Three rather than six shows that the second start removed the first one's messages. The
    // hours are checked against the second boot's times, so leftovers would not pass as new ones.
    ASSERT_EQ(scheduled.size(), 3u);
    ExpectHoursAhead(scheduled[0], 4, _before, _after);
    ExpectHoursAhead(scheduled[1], 24, _before, _after);
    ExpectHoursAhead(scheduled[2], 72, _before, _after);
    EXPECT_EQ(NotificationsPlatform::Count("CancelAllNotifications"), 2);
}

}  // namespace
}  // namespace StartupTests

namespace StartupTests {
namespace {

// Nothing in the game shows the notification-permission popup; a scene that wires it up gets the
// request sent through the notification system and the answer reported.
TEST_F(StartupNotificationsTest, TheConsentPopupAsksThroughTheSystemAndReportsEitherAnswer) {
    ASSERT_TRUE(Boot()->CompletionStepsDone());
    Engine::GameObject* const window = Engine::GameObject::Create("ConsentWindow");
    // The button becomes a child of the window so that GetComponentInChildren can find it in the
    // popup instance later.
    Engine::GameObject::Create("Allow")->AddComponent<Engine::Button>()->transform()->SetParent(
        window->transform(), false);
    window->SetActive(false);
    auto* const handler = Engine::GameObject::Create("NotificationConsent")
                              ->AddComponent<QuorVella::NotificationConsentHandler>();
    handler->popupRoot = window;
    std::vector<std::string> answers;
    handler->OnGrant = [&answers] { answers.push_back("granted"); };
    handler->OnDenied = [&answers] { answers.push_back("denied"); };
    // Live-ops reports travel as requests, so up to 60 frames are stepped until none is in flight
    // before the names are searched. It tells only that the event was reported, not how often.
    const auto reported = [this] {
        for (int frame = 0; frame < 60 && _liveOpsTransport->InFlightCount() > 0; ++frame) {
            StepFrames(1);
        }
        const auto& names = Lirra::Analytics::AnalyticsRunFigures::Current().liveOpsNames;
        return std::find(names.begin(), names.end(), "notificationPermission") != names.end();
    };
    // The responses the cloud service took, in order.
    const auto responses = [] {
        std::vector<std::string> found;
        for (const Sdk::AnalyticsEvent& event : Sdk::CloudAnalyticsPlatform::Events()) {
            if (event.Name != "notification_permission") {
                continue;
            }
            for (const Sdk::AnalyticsParameter& parameter : event.Parameters) {
                if (parameter.Name == "response") {
                    // std::get throws if the parameter holds anything but a string, which would
                    // fail the test.
                    found.push_back(std::get<std::string>(parameter.Value));
                }
            }
        }
        return found;
    };

    // Denied comes first, so the run ends with permission granted and the final HasConsent check
    // can hold.
    for (const auto answer :
         {Sdk::Notifications::PermissionStatus::Denied, Sdk::Notifications::PermissionStatus::Allowed}) {
        // Both rounds start without permission. The same button is clicked each time; the outcome
        // comes from RequestAnswer, delivered after 3 frames.
        NotificationsPlatform::Configure(
            {.PermissionGranted = false, .RequestAnswer = answer, .RequestFrames = 3});
        EXPECT_FALSE(handler->HasConsent());
        handler->CreatePopup();
        handler->Show();
        handler->PopupInstance()->GetComponentInChildren<Engine::Button>()->Click();
        // Five frames outlast the 3 the answer takes, so it arrives before the next round
        // configures the platform again.
        StepFrames(5);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"denied", "granted"}));
    EXPECT_EQ(NotificationsPlatform::Count("RequestPermission"), 2);
    EXPECT_TRUE(handler->HasConsent());
    EXPECT_EQ(responses(), (std::vector<std::string>{"Denied", "Granted"}));
    EXPECT_TRUE(reported());
}

}  // namespace
}  // namespace StartupTests

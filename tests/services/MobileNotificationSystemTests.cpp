/*
 * Checks how the notification system registers its channel, schedules and cancels notifications,
 * reports the one the player responded to and asks for permission. Calls go through the system,
 * and the results are read from the notifications platform, which keeps scheduled and displayed
 * notifications in separate lists and counts operations by name. Most behaviour depends on
 * initialising first: before that, scheduling, cancelling and asking log errors and never reach
 * the platform. Permission answers come back after a configured number of frames, so those tests
 * step frames before counting the actions that ran. The last test covers the tracking requester, a
 * separate component.
 */
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TimeSpan.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"
#include "services/ATTRequester.h"
#include "services/MobileNotificationSystem.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace MobileNotificationSystemTests {
namespace {

using MetaKit::LogSeverity;
using QuorVella::MobileNotificationSystem;
using Sdk::Notifications::NotificationsPlatform;
using Sdk::Notifications::PermissionStatus;

class MobileNotificationSystemTest : public TestSupport::EngineFixture {
protected:
    // Expects initialisation to finish within the call, with no frames stepped. It reads the
    // member when called, so a test that has replaced the system gets the new one back and can
    // chain a call on it.
    std::shared_ptr<MobileNotificationSystem> Initialised() {
        EXPECT_TRUE(_system->InitializeAsync().IsCompletedSuccessfully());
        return _system;
    }

    bool Logged(LogSeverity severity, const std::string& text) const {
        return _logger->Contains(severity, text);
    }

    std::shared_ptr<MetaKit::MemoryLogger>    _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<MobileNotificationSystem> _system = std::make_shared<MobileNotificationSystem>(
        _logger, MobileNotificationSystem::_defaultAndroidChannelId);
    Engine::DateTime _at = Engine::DateTime::Now().AddHours(6);
};

TEST_F(MobileNotificationSystemTest, InitialisingRegistersTheGameplayChannelOnce) {
    Initialised();
    // The second initialise must complete without registering again, which is why both the channel
    // list and the operation count are checked for one.
    EXPECT_TRUE(_system->InitializeAsync().IsCompleted());

    ASSERT_EQ(NotificationsPlatform::Channels().size(), 1u);
    EXPECT_EQ(NotificationsPlatform::Count("RegisterNotificationChannel"), 1);
    const Sdk::Notifications::NotificationChannel& channel = NotificationsPlatform::Channels()[0];
    EXPECT_EQ(channel.Id, "quorvella_gameplay");
    EXPECT_EQ(channel.Name, "Gameplay Notifications");
    EXPECT_EQ(channel.Description, "General gameplay notifications.");
    EXPECT_EQ(channel.Importance, Sdk::Notifications::Importance::High);
    EXPECT_FALSE(channel.CanBypassDnd);
    EXPECT_TRUE(channel.CanShowBadge);
    EXPECT_TRUE(channel.EnableLights);
    EXPECT_TRUE(channel.EnableVibration);
    EXPECT_TRUE(channel.VibrationPattern.empty());
    EXPECT_TRUE(channel.Group.empty());
    EXPECT_EQ(static_cast<int>(channel.LockScreenVisibility), 0);
    EXPECT_TRUE(_system->IsInitialized());
}

TEST_F(MobileNotificationSystemTest, BeforeInitialisationNothingIsScheduledOrCancelled) {
    // Scheduling too early gives an empty identifier and a logged error rather than an exception,
    // so a caller has to look at the returned text.
    EXPECT_EQ(_system->ScheduleNotification("t", "b", _at, false), "");
    EXPECT_TRUE(
        Logged(LogSeverity::Error,
               "MobileNotificationSystem: System must be initialized before scheduling a notification."));
    _system->CancelAllNotifications();
    _system->CancelScheduledNotifications();
    _system->CancelDisplayedNotifications();
    // One error from the refused schedule and one from each of the three cancels. A new log line
    // on any of these paths changes this count.
    EXPECT_EQ(_logger->Count(LogSeverity::Error), 4u);
    EXPECT_TRUE(
        Logged(LogSeverity::Error, "Before using Notification system initalize MobileNotificationSystem"));
    EXPECT_FALSE(_system->GetLastRespondedNotification().has_value());
    // The initialisation check has to come before either action is used, since both are null here.
    _system->SendNotificationRequest(nullptr, nullptr);
    EXPECT_TRUE(Logged(LogSeverity::Error,
                       "Before sending a request you have to initalize MobileNotificationSystem"));
    EXPECT_TRUE(NotificationsPlatform::Calls().empty());
}

TEST_F(MobileNotificationSystemTest, ANotificationCarriesItsTextsTimeAndIds) {
    Initialised();
    const std::string id = _system->ScheduleNotification("Title", "Body", _at, false);
    // With no identifier given, the platform's number comes back as text. A given "7" is parsed,
    // stored as the integer 7 and returned as "7".
    EXPECT_EQ(id, "1");
    EXPECT_EQ(_system->ScheduleNotification("Seven", "Body", _at, true, "intent", "7", "small", "large"),
              "7");

    ASSERT_EQ(NotificationsPlatform::Scheduled().size(), 2u);
    const auto& first = NotificationsPlatform::Scheduled()[0];
    EXPECT_EQ(first.ChannelId, "quorvella_gameplay");
    EXPECT_EQ(first.Notification.Title, "Title");
    EXPECT_EQ(first.Notification.Text, "Body");
    EXPECT_EQ(first.Notification.FireTime, _at);
    EXPECT_EQ(first.Notification.IntentData, "");
    EXPECT_FALSE(first.Notification.RepeatInterval.has_value());
    const auto& seventh = NotificationsPlatform::Scheduled()[1];
    EXPECT_EQ(seventh.Id, 7);
    EXPECT_EQ(seventh.Notification.SmallIcon, "small");
    EXPECT_EQ(seventh.Notification.LargeIcon, "large");
    EXPECT_EQ(seventh.Notification.IntentData, "intent");
    ASSERT_TRUE(seventh.Notification.RepeatInterval.has_value());
    // A repeating notification takes its interval from the time left until it first fires. The
    // fixture's time is six hours ahead, so the interval is just under 6.0 hours; the 0.01
    // tolerance, 36 seconds, absorbs the time that passes between building the fixture and
    // scheduling.
    EXPECT_NEAR(seventh.Notification.RepeatInterval->TotalHours(), 6.0, 0.01);

    // An identifier that is not a number throws when scheduling, whereas the cancel methods only
    // warn. It throws before anything reaches the platform, so the scheduled count stays at two.
    EXPECT_THROW(_system->ScheduleNotification("x", "b", _at, false, "", "x7"), Engine::FormatException);
    EXPECT_EQ(NotificationsPlatform::Scheduled().size(), 2u);
}

TEST_F(MobileNotificationSystemTest, CancelsTakeIntegerIdsAndWarnOfOthers) {
    Initialised();
    _system->ScheduleNotification("a", "b", _at, false, "", "3");
    _system->ScheduleNotification("c", "d", _at, false, "", "4");
    // Displaying moves the notification out of the scheduled list, leaving 3 scheduled and 4
    // displayed, so each kind of cancel has one target of its own.
    ASSERT_TRUE(NotificationsPlatform::Display(4));

    _system->CancelScheduledNotification("abc");
    EXPECT_TRUE(Logged(LogSeverity::Warning,
                       "MobileNotificationSystem: The notification identifier 'abc' is invalid."));
    // The one left is notification 3: the invalid identifier was reported and cancelled nothing.
    EXPECT_EQ(NotificationsPlatform::Scheduled().size(), 1u);
    _system->CancelDisplayedNotification("4");
    EXPECT_TRUE(NotificationsPlatform::Displayed().empty());
    _system->CancelScheduledNotification("3");
    EXPECT_TRUE(NotificationsPlatform::Scheduled().empty());
}

TEST_F(MobileNotificationSystemTest, TheCancelAllsClearWhatTheySay) {
    Initialised();
    // Rebuilds the same state before each cancel: notification 1 scheduled, notification 2
    // displayed. It clears through the platform and not through the system under test, so
    // leftovers from the previous step can't hide a cancel that did too little.
    const auto fill = [this] {
        NotificationsPlatform::CancelAllNotifications();
        _system->ScheduleNotification("a", "b", _at, false, "", "1");
        _system->ScheduleNotification("c", "d", _at, false, "", "2");
        NotificationsPlatform::Display(2);
    };
    fill();
    _system->CancelScheduledNotifications();
    EXPECT_TRUE(NotificationsPlatform::Scheduled().empty());
    EXPECT_EQ(NotificationsPlatform::Displayed().size(), 1u);
    fill();
    _system->CancelDisplayedNotifications();
    EXPECT_EQ(NotificationsPlatform::Scheduled().size(), 1u);
    EXPECT_TRUE(NotificationsPlatform::Displayed().empty());
    fill();
    _system->CancelAllNotifications();
    EXPECT_TRUE(NotificationsPlatform::Scheduled().empty());
    EXPECT_TRUE(NotificationsPlatform::Displayed().empty());
}

TEST_F(MobileNotificationSystemTest, TheLastRespondedNotificationGivesItsIntent) {
    Initialised();
    _system->ScheduleNotification("a", "b", _at, false, "open-shop", "5");
    NotificationsPlatform::Display(5);
    NotificationsPlatform::Respond(5);
    EXPECT_EQ(_system->GetLastRespondedNotification(), "open-shop");
}

TEST_F(MobileNotificationSystemTest, AHeldPermissionAsksNothing) {
    Initialised();
    // Permission is already held, yet the configured answer is a denial. If a dialog were opened
    // by mistake, the denial action would run within the three stepped frames and raise the
    // counter.
    NotificationsPlatform::Configure({true, PermissionStatus::Denied, 1});
    int answers = 0;
    _system->SendNotificationRequest([&answers] { ++answers; }, [&answers] { ++answers; });
    StepFrames(3);

    EXPECT_TRUE(_system->HasUserPermission());
    EXPECT_TRUE(Logged(LogSeverity::Debug, "has user permission True"));
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(NotificationsPlatform::Count("RequestPermission"), 0);
}

TEST_F(MobileNotificationSystemTest, ThePlayersAnswerRunsItsActionOnceWhenTheDialogCloses) {
    struct Case {
        PermissionStatus answer;
        int              grants;
        int              denials;
    };
    // Allowed is the one answer that runs the grant action; plain denial, denial for good and
    // notifications blocked for the app all lead to the denial action.
    for (const Case c : {Case{PermissionStatus::Allowed, 1, 0}, Case{PermissionStatus::Denied, 0, 1},
                         Case{PermissionStatus::DeniedDontAskAgain, 0, 1},
                         Case{PermissionStatus::NotificationsBlockedForApp, 0, 1}}) {
        NotificationsPlatform::Configure({false, c.answer, 5});
        int grants = 0;
        int denials = 0;
        // A new system for each case, so the permission result of the previous answer can't carry
        // over.
        _system = std::make_shared<MobileNotificationSystem>(_logger, "channel");
        Initialised()->SendNotificationRequest([&grants] { ++grants; }, [&denials] { ++denials; });
        // The answer is due after five frames, so four must leave both counters at zero. The ten
        // that follow go well past it, which would also expose an action that ran twice.
        StepFrames(4);
        EXPECT_EQ(grants + denials, 0) << "the dialog is still open";
        StepFrames(10);

        EXPECT_EQ(grants, c.grants) << ToString(c.answer);
        EXPECT_EQ(denials, c.denials) << ToString(c.answer);
        EXPECT_EQ(_system->HasUserPermission(), c.answer == PermissionStatus::Allowed);
    }
    EXPECT_TRUE(Logged(LogSeverity::Debug, "has user permission False"));
}

TEST_F(MobileNotificationSystemTest, ARequestWithoutActionsStillAsks) {
    // Both actions are optional: the dialog is still opened and answered, and the answer must be
    // handled with nothing to call.
    Initialised()->SendNotificationRequest(nullptr, nullptr);
    StepFrames(3);
    EXPECT_EQ(NotificationsPlatform::Count("PermissionAnswered"), 1);
}

TEST_F(MobileNotificationSystemTest, AFailedInitialisationIsLogged) {
    MetaKit::MemoryLogger containerLog;
    // The failure goes to the logger passed in, not to the one the system was built with, hence
    // the separate log. A null exception is accepted, and the returned task is already complete.
    EXPECT_TRUE(_system->InitializeFailedAsync(containerLog, nullptr).IsCompleted());
    EXPECT_TRUE(containerLog.Contains(LogSeverity::Error,
                                      "An exception happenede while initalizing MobileNotificationSystem"));
}

TEST_F(MobileNotificationSystemTest, TheTrackingRequestOnlyRemovesTheRequester) {
    Engine::GameObject* const             object = Engine::GameObject::Create("ATTRequester");
    auto* const                           requester = object->AddComponent<Quorvella::ATT::ATTRequester>();
    // Taken before the request because the object is destroyed by it. The raw pointers must not be
    // used after the frame step, while the reference then gives null.
    const Engine::Ref<Engine::GameObject> ref(object);

    requester->Request();
    StepFrames(1);
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace MobileNotificationSystemTests

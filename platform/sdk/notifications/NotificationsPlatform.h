#pragma once

#include "platform/engine/DateTime.h"
#include "platform/engine/TimeSpan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Notifications {

// How important the channel's notifications are; 4 is high.
enum class Importance : int32_t { None = 0, Low = 2, Default = 3, High = 4 };

// What the lock screen shows of a notification; the zero value when not set.
enum class LockScreenVisibility : int32_t { Secret = -1, Private = 0, Public = 1 };

// A channel the app's notifications are sent on. Registering an id that exists updates it.
struct NotificationChannel {
    std::string               Id;
    std::string               Name;         // shown to the player in the device's settings
    std::string               Description;  // likewise
    Notifications::Importance Importance = Notifications::Importance::Default;
    bool                      CanBypassDnd = false;
    bool                      CanShowBadge = true;
    bool                      EnableLights = false;
    bool                      EnableVibration = false;
    std::vector<int64_t>      VibrationPattern;  // ms on and off; empty: the device's default pattern
    std::string               Group;             // empty: none
    Notifications::LockScreenVisibility LockScreenVisibility = Notifications::LockScreenVisibility::Private;

    bool operator==(const NotificationChannel&) const = default;
};

// A notification the app asks the device to show at FireTime (the device's local time).
struct Notification {
    std::string                     Title;
    std::string                     Text;
    Engine::DateTime                FireTime;
    std::string                     SmallIcon;       // empty: the app's default
    std::string                     LargeIcon;       // empty: none
    std::string                     IntentData;      // handed back when the player opens the app through it
    std::optional<Engine::TimeSpan> RepeatInterval;  // none: shown once

    bool operator==(const Notification&) const = default;
};

// A notification the device holds (scheduled or shown), with its id and channel.
struct HeldNotification {
    int32_t                     Id = 0;
    std::string                 ChannelId;
    Notifications::Notification Notification;

    bool operator==(const HeldNotification&) const = default;
};

// The answer of a permission request, as the platform numbers it.
enum class PermissionStatus : int32_t {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};

// "Allowed", "Denied", ...
const char* ToString(PermissionStatus status);

// How the device behaves: whether the notification permission is held, and how the player
// answers the system dialog that asks for it.
struct NotificationsSettings {
    bool             PermissionGranted = false;
    PermissionStatus RequestAnswer = PermissionStatus::Allowed;  // the final status of a request
    int              RequestFrames = 1;  // frames the dialog stays before the player answers
};

// The system dialog asking for the permission. Look at Status() once per frame: it is
// RequestPending until the player answers, then the answer (an allowed answer grants the
// permission at that moment).
class PermissionRequest {
public:
    PermissionRequest(int dueFrame, PermissionStatus answer) : _dueFrame(dueFrame), _answer(answer) {}
    PermissionStatus Status();

private:
    int              _dueFrame;
    PermissionStatus _answer;
    bool             _answered = false;
};

// One thing the stand-in was asked, in order.
struct NotificationsCall {
    std::string
        Operation;  // "RegisterNotificationChannel", "SendNotification", "CancelAllNotifications", ...
    std::string Detail;

    bool operator==(const NotificationsCall&) const = default;
};

// The device's local notification service, as a process-wide stand-in: channels, scheduled and
// shown notifications by id, the intent the app was last opened through, and the permission
// "android.permission.POST_NOTIFICATIONS" with its request dialog. Nothing is shown; a test moves
// a scheduled notification to the shown ones with Display. Sending on a channel that was never
// registered is refused by the device (nothing is scheduled, the id is still handed out).
//
// Everything it is asked is recorded in memory (Calls) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "notifications.jsonl" there as one JSON object a
// line.
class NotificationsPlatform {
public:
    static constexpr const char* RecordFileName = "notifications.jsonl";
    static constexpr const char* PostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

    static void RegisterNotificationChannel(const NotificationChannel& channel);
    static const std::vector<NotificationChannel>& Channels();
    static const NotificationChannel*              FindChannel(const std::string& id);

    // The device picks the id (counted from 1).
    static int32_t SendNotification(const Notification& notification, const std::string& channelId);
    // Replaces a notification held under the same id.
    static void SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId,
                                               int32_t id);

    static void CancelScheduledNotification(int32_t id);
    static void CancelDisplayedNotification(int32_t id);
    static void CancelAllNotifications();
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();

    static const std::vector<HeldNotification>& Scheduled();
    static const std::vector<HeldNotification>& Displayed();
    // The device shows the scheduled notification `id` (for tests); false when none is scheduled.
    static bool Display(int32_t id);

    // The intent data of the notification the player opened the app through, or none.
    static std::optional<std::string> GetLastNotificationIntent();
    // The player opens the app through the shown notification `id` (for tests).
    static void Respond(int32_t id);

    static bool                               HasUserPermission(const std::string& permission);
    static std::shared_ptr<PermissionRequest> RequestPermission();
    static void                               GrantPermission();  // what an allowed answer does

    static void                         Configure(NotificationsSettings settings);
    static const NotificationsSettings& Settings();

    static const std::vector<NotificationsCall>& Calls();
    static int                                   Count(const std::string& operation);
    static void                                  ClearCalls();

    // Everything back to a new device with the default settings.
    static void Reset();
};

}  // namespace Sdk::Notifications

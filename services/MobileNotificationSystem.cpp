/*
 * Registers one Android notification channel, then schedules and cancels notifications through the
 * device's platform layer. InitializeAsync comes first: permission requests, scheduling, the bulk
 * cancels and the query for the last response test its flag and log an error without it, while
 * cancelling by identifier does not test it. Callers handle identifiers as text and the device as
 * 32-bit integers, with ParseIdentifier converting from one to the other. Scheduled notifications
 * are not remembered here, so the returned text is the caller's handle for cancelling one later.
 */
#include "services/MobileNotificationSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"

#include <charconv>
#include <utility>

namespace QuorVella {
namespace {

namespace Device = Sdk::Notifications;

// The identifier as a whole number, as the device numbers its notifications; none when it is not
// one (surrounding spaces are allowed).
std::optional<int32_t> ParseIdentifier(const std::string& text) {
    // Empty or blank text has no first character to parse and yields none; past this test begin
    // can be dereferenced.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const size_t last = text.find_last_not_of(" \t");
    const char*  begin = text.data() + first;
    const char*  end = text.data() + last + 1;
    // std::from_chars accepts a leading minus but no plus, so a plus is skipped by hand: " +12 "
    // gives 12. A lone "+" leaves an empty range, which from_chars rejects.
    if (*begin == '+') {
        ++begin;
    }
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The error covers text without digits and values outside int32_t, such as 2147483648.
    // Comparing stop with end rejects leftovers: "12a" yields none although from_chars has read
    // 12.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Looks at the dialog once per frame until the player has answered. Holds nothing of the system,
// which may go first.
Engine::Task<void> AwaitPermission(std::shared_ptr<Device::PermissionRequest> request,
                                   std::function<void()> onGrant, std::function<void()> onDenied) {
    Device::PermissionStatus status = request->Status();
    while (status == Device::PermissionStatus::RequestPending) {
        co_await Engine::NextFrame();
        status = request->Status();
    }
    // Any final status other than Allowed counts as denied. The callbacks are optional, and
    // calling an empty std::function would throw, hence the tests.
    if (status == Device::PermissionStatus::Allowed) {
        if (onGrant) {
            onGrant();
        }
    } else if (onDenied) {
        onDenied();
    }
}

}  // namespace

MobileNotificationSystem::MobileNotificationSystem(std::shared_ptr<MetaKit::ILogger> logger,
                                                   std::string                       androidChannelId)
    : _logger(std::move(logger)), _androidChannelId(std::move(androidChannelId)) {
    // Tests the member, because the parameter has already been moved from.
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("MobileNotificationSystem needs a logger. (Parameter 'logger')");
    }
}

Engine::Task<void> MobileNotificationSystem::InitializeAsync() {
    if (_isInitalized) {
        return Engine::Task<void>::CompletedTask();
    }
    Device::NotificationChannel channel;
    // ScheduleNotification passes the same id with each send, which ties its notifications to the
    // importance, lights and vibration set here.
    channel.Id = _androidChannelId;
    channel.Name = ChannelName;
    channel.Description = ChannelDescription;
    channel.Importance = Device::Importance::High;
    channel.CanBypassDnd = false;
    channel.CanShowBadge = true;
    channel.EnableLights = true;
    channel.EnableVibration = true;
    channel.VibrationPattern = {};  // the device's default
    channel.Group = "";
    channel.LockScreenVisibility = Device::LockScreenVisibility{};
    Device::NotificationsPlatform::RegisterNotificationChannel(channel);
    // Set only after the registration, so an exception there leaves the system uninitialised and a
    // later call registers again.
    _isInitalized = true;
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> MobileNotificationSystem::InitializeFailedAsync(MetaKit::ILogger& logger,
                                                                   std::exception_ptr /*error*/) {
    logger.Error("An exception happenede while initalizing {0}", SystemName);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> MobileNotificationSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

bool MobileNotificationSystem::HasUserPermission() const {
    return Device::NotificationsPlatform::HasUserPermission(
        Device::NotificationsPlatform::PostNotificationsPermission);
}

void MobileNotificationSystem::SendNotificationRequest(std::function<void()> OnGrant,
                                                       std::function<void()> OnDenied) {
    if (!_isInitalized) {
        _logger->Error("Before sending a request you have to initalize {0}", SystemName);
        return;
    }
    const bool hasPermission = HasUserPermission();
    _logger->Debug("has user permission {0}", hasPermission);
    // Neither callback runs when the permission is already held, nor after the early return above:
    // they report only the outcome of the request made below.
    if (hasPermission) {
        return;
    }
    // The coroutine owns the moved callbacks until the player answers. They can run after this
    // system is destroyed, so whatever they capture has to live that long.
    AwaitPermission(Device::NotificationsPlatform::RequestPermission(), std::move(OnGrant),
                    std::move(OnDenied))
        .Forget();
}

std::string MobileNotificationSystem::ScheduleNotification(const std::string& title, const std::string& body,
                                                           Engine::DateTime scheduledDateTime, bool repeat,
                                                           const std::string& customData,
                                                           const std::string& customIdentifier,
                                                           const std::string& smallIconId,
                                                           const std::string& largeIconId) {
    if (!_isInitalized) {
        _logger->Error("{0}: System must be initialized before scheduling a notification.", SystemName);
        return "";
    }
    Device::Notification notification;
    notification.Title = title;
    notification.Text = body;
    notification.FireTime = scheduledDateTime;
    notification.SmallIcon = smallIconId;
    notification.LargeIcon = largeIconId;
    notification.IntentData = customData;
    if (repeat) {
        // The interval is the distance from now to the first firing, not a fixed period. Scheduled
        // at 10:00 for 12:00, the notification repeats every two hours; scheduled at 11:00 for the
        // same time, every hour.
        notification.RepeatInterval = scheduledDateTime - Engine::DateTime::Now();
    }
    // Without an identifier the device picks the number. Its decimal text is returned, which the
    // two methods that cancel by identifier can parse back.
    if (customIdentifier.empty()) {
        const int32_t id = Device::NotificationsPlatform::SendNotification(notification, _androidChannelId);
        return std::to_string(id);
    }
    const std::optional<int32_t> id = ParseIdentifier(customIdentifier);
    // Thrown before anything is sent. The cancel methods only log a warning for the same text, so
    // a bad identifier is an exception here alone.
    if (!id) {
        throw Engine::FormatException(
            "The notification identifier '" + customIdentifier +
            "' is not an integer: give a whole number, or none for the device's own.");
    }
    Device::NotificationsPlatform::SendNotificationWithExplicitID(notification, _androidChannelId, *id);
    // The caller's text goes back as given, spaces and plus sign included. Parsing it again gives
    // the same number, so " +7" still cancels notification 7.
    return customIdentifier;
}

void MobileNotificationSystem::CancelScheduledNotification(const std::string& identifier) {
    const std::optional<int32_t> id = ParseIdentifier(identifier);
    if (!id) {
        _logger->Warning("{0}: The notification identifier '{1}' is invalid.", SystemName, identifier);
        return;
    }
    Device::NotificationsPlatform::CancelScheduledNotification(*id);
}

// Takes the same path as CancelScheduledNotification up to the platform call, which here concerns
// a notification already displayed. Unreadable text costs a warning and leaves the device
// untouched.
void MobileNotificationSystem::CancelDisplayedNotification(const std::string& identifier) {
    const std::optional<int32_t> id = ParseIdentifier(identifier);
    if (!id) {
        _logger->Warning("{0}: The notification identifier '{1}' is invalid.", SystemName, identifier);
        return;
    }
    Device::NotificationsPlatform::CancelDisplayedNotification(*id);
}

// Shared guard of the three bulk cancels. On false the error is already logged, so they just skip
// their platform call.
bool MobileNotificationSystem::CheckInitializedForCancel() {
    if (!_isInitalized) {
        _logger->Error("Before using Notification system initalize {0}", SystemName);
        return false;
    }
    return true;
}

void MobileNotificationSystem::CancelAllNotifications() {
    if (CheckInitializedForCancel()) {
        Device::NotificationsPlatform::CancelAllNotifications();
    }
}

void MobileNotificationSystem::CancelScheduledNotifications() {
    if (CheckInitializedForCancel()) {
        Device::NotificationsPlatform::CancelAllScheduledNotifications();
    }
}

void MobileNotificationSystem::CancelDisplayedNotifications() {
    if (CheckInitializedForCancel()) {
        Device::NotificationsPlatform::CancelAllDisplayedNotifications();
    }
}

// Before initialisation the result is none together with an error line; afterwards the platform's
// answer is passed on as it is.
std::optional<std::string> MobileNotificationSystem::GetLastRespondedNotification() {
    if (!_isInitalized) {
        _logger->Error("{0}: System must be initialized before scheduling a notification.", SystemName);
        return std::nullopt;
    }
    return Device::NotificationsPlatform::GetLastNotificationIntent();
}

}  // namespace QuorVella

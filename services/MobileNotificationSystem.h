#pragma once

#include "platform/engine/DateTime.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace QuorVella {

// The game's local notifications on one notification channel of the device, and the request for
// the permission to post them. Initialising registers the channel; scheduling, cancelling all and
// the permission request need it and otherwise only log an error. Notifications outlive the game:
// the start-up coordinator cancels all of them at every start before it schedules anew.
class MobileNotificationSystem final : public MetaKit::IGlobalSystem {
public:
    static constexpr const char* SystemName = "MobileNotificationSystem";
    static constexpr const char* _defaultAndroidChannelId = "quorvella_gameplay";
    static constexpr const char* ChannelName = "Gameplay Notifications";
    static constexpr const char* ChannelDescription = "General gameplay notifications.";

    MobileNotificationSystem(std::shared_ptr<MetaKit::ILogger> logger, std::string androidChannelId);

    std::string Name() const override { return SystemName; }
    bool        IsInitialized() const override { return _isInitalized; }
    // Registers the channel (an existing id is updated) the first time; later calls do nothing.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // Whether "android.permission.POST_NOTIFICATIONS" is granted; needs no initialisation.
    bool HasUserPermission() const;
    // Fire and forget: asks the player unless the permission is held, looks at the dialog once per
    // frame, and runs OnGrant when allowed or OnDenied on any other answer (each when given).
    void SendNotificationRequest(std::function<void()> OnGrant, std::function<void()> OnDenied);

    // Sends the notification at `scheduledDateTime` (local time) and returns its id as text: the
    // device's id without `customIdentifier`, else `customIdentifier` itself, which must be an
    // integer (FormatException otherwise) and replaces a notification of that id. A repeating one
    // repeats every (scheduledDateTime - now). Before initialisation: an error line and "".
    std::string ScheduleNotification(const std::string& title, const std::string& body,
                                     Engine::DateTime scheduledDateTime, bool repeat,
                                     const std::string& customData = "",
                                     const std::string& customIdentifier = "",
                                     const std::string& smallIconId = "",
                                     const std::string& largeIconId = "");
    // A warning, and nothing cancelled, for an identifier that is not an integer.
    void CancelScheduledNotification(const std::string& identifier);
    void CancelDisplayedNotification(const std::string& identifier);
    void CancelAllNotifications();
    void CancelScheduledNotifications();
    void CancelDisplayedNotifications();
    // The intent data of the notification the player opened the game through, or none.
    std::optional<std::string> GetLastRespondedNotification();

    const std::string& AndroidChannelId() const { return _androidChannelId; }

private:
    // False, after the error line, before initialisation.
    bool CheckInitializedForCancel();

    bool                              _isInitalized = false;
    std::shared_ptr<MetaKit::ILogger> _logger;
    std::string                       _androidChannelId;
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/core/AbstractAnalyticsSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
class IUserSystem;
}  // namespace MetaKit

namespace Sdk {
enum class NavigationDirection;
}  // namespace Sdk

namespace QuorVella {

class RemoteConfigSystem;

// Starts the session-recording service for a sample of the players and forwards a few analytics
// calls to it. A player is recorded when the remote threshold (the flag
// RemoteConfigSystem::SessionRecordingThresholdFlag, a whole number) is below the player's sampling
// number (1 to 99, drawn once per device by the start-up coordinator): a threshold of 0 records
// everybody, 99 nobody, and the same players are recorded at every start while it stays.
//
// A threshold that is not a whole number, or none at all, fails the initialisation and the player
// is not recorded in that run. Its name is the empty text, so the container's failure line starts
// with ", initialize failed: ". The forwarding calls do not look at the initialised flag: the
// service keeps what it is told for a recording to come.
class SessionRecordingSystem final : public MetaKit::AbstractAnalyticsSystem {
public:
    SessionRecordingSystem(std::shared_ptr<MetaKit::ILogger> logger, std::string apiKey,
                           std::shared_ptr<RemoteConfigSystem> remoteConfig, int32_t playerProbability);

    // "IsInitialized: False, Name: " (the key is not part of it).
    std::string ToString() const;

    // A custom event whose properties text is the values' texts (keys dropped) joined by ", ".
    Engine::Task<void> LogEventAsync(std::string eventName, MetaKit::AnalyticsParameters parameters) override;
    // A navigation event "enter" for `screenName`; the screen before is not sent.
    Engine::Task<void> ScreenViewedAsync(std::string screenName, std::string screenBefore) override;
    Engine::Task<void> GameplayDurationAsync(int32_t duration, int32_t sessionCount) override;
    // The recording's user becomes the user's id.
    void SetUser(const std::shared_ptr<MetaKit::IUserSystem>& user) override;

    void TrackCustomEvent(std::string eventName, std::string properties);
    void TrackNavigationEvent(std::string screenName, Sdk::NavigationDirection direction);

    bool               IsInitialized() const override { return _isInitialized; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    int32_t PlayerProbability() const { return _playerProbability; }

private:
    // The threshold flag as a whole number; FormatException when it is not one, ArgumentNullException
    // when there is none.
    int32_t Threshold() const;

    std::shared_ptr<MetaKit::ILogger>   _logger;
    std::string                         _apiKey;  // a credential: never logged or shown
    std::shared_ptr<RemoteConfigSystem> _remoteConfigSystem;
    int32_t                             _playerProbability;
    bool                                _isInitialized = false;
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/core/AbstractAnalyticsSystem.h"
#include "platform/kit/core/ICrashLogSystem.h"

#include <any>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace MetaKit {
class ILogger;
class IUserSystem;
}  // namespace MetaKit

namespace QuorVella {

// The game's way in to the cloud analytics service, its remote configuration and its crash
// reports. It sends events with their parameters as texts, sets the analytics user and user
// properties, loads the local remote-config defaults from a text resource, fetches and activates
// the service's remote configuration at start-up, and files non-fatal errors and log lines in the
// crash reports.
//
// Initialisation ends initialised even when the fetch fails or is pending (the defaults are then
// in force); it stays uninitialised, with one error line and without failing, when the service's
// dependencies are unavailable or a step throws. Events, properties and crash-report calls are
// forwarded in both states.
class CloudAnalyticsSystem final : public MetaKit::AbstractAnalyticsSystem, public MetaKit::ICrashLogSystem {
public:
    static constexpr const char* SystemName = "CloudAnalyticsSystem";
    static constexpr const char* DefaultRemoteConfigFilename = "DefaultRemoteConfig";

    // `fetchIntervalSecs` is how old cached remote configuration may be before a fetch asks the
    // server again; ArgumentOutOfRangeException when it is negative or not a number.
    CloudAnalyticsSystem(std::shared_ptr<MetaKit::ILogger> logger, double fetchIntervalSecs,
                         std::string remoteConfigFileName);

    // "IsInitialized: True, Name: CloudAnalyticsSystem, RemoteConfigFilename: DefaultRemoteConfig".
    std::string ToString() const;

    // The standard events, each sent through LogEventAsync (Install and InAppPurchase send
    // nothing, as the base leaves them). A missing attempt number or move count is sent as 0.
    Engine::Task<void> AppClosedAsync(MetaKit::AnalyticsParameters parameters) override;
    Engine::Task<void> AppLaunchAsync(MetaKit::AnalyticsParameters parameters) override;
    Engine::Task<void> BannerShownAsync(std::string id, std::string placement, std::string network) override;
    Engine::Task<void> GameplayDurationAsync(int32_t duration, int32_t sessionCount) override;
    Engine::Task<void> InterstitialShownAsync(std::string id, std::string placement, std::string network,
                                              int32_t level) override;
    Engine::Task<void> LevelAbandonAsync(int32_t level, std::optional<int32_t> attemptNum,
                                         std::string variant, std::optional<int32_t> moves,
                                         std::string levelSessionId) override;
    Engine::Task<void> LevelCompleteAsync(int32_t level, std::optional<int32_t> attemptNum, std::string type,
                                          bool isTutorial, int32_t score, MetaKit::AnalyticsParameters reward,
                                          std::string variant, std::optional<int32_t> moves,
                                          std::string levelSessionId) override;
    Engine::Task<void> LevelFailAsync(int32_t level, std::optional<int32_t> attemptNum, std::string type,
                                      bool isTutorial, int32_t score, std::string variant,
                                      std::optional<int32_t> moves, std::string levelSessionId) override;
    Engine::Task<void> LevelRestartAsync(int32_t level, std::optional<int32_t> attemptNum,
                                         std::string variant, std::optional<int32_t> moves,
                                         std::string levelSessionId) override;
    Engine::Task<void> LevelStartAsync(int32_t level, std::optional<int32_t> attemptNum, std::string type,
                                       bool isTutorial, std::string variant, std::optional<int32_t> moves,
                                       std::string levelSessionId) override;
    // One event named `eventName` with the parameters in their order, each value as its text
    // (ParameterText). Empty parameters send the bare event. The initialised flag is not consulted.
    Engine::Task<void> LogEventAsync(std::string eventName, MetaKit::AnalyticsParameters parameters) override;
    Engine::Task<void> PowerUpUsedAsync(int32_t level, std::string name, bool isTutorial,
                                        std::string levelSessionId) override;
    Engine::Task<void> PurchaseAcceptedAsync(MetaKit::AnalyticsPurchase purchase) override;
    Engine::Task<void> PurchaseCanceledAsync(MetaKit::AnalyticsPurchase purchase) override;
    Engine::Task<void> PurchaseFailedAsync(MetaKit::AnalyticsPurchase purchase) override;
    Engine::Task<void> PurchaseInitiatedAsync(MetaKit::AnalyticsPurchase purchase) override;
    Engine::Task<void> RewardedVideoShownAsync(std::string id, std::string placement, std::string network,
                                               int32_t level) override;
    Engine::Task<void> ScreenViewedAsync(std::string screenName, std::string screenBefore) override;
    Engine::Task<void> SdkInitializationAsync(std::string name, std::string result,
                                              int32_t duration) override;
    Engine::Task<void> SignUpAsync(std::string method) override;
    Engine::Task<void> TutorialBeginAsync(std::string id) override;
    Engine::Task<void> TutorialEndAsync(std::string id) override;
    Engine::Task<void> TutorialStepCompletedAsync(std::string id, std::string stepId) override;

    // The analytics user id becomes the user's id (empty for none).
    void               SetUser(const std::shared_ptr<MetaKit::IUserSystem>& user) override;
    Engine::Task<void> SetUserPropertyAsync(std::string name, std::string value) override;

    bool               IsInitialized() const override { return _isInitialized; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    void               SetCrashLogUser(const std::shared_ptr<MetaKit::IUserSystem>& user) override;
    void               SendException(std::exception_ptr error) override;
    Engine::Task<void> SendExceptionAsync(std::exception_ptr error);
    void               SendLog(std::string_view message) override;
    Engine::Task<void> SendLogAsync(std::string message);

    // The activated remote value of `key`; the empty text, with a warning, for a key the
    // configuration lacks and before initialisation.
    std::string GetRemoteConfigValue(std::string_view key) const;

    // The text a parameter value is sent as: texts as they are, flags "True"/"False", whole
    // numbers in decimal, floating-point numbers in their shortest round-trip form with "."
    // (whatever the locale), nested maps and lists as JSON, and an empty value (one the caller did
    // not have) as the empty text. None for a value of any other type.
    static std::optional<std::string> ParameterText(const std::any& value);

private:
    std::shared_ptr<MetaKit::ILogger> _logger;
    std::string                       _remoteConfigFileName;
    int64_t                           _fetchIntervalTimeSpan;  // the fetch's cache expiry, in seconds
    bool                              _isInitialized = false;
};

}  // namespace QuorVella

/*
 * Puts an editor check in front of the attribution platform's calls, so that none of them is
 * reached from the editor. The constructor only fills the configuration; InitializeAsync completes
 * it with the external device id, registers the user id as a callback parameter and then starts
 * the service. Among the forwarding methods only GetAdID depends on that start, while events, ad
 * revenue and callback parameters are passed on whatever the flag says.
 */
#include "services/AttributionSystem.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/IUserSystem.h"

#include <utility>

namespace QuorVella {

AttributionSystem::AttributionSystem(std::shared_ptr<MetaKit::IUserSystem> userSystem,
                                     std::shared_ptr<MetaKit::ILogger> logger, std::string appToken,
                                     Sdk::AttributionEnvironment environment,
                                     Sdk::AttributionLogLevel logLevel, bool sendInBackground,
                                     bool /*eventBuffering*/, bool           launchDeferredDeeplink)
    : _userSystem(std::move(userSystem)), _logger(std::move(logger)) {
    // The other methods call through the logger without testing it, so a null must stop here. A
    // missing user system is accepted and later read as an empty user id.
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("AttributionSystem needs a logger. (Parameter 'logger')");
    }
    _attributionConfig.AppToken = std::move(appToken);
    _attributionConfig.Environment = environment;
    _attributionConfig.LogLevel = logLevel;
    _attributionConfig.AllowSuppressLogLevel = logLevel == Sdk::AttributionLogLevel::Suppress;
    _attributionConfig.SendInBackground = sendInBackground;
    _attributionConfig.LaunchDeferredDeeplink = launchDeferredDeeplink;
}

std::string AttributionSystem::ToString() const {
    return std::string("IsInitialized: ") + (_isInitialized ? "True" : "False") + ", Name: " + SystemName +
           ", AttributionConfig: " + _attributionConfig.ToString();
}

Engine::Task<void> AttributionSystem::InitializeAsync() {
    // The flag makes a second call do nothing, so the platform is started at most once. In the
    // editor it stays false.
    if (Engine::Application::isEditor() || _isInitialized) {
        return Engine::Task<void>::CompletedTask();
    }
    const std::string userId = _userSystem != nullptr ? _userSystem->UserId() : std::string();
    _attributionConfig.ExternalDeviceId = userId;
    // Comes before Start so that the pair is registered when the service begins. With an empty
    // user id this call logs an error and registers nothing, yet the start below still runs.
    AddGlobalCallbackParameter(UserIdParameter, userId);
    Sdk::AttributionPlatform::Start(_attributionConfig);
    _isInitialized = true;
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AttributionSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                            std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AttributionSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

void AttributionSystem::AddGlobalCallbackParameter(std::string key, std::string value) {
    if (Engine::Application::isEditor()) {
        return;
    }
    if (key.empty() || value.empty()) {
        _logger->Error("{0}: Cannot add session callback parameter, Key or value is missing.", SystemName);
        return;
    }
    Sdk::AttributionPlatform::AddGlobalCallbackParameter(std::move(key), std::move(value));
}

void AttributionSystem::GetAdID(std::function<void(std::string)> callback) {
    // The fallback answers before this method returns, so a caller must have the state its
    // callback uses ready before calling.
    if (_isInitialized && !Engine::Application::isEditor()) {
        Sdk::AttributionPlatform::GetAdid(std::move(callback));
        return;
    }
    // Calling an empty std::function would throw std::bad_function_call.
    if (callback) {
        callback(std::string());
    }
}

void AttributionSystem::TrackEvent(std::optional<Sdk::AttributionEvent> attributionEvent) {
    // Tested before the event itself, so a missing event goes unlogged in the editor.
    if (Engine::Application::isEditor()) {
        return;
    }
    if (!attributionEvent) {
        _logger->Error("{0}: Missing event to track.", SystemName);
        return;
    }
    Sdk::AttributionPlatform::TrackEvent(std::move(*attributionEvent));
}

void AttributionSystem::TrackAdRevenue(Sdk::AttributionAdRevenue revenue) {
    if (Engine::Application::isEditor()) {
        return;
    }
    Sdk::AttributionPlatform::TrackAdRevenue(std::move(revenue));
}

void AttributionSystem::RequestAppTrackingAuthorization(std::function<void(int)> /*statusCallback*/) {
    if (Engine::Application::isEditor()) {
        return;
    }
    _logger->Warning("{0}: Requesting tracking authorization is only supported for iOS platform.",
                     SystemName);
}

int AttributionSystem::GetAppTrackingAuthorizationStatus() {
    if (!Engine::Application::isEditor()) {
        _logger->Warning("{0}: App tracking authorization status is only supported for iOS platform.",
                         SystemName);
    }
    return -1;
}

}  // namespace QuorVella

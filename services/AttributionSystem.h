#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/sdk/attribution/AttributionPlatform.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace MetaKit {
class ILogger;
class IUserSystem;
}  // namespace MetaKit

namespace QuorVella {

// The game's way in to the attribution service. It starts the service with the active
// environment's app token, tags every attribution callback with the backend user id, forwards
// attribution events and ad revenue, and hands out the service's advertising id.
//
// In the engine's editor every operation is inert: nothing is started, sent or logged, and the
// advertising id is answered empty at once. The app token is a credential: the system's text
// shows it masked, and no log line carries it.
class AttributionSystem final : public MetaKit::IGlobalSystem {
public:
    static constexpr const char* SystemName = "AttributionSystem";
    static constexpr const char* UserIdParameter = "user_id";

    // `eventBuffering` has no effect. The log level's suppress level also allows suppressing it.
    AttributionSystem(std::shared_ptr<MetaKit::IUserSystem> userSystem,
                      std::shared_ptr<MetaKit::ILogger> logger, std::string appToken,
                      Sdk::AttributionEnvironment environment, Sdk::AttributionLogLevel logLevel,
                      bool sendInBackground, bool eventBuffering, bool launchDeferredDeeplink);

    // "IsInitialized: False, Name: AttributionSystem, AttributionConfig: AppToken: ********, ...".
    std::string ToString() const;

    std::string Name() const override { return SystemName; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Outside the editor and once only: the backend user becomes the external device id and the
    // "user_id" callback parameter, and the service starts.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // A pair sent with every later attribution callback; an empty key or value is an error line.
    void AddGlobalCallbackParameter(std::string key, std::string value);
    // Once initialised (outside the editor) the service calls back with its id whenever it has
    // one; otherwise `callback`, when given, is called at once with the empty text.
    void GetAdID(std::function<void(std::string)> callback);
    // A missing event is an error line. The initialised flag is not consulted.
    void TrackEvent(std::optional<Sdk::AttributionEvent> attributionEvent);
    void TrackAdRevenue(Sdk::AttributionAdRevenue revenue);
    // Only the other platform asks for tracking permission: a warning, and the callback is never
    // called.
    void RequestAppTrackingAuthorization(std::function<void(int)> statusCallback);
    // -1, after a warning outside the editor.
    int GetAppTrackingAuthorizationStatus();

private:
    std::shared_ptr<MetaKit::IUserSystem> _userSystem;
    std::shared_ptr<MetaKit::ILogger>     _logger;
    Sdk::AttributionConfig                _attributionConfig;
    bool                                  _isInitialized = false;
};

}  // namespace QuorVella

#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/liveops/LiveOpsRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {

class ILiveOpsAuthorizer;
class ILogger;
class LiveOpsClient;

// The kit's global system for the live-ops service: it owns the client, signs the player in through
// the authorizer while it initialises, and holds the session for the game's analytics, remote
// configuration and property updates. Calls before the sign-in fail with InvalidOperationException.
class LiveOpsSystem : public IGlobalSystem {
public:
    // The start-up's form: a client for "scheme://host:port" with the API key (the in-process
    // service is found through Backend::Endpoints). With the response cache on, flags fetched
    // once are answered from memory afterwards.
    LiveOpsSystem(std::shared_ptr<ILogger> logger, std::string scheme, std::string host, int32_t port,
                  std::string apiKey, std::shared_ptr<ILiveOpsAuthorizer> authorizer,
                  bool responseCacheEnabled);
    LiveOpsSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<LiveOpsClient> client,
                  std::shared_ptr<ILiveOpsAuthorizer> authorizer, bool responseCacheEnabled);

    std::string Name() const override { return "LiveOpsSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Runs the authorizer and keeps its session; a failure leaves the system uninitialised.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    const std::shared_ptr<LiveOpsClient>& Client() const { return _client; }
    // The signed-in session; InvalidOperationException before the sign-in.
    const LiveOpsSession& Session() const;
    bool                  HasSession() const { return _session.has_value(); }

    // The flags of `names` the service has, in the order asked; absent names are left out.
    Engine::Task<std::vector<LiveOpsFlag>> GetFlagsAsync(std::vector<std::string> names);

    // A cancelled token fails the call at once, also while it is on its way.
    Engine::Task<void> UpdatePropertiesAsync(LiveOpsPropertyMap defaultProperties,
                                             LiveOpsPropertyMap customProperties, bool recompute,
                                             Engine::CancellationToken token = {});
    Engine::Task<void> EventAsync(LiveOpsEvent event, Engine::CancellationToken token = {});

private:
    std::shared_ptr<ILogger>                          _logger;
    std::shared_ptr<LiveOpsClient>                    _client;
    std::shared_ptr<ILiveOpsAuthorizer>               _authorizer;
    bool                                              _cacheEnabled = false;
    std::map<std::string, std::optional<std::string>> _flagCache;  // looked up by name only
    std::optional<LiveOpsSession>                     _session;
    bool                                              _isInitialized = false;
};

}  // namespace MetaKit

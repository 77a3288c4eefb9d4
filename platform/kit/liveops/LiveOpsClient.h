#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/liveops/LiveOpsRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Backend {
class ITransport;
}

namespace MetaKit {

// The game's client of the live-ops service. Calls complete on the main loop once the answer
// arrives (never inside the call) and fail as the backend client's do: BackendException with the
// service's status (Unauthorized for an unknown session, ...), BackendConnectionException when no
// answer arrived (offline, timed out), OperationCanceledException for a cancelled token.
class LiveOpsClient {
public:
    static constexpr int64_t DefaultTimeoutMs = 15000;

    // Reaches the service registered under "scheme://host:port" in Backend::Endpoints, looked up
    // at every call.
    LiveOpsClient(std::string scheme, std::string host, int32_t port, std::string apiKey);
    LiveOpsClient(std::shared_ptr<Backend::ITransport> transport, std::string apiKey);

    std::string Address() const;
    void        SetTimeoutMs(int64_t timeoutMs) { _timeoutMs = timeoutMs; }

    // Signs `userId` (the backend user id) in with two property sets.
    Engine::Task<LiveOpsSession> AuthenticateAsync(std::string userId, LiveOpsPropertyMap defaultProperties,
                                                   LiveOpsPropertyMap        customProperties,
                                                   Engine::CancellationToken token = {});
    // Sets the properties given (the others stay); `recompute` has the service work out its
    // computed properties anew.
    Engine::Task<void> UpdatePropertiesAsync(LiveOpsSession session, LiveOpsPropertyMap defaultProperties,
                                             LiveOpsPropertyMap customProperties, bool recompute,
                                             Engine::CancellationToken token = {});
    Engine::Task<LiveOpsProperties> GetPropertiesAsync(LiveOpsSession            session,
                                                       Engine::CancellationToken token = {});
    // The flags of `names` the service has, in the order asked (every flag for no names); unknown
    // names are left out.
    Engine::Task<std::vector<LiveOpsFlag>> GetFlagsAsync(LiveOpsSession            session,
                                                         std::vector<std::string>  names,
                                                         Engine::CancellationToken token = {});
    Engine::Task<void>                     EventAsync(LiveOpsSession session, LiveOpsEvent event,
                                                      Engine::CancellationToken token = {});
    Engine::Task<void> EventsAsync(LiveOpsSession session, std::vector<LiveOpsEvent> events,
                                   Engine::CancellationToken token = {});

private:
    std::shared_ptr<Backend::ITransport> Transport() const;
    Engine::Task<std::string> SendAsync(std::string operation, std::string credential, std::string body,
                                        Engine::CancellationToken token);

    std::string                          _scheme;
    std::string                          _host;
    int32_t                              _port = 0;
    std::string                          _apiKey;
    std::shared_ptr<Backend::ITransport> _transport;  // none: looked up in Backend::Endpoints
    int64_t                              _timeoutMs = DefaultTimeoutMs;
};

}  // namespace MetaKit

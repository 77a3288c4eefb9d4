#pragma once

#include "platform/engine/web/WebTransport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// What a simulated server answers: a status with body and headers, or, made with Fail, an exchange
// that breaks off (ConnectionError or DataProcessingError with its error text).
struct SimulatedResponse {
    int64_t          responseCode = 200;
    std::string      body;
    WebHeaders       headers;
    WebRequestResult failure = WebRequestResult::Success;  // Success: answer with the status
    std::string      failureError;

    // Throws ArgumentException for a kind other than ConnectionError or DataProcessingError.
    static SimulatedResponse Fail(WebRequestResult kind, std::string error);
};

// An in-process network for tests and the headless runner: servers are handlers by host and
// path, and every request is answered after the same delay on the engine's unscaled clock, in a
// scheduler pass of the main loop. No threads and no machine clock, so runs repeat exactly.
//
// When the delay is up the exchange ends, checked in this order: offline (Connectivity) or a
// host without any route: ConnectionError "Cannot resolve destination host"; the request's own
// timeout shorter than the delay: ConnectionError "Request timeout" once the timeout is up; a
// known host without a route for the path: 404; otherwise the route's handler answers. A handler
// that throws answers 500, and the exception is logged.
class SimulatedNetwork {
public:
    using Handler = std::function<SimulatedResponse(const WebRequestMessage& request)>;

    // Serves every method on `host` (any case; no port) at `path` (exact, without the query),
    // replacing an earlier handler there. The handler runs when the answer is due and sees the
    // request as it was sent.
    static void Route(std::string host, std::string path, Handler handler);
    static void Unroute(std::string_view host, std::string_view path);
    static void ClearRoutes();

    // Milliseconds from send to answer, for every request sent from now on; 0 (the default)
    // answers in the next scheduler pass.
    static void    SetDelayMs(int64_t delayMs);
    static int64_t delayMs();

    // Every request sent over the simulated network, in send order, answered or not.
    static const std::vector<WebRequestMessage>& SentRequests();
    static void                                  ClearSentRequests();

    // No routes, no sent requests, delay 0.
    static void Reset();

    static WebTransport& Transport();
};

}  // namespace Engine

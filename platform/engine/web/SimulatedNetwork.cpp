/*
 * Plays the server side of web requests inside the process. Send records the request and sets a
 * scheduler timer; when it fires, Answer picks a failure, a 404 or the reply of the routed handler
 * and passes it to the completion. Routes, the request log and the delay share one static state,
 * which Reset replaces as a whole. The delay is read at sending, but the connection and the routes
 * are read when the timer fires.
 */
#include "platform/engine/web/SimulatedNetwork.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/web/Connectivity.h"

#include <map>
#include <utility>

namespace Engine {
namespace {

struct NetworkState {
    // Looked up by key only; routes of one host sit together, which the host check relies on.
    std::map<std::pair<std::string, std::string>, SimulatedNetwork::Handler> routes;
    // Holds each request given to Send, including those that later fail, time out or are aborted.
    std::vector<WebRequestMessage>                                           sent;
    int64_t                                                                  delayMs = 0;
};

NetworkState& State() {
    static NetworkState state;
    return state;
}

// The search lands on the first route whose host is not less than the one asked for, so one
// comparison decides. With routes for hosts "a" and "c", asking for "b" lands on "c" and returns
// false.
bool HostKnown(const std::string& host) {
    const auto& routes = State().routes;
    const auto  it = routes.lower_bound({host, std::string()});
    return it != routes.end() && it->first.first == host;
}

// The order of the checks sets which failure wins: an offline device or a host without routes is
// reported as unresolved even when the request also timed out, and a timed-out request never
// reaches its handler.
WebResponseMessage Answer(const WebRequestMessage& request, bool timedOut) {
    if (!Connectivity::online() || !HostKnown(request.address.host)) {
        return WebResponseMessage::Failure(WebRequestResult::ConnectionError,
                                           "Cannot resolve destination host");
    }
    if (timedOut) {
        return WebResponseMessage::Failure(WebRequestResult::ConnectionError, "Request timeout");
    }
    const auto& routes = State().routes;
    const auto  route = routes.find({request.address.host, request.address.path});
    // The host is known here, so a missing path is a server's answer, a 404, and not a connection
    // failure.
    if (route == routes.end()) {
        return WebResponseMessage::FromStatus(404, {}, {});
    }
    const SimulatedNetwork::Handler handler = route->second;  // the handler may change the routes
    SimulatedResponse               response;
    try {
        response = handler(request);
    } catch (const std::exception& error) {
        // A throwing handler acts like a crashing server: the exception is logged and the caller
        // receives status 500.
        Debug::LogException(error);
        return WebResponseMessage::FromStatus(500, {}, {});
    }
    if (response.failure != WebRequestResult::Success) {
        return WebResponseMessage::Failure(response.failure, std::move(response.failureError));
    }
    return WebResponseMessage::FromStatus(response.responseCode, std::move(response.headers),
                                          std::move(response.body));
}

class SimulatedTransport final : public WebTransport {
public:
    Abort Send(const WebRequestMessage& request, Completion done) override {
        NetworkState& state = State();
        state.sent.push_back(request);
        int64_t    waitMs = state.delayMs;
        // Only a delay longer than the limit times out. With a 5 second timeout, a delay of 5000
        // ms is answered normally, while 8000 ms fails after 5000 ms. A timeout of 0 or less sets
        // no limit. Widening to 64 bits before multiplying keeps large timeouts from overflowing.
        const bool timedOut = request.timeoutSeconds > 0 && waitMs > int64_t{request.timeoutSeconds} * 1000;
        if (timedOut) {
            waitMs = int64_t{request.timeoutSeconds} * 1000;
        }
        Scheduler&     scheduler = Scheduler::Main();
        const uint64_t timer =
            scheduler.AddTimer(scheduler.DueAfter(waitMs), [request, timedOut, done = std::move(done)] {
                done(Answer(request, timedOut));
            });
        // Aborting cancels the timer, and the completion is called from that timer alone. The
        // closure keeps just the timer's id, not the request.
        return [timer] { Scheduler::Main().CancelTimer(timer); };
    }
};

}  // namespace

SimulatedResponse SimulatedResponse::Fail(WebRequestResult kind, std::string error) {
    // Other kinds are refused because Answer turns any kind but Success into a failure without a
    // status.
    if (kind != WebRequestResult::ConnectionError && kind != WebRequestResult::DataProcessingError) {
        throw ArgumentException(
            "A simulated exchange fails with ConnectionError or DataProcessingError; answer an "
            "error status for a protocol error.");
    }
    SimulatedResponse response;
    response.responseCode = 0;
    response.failure = kind;
    response.failureError = std::move(error);
    return response;
}

void SimulatedNetwork::Route(std::string host, std::string path, Handler handler) {
    if (!handler) {
        throw ArgumentNullException("A simulated route needs a handler.");
    }
    // Hosts are stored in lower case, paths exactly as given. Routing the same pair again replaces
    // the earlier handler.
    State().routes[{Text::ToLowerInvariant(host), std::move(path)}] = std::move(handler);
}

void SimulatedNetwork::Unroute(std::string_view host, std::string_view path) {
    State().routes.erase({Text::ToLowerInvariant(host), std::string(path)});
}

void SimulatedNetwork::ClearRoutes() {
    State().routes.clear();
}

void SimulatedNetwork::SetDelayMs(int64_t delayMs) {
    if (delayMs < 0) {
        throw ArgumentOutOfRangeException(
            "The simulated network's delay is a number of milliseconds, 0 or more.");
    }
    State().delayMs = delayMs;
}

int64_t SimulatedNetwork::delayMs() {
    return State().delayMs;
}

// Returns the live log, not a copy: later sends extend it, and ClearSentRequests or Reset empties
// it.
const std::vector<WebRequestMessage>& SimulatedNetwork::SentRequests() {
    return State().sent;
}

void SimulatedNetwork::ClearSentRequests() {
    State().sent.clear();
}

// Timers already set are not cancelled. A request still waiting finds no routes when its timer
// fires and ends as an unresolved host, unless its host is routed again first.
void SimulatedNetwork::Reset() {
    State() = NetworkState{};
}

WebTransport& SimulatedNetwork::Transport() {
    static SimulatedTransport transport;
    return transport;
}

}  // namespace Engine

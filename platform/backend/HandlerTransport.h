#pragma once

#include "platform/backend/ITransport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Backend {

// The transport to something in the same process that answers through a handler (an embedded
// server's or a service's Handle). Each request reaches the handler in a later pass of the engine's
// scheduler (the next one, or the first after the configured delay) and its answer completes the
// caller's task there, never inside SendAsync, so callers see the same asynchrony as over a network.
//
// Faults for tests, each on until switched off:
//   - offline: requests fail with ConnectionException without reaching the handler;
//   - FailNext(n): the next n requests fail the same way;
//   - lose answers: requests reach the handler (and change what they change) but their answers
//     are lost, failing with ConnectionException;
//   - stalled: requests are held, unanswered, until the stall ends; they then go on in order.
// A cancelled token fails a held or travelling request with TaskCanceledException at once.
// Destroying the transport drops the requests still on their way without answering them.
class HandlerTransport : public ITransport {
public:
    using Handler = std::function<TransportResponse(const TransportRequest&)>;

    explicit HandlerTransport(Handler handler);
    ~HandlerTransport() override;
    HandlerTransport(const HandlerTransport&) = delete;
    HandlerTransport& operator=(const HandlerTransport&) = delete;

    Engine::Task<TransportResponse> SendAsync(TransportRequest          request,
                                              Engine::CancellationToken token) override;

    // Milliseconds on the engine's unscaled clock between a request and its arrival at the handler;
    // 0 (the default) means the next scheduler pass. Negative values count as 0.
    void    SetDelayMs(int64_t delayMs);
    int64_t DelayMs() const;
    void    SetOffline(bool offline);
    bool    IsOffline() const;
    void    FailNext(int count);
    void    SetLoseAnswers(bool lose);
    // Ending a stall sends the held requests on, each then taking the usual delay.
    void   SetStalled(bool stalled);
    bool   IsStalled() const;
    size_t HeldCount() const;
    // Requests sent and not yet answered (held ones included).
    size_t InFlightCount() const;

    // The operations that reached the handler, in arrival order, for tests to assert on.
    const std::vector<std::string>& Delivered() const;
    void                            ClearDelivered();

private:
    struct State;

    std::shared_ptr<State> _state;  // shared with the scheduled deliveries, which outlive nothing
};

}  // namespace Backend

#pragma once

#include "platform/backend/ITransport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Backend {

// A transport to a service in the same process that answers through a handler (the live-ops
// service's Handle). As with the backend's InProcessTransport, a request reaches the handler in a
// later scheduler pass (the next one, or the first after the delay) and never inside SendAsync.
//
// Faults for tests, each on until switched off: offline (requests fail with ConnectionException
// without reaching the service), FailNext(n) (the next n fail the same way), stalled (requests are
// held unanswered until the stall ends). A cancelled token fails a held or travelling request
// with TaskCanceledException at once. Destroying the transport drops the requests on their way.
class LocalServiceTransport final : public ITransport {
public:
    using Handler = std::function<TransportResponse(const TransportRequest&)>;

    explicit LocalServiceTransport(Handler handler);
    ~LocalServiceTransport() override;
    LocalServiceTransport(const LocalServiceTransport&) = delete;
    LocalServiceTransport& operator=(const LocalServiceTransport&) = delete;

    Engine::Task<TransportResponse> SendAsync(TransportRequest          request,
                                              Engine::CancellationToken token) override;

    void   SetDelayMs(int64_t delayMs);
    void   SetOffline(bool offline);
    bool   IsOffline() const;
    void   FailNext(int count);
    void   SetStalled(bool stalled);
    size_t HeldCount() const;
    // Requests that reached the service.
    size_t DeliveredCount() const;

private:
    struct State;

    std::shared_ptr<State> _state;
};

}  // namespace Backend

#include "platform/backend/services/liveops/LocalServiceTransport.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/TaskCompletionSource.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Backend {
namespace {

struct Request {
    TransportRequest                                request;
    Engine::TaskCompletionSource<TransportResponse> completion;
    Engine::CancellationTokenRegistration           cancellation;
    uint64_t                                        timerId = 0;
};

}  // namespace

struct LocalServiceTransport::State : std::enable_shared_from_this<LocalServiceTransport::State> {
    Handler                               handler;
    int64_t                               delayMs = 0;
    bool                                  offline = false;
    int                                   failNext = 0;
    bool                                  stalled = false;
    size_t                                delivered = 0;
    std::vector<std::shared_ptr<Request>> held;
    std::vector<std::shared_ptr<Request>> travelling;

    void Schedule(const std::shared_ptr<Request>& request) {
        travelling.push_back(request);
        std::weak_ptr<State>   weakState = weak_from_this();
        std::weak_ptr<Request> weakRequest = request;
        Engine::Scheduler&     scheduler = Engine::Scheduler::Main();
        request->timerId = scheduler.AddTimer(scheduler.DueAfter(delayMs), [weakState, weakRequest] {
            const std::shared_ptr<State>   state = weakState.lock();
            const std::shared_ptr<Request> item = weakRequest.lock();
            if (state && item) {
                state->Arrive(item);
            }
        });
    }

    void Arrive(const std::shared_ptr<Request>& request) {
        Forget(travelling, request);
        request->cancellation.Dispose();
        if (offline || failNext > 0) {
            if (!offline) {
                --failNext;
            }
            request->completion.TrySetException(std::make_exception_ptr(
                ConnectionException(offline ? "Network is unreachable." : "Connection reset by peer.")));
            return;
        }
        ++delivered;
        TransportResponse response = handler(request->request);
        request->completion.TrySetResult(std::move(response));
    }

    static void Forget(std::vector<std::shared_ptr<Request>>& list, const std::shared_ptr<Request>& request) {
        list.erase(std::remove(list.begin(), list.end(), request), list.end());
    }

    void Cancel(const std::shared_ptr<Request>& request) {
        if (request->timerId != 0) {
            Engine::Scheduler::Main().CancelTimer(request->timerId);
        }
        Forget(held, request);
        Forget(travelling, request);
        request->completion.TrySetCanceled();
    }
};

LocalServiceTransport::LocalServiceTransport(Handler handler) : _state(std::make_shared<State>()) {
    if (!handler) {
        throw Engine::ArgumentNullException("A local service transport needs the service's handler.");
    }
    _state->handler = std::move(handler);
}

LocalServiceTransport::~LocalServiceTransport() {
    // As the backend's transport: requests on their way are dropped without resuming their callers,
    // who are usually being torn down with it.
    for (const std::shared_ptr<Request>& request : _state->travelling) {
        Engine::Scheduler::Main().CancelTimer(request->timerId);
        request->cancellation.Dispose();
    }
    for (const std::shared_ptr<Request>& request : _state->held) {
        request->cancellation.Dispose();
    }
}

Engine::Task<TransportResponse> LocalServiceTransport::SendAsync(TransportRequest          request,
                                                                 Engine::CancellationToken token) {
    auto pending = std::make_shared<Request>();
    pending->request = std::move(request);
    Engine::Task<TransportResponse> task = std::move(pending->completion.Task());
    if (token.IsCancellationRequested()) {
        pending->completion.SetCanceled();
        return task;
    }
    if (token.CanBeCanceled()) {
        std::weak_ptr<State>   weakState = _state;
        std::weak_ptr<Request> weakRequest = pending;
        pending->cancellation = token.Register([weakState, weakRequest] {
            const std::shared_ptr<State>   state = weakState.lock();
            const std::shared_ptr<Request> item = weakRequest.lock();
            if (state && item) {
                state->Cancel(item);
            }
        });
    }
    if (_state->stalled) {
        _state->held.push_back(pending);
    } else {
        _state->Schedule(pending);
    }
    return task;
}

void LocalServiceTransport::SetDelayMs(int64_t delayMs) {
    _state->delayMs = std::max<int64_t>(0, delayMs);
}
void LocalServiceTransport::SetOffline(bool offline) {
    _state->offline = offline;
}
bool LocalServiceTransport::IsOffline() const {
    return _state->offline;
}
void LocalServiceTransport::FailNext(int count) {
    _state->failNext = std::max(0, count);
}

void LocalServiceTransport::SetStalled(bool stalled) {
    _state->stalled = stalled;
    if (stalled) {
        return;
    }
    std::vector<std::shared_ptr<Request>> held = std::move(_state->held);
    _state->held.clear();
    for (const std::shared_ptr<Request>& request : held) {
        _state->Schedule(request);
    }
}

size_t LocalServiceTransport::HeldCount() const {
    return _state->held.size();
}
size_t LocalServiceTransport::DeliveredCount() const {
    return _state->delivered;
}

}  // namespace Backend

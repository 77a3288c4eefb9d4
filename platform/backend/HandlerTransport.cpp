/*
 * Carries requests to a handler in the same process by way of scheduler timers, with switchable
 * faults on the route. SendAsync makes a Pending, ties it to the caller's token, and either holds
 * it during a stall or lets Schedule give it a timer; Arrive then applies the faults, calls the
 * handler and completes the task. The lists in State keep requests alive while they wait, whereas
 * timer and cancellation callbacks refer to them weakly. Completing a task can run the caller's
 * code at once, so bookkeeping is done first.
 */
#include "platform/backend/HandlerTransport.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/TaskCompletionSource.h"

#include <algorithm>
#include <utility>

namespace Backend {
namespace {

// One request on its way: the caller's completion source and the registration that fails it when
// the caller's token is cancelled.
struct Pending {
    TransportRequest                                request;
    Engine::TaskCompletionSource<TransportResponse> completion;
    Engine::CancellationTokenRegistration           cancellation;
    // Stays 0 until Schedule assigns a timer, which is how Cancel tells that a held request has
    // none to stop.
    uint64_t                                        timerId = 0;
};

}  // namespace

// Lives apart from the transport so that callbacks can hold a weak reference and find nothing once
// the transport is gone.
struct HandlerTransport::State : std::enable_shared_from_this<HandlerTransport::State> {
    Handler                               handler;
    int64_t                               delayMs = 0;
    bool                                  offline = false;
    int                                   failNext = 0;
    bool                                  loseAnswers = false;
    bool                                  stalled = false;
    std::vector<std::shared_ptr<Pending>> held;  // in the order they were sent
    std::vector<std::shared_ptr<Pending>> travelling;
    std::vector<std::string>              delivered;

    void Schedule(const std::shared_ptr<Pending>& pending) {
        // This list holds the owning reference that keeps the request alive until its timer fires;
        // the callback's own is weak.
        travelling.push_back(pending);
        std::weak_ptr<State>   weakState = weak_from_this();
        std::weak_ptr<Pending> weakPending = pending;
        Engine::Scheduler&     scheduler = Engine::Scheduler::Main();
        // The delay is read here, so changing it later does not move requests already travelling.
        pending->timerId = scheduler.AddTimer(scheduler.DueAfter(delayMs), [weakState, weakPending] {
            const std::shared_ptr<Pending> item = weakPending.lock();
            if (!item) {
                return;
            }
            // The locked pointer keeps State alive through Arrive, even if the handler or the
            // resumed caller destroys the transport.
            if (const std::shared_ptr<State> state = weakState.lock()) {
                state->Arrive(item);
            }
        });
    }

    // Faults are judged on arrival, not on sending: a request sent while online still fails if the
    // transport is offline by then.
    void Arrive(const std::shared_ptr<Pending>& pending) {
        // Taken off the list first, so the handler and the resumed caller no longer see this
        // request in InFlightCount.
        Forget(travelling, pending);
        pending->cancellation.Dispose();
        if (offline) {
            Fail(*pending, "Network is unreachable.");
            return;
        }
        // Comes after the offline check, so offline failures do not use up the count. After
        // FailNext(2), the next two arrivals while online fail and the third reaches the handler.
        if (failNext > 0) {
            --failNext;
            Fail(*pending, "Connection reset by peer.");
            return;
        }
        // Noted before the handler runs, so an operation is listed even when its answer is then
        // lost.
        delivered.push_back(pending->request.Operation);
        TransportResponse response = handler(pending->request);
        if (loseAnswers) {
            Fail(*pending, "The connection dropped before the answer arrived.");
            return;
        }
        // The awaiter resumes inline here, inside the scheduler pass.
        pending->completion.TrySetResult(std::move(response));
    }

    static void Fail(Pending& pending, const char* message) {
        pending.completion.TrySetException(std::make_exception_ptr(ConnectionException(message)));
    }

    // Compares by identity and does nothing when the request is absent, so Cancel can try both
    // lists without knowing which one holds it.
    static void Forget(std::vector<std::shared_ptr<Pending>>& list, const std::shared_ptr<Pending>& pending) {
        list.erase(std::remove(list.begin(), list.end(), pending), list.end());
    }

    void Cancel(const std::shared_ptr<Pending>& pending) {
        if (pending->timerId != 0) {
            Engine::Scheduler::Main().CancelTimer(pending->timerId);
        }
        Forget(held, pending);
        Forget(travelling, pending);
        pending->completion.TrySetCanceled();
    }
};

HandlerTransport::HandlerTransport(Handler handler) : _state(std::make_shared<State>()) {
    if (!handler) {
        throw Engine::ArgumentNullException("An in-process transport needs a handler.");
    }
    _state->handler = std::move(handler);
}

HandlerTransport::~HandlerTransport() {
    // Requests still on their way are dropped without resuming anyone: their callers are usually
    // being torn down with this transport (the client owns it), so resuming them now could run
    // into objects half destroyed. Their tasks stay pending and are freed with their holders.
    for (const std::shared_ptr<Pending>& pending : _state->travelling) {
        // Without this the timers would stay in the scheduler until due, though their callbacks
        // would then find the state gone.
        Engine::Scheduler::Main().CancelTimer(pending->timerId);
        pending->cancellation.Dispose();
    }
    for (const std::shared_ptr<Pending>& pending : _state->held) {
        pending->cancellation.Dispose();
    }
}

Engine::Task<TransportResponse> HandlerTransport::SendAsync(TransportRequest          request,
                                                            Engine::CancellationToken token) {
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    Engine::Task<TransportResponse> task = std::move(pending->completion.Task());
    // An already cancelled token ends the task here: the request is neither queued nor counted as
    // in flight.
    if (token.IsCancellationRequested()) {
        pending->completion.SetCanceled();
        return task;
    }
    if (token.CanBeCanceled()) {
        // Weak references keep a long-lived token's callback from holding on to the transport's
        // state or to finished requests.
        std::weak_ptr<State>   weakState = _state;
        std::weak_ptr<Pending> weakPending = pending;
        pending->cancellation = token.Register([weakState, weakPending] {
            const std::shared_ptr<State>   state = weakState.lock();
            const std::shared_ptr<Pending> item = weakPending.lock();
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

void HandlerTransport::SetDelayMs(int64_t delayMs) {
    _state->delayMs = std::max<int64_t>(0, delayMs);
}
int64_t HandlerTransport::DelayMs() const {
    return _state->delayMs;
}
void HandlerTransport::SetOffline(bool offline) {
    _state->offline = offline;
}
bool HandlerTransport::IsOffline() const {
    return _state->offline;
}
void HandlerTransport::FailNext(int count) {
    _state->failNext = std::max(0, count);
}
void HandlerTransport::SetLoseAnswers(bool lose) {
    _state->loseAnswers = lose;
}

void HandlerTransport::SetStalled(bool stalled) {
    _state->stalled = stalled;
    // Starting a stall affects later sends alone; requests already travelling keep their timers
    // and still arrive.
    if (stalled) {
        return;
    }
    // The list is emptied before rescheduling, so a released request is counted as travelling and
    // no longer as held.
    std::vector<std::shared_ptr<Pending>> held = std::move(_state->held);
    _state->held.clear();
    for (const std::shared_ptr<Pending>& pending : held) {
        _state->Schedule(pending);
    }
}

bool HandlerTransport::IsStalled() const {
    return _state->stalled;
}
size_t HandlerTransport::HeldCount() const {
    return _state->held.size();
}

size_t HandlerTransport::InFlightCount() const {
    return _state->held.size() + _state->travelling.size();
}

// The reference shows the live list: later arrivals extend it and ClearDelivered empties it, so a
// test that needs a snapshot must copy it.
const std::vector<std::string>& HandlerTransport::Delivered() const {
    return _state->delivered;
}
void HandlerTransport::ClearDelivered() {
    _state->delivered.clear();
}

}  // namespace Backend

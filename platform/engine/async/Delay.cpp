#include "platform/engine/async/Delay.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Scheduler.h"

#include <coroutine>

namespace Engine {
namespace {

// Waits for a scheduler timer or for the token, whichever comes first. It lives in the waiting
// coroutine's frame, which stays alive until it resumes, so the timer and the callback may point
// at it; each path removes the other before resuming.
class TimerAwaiter {
public:
    TimerAwaiter(int64_t dueMs, CancellationToken token) : _dueMs(dueMs), _token(std::move(token)) {}
    TimerAwaiter(const TimerAwaiter&) = delete;
    TimerAwaiter& operator=(const TimerAwaiter&) = delete;
    // The frame is freed while it waits (Runtime::Reset ended its flow): the timer must not call
    // into it; the registration goes with its member.
    ~TimerAwaiter() {
        if (_timerId != 0) {
            Scheduler::Main().CancelTimer(_timerId);
        }
    }

    bool await_ready() noexcept {
        _canceled = _token.IsCancellationRequested();
        return _canceled;
    }

    void await_suspend(std::coroutine_handle<> waiting) {
        _waiting = waiting;
        _timerId = Scheduler::Main().AddTimer(_dueMs, [this]() {
            _timerId = 0;
            _registration.Dispose();
            _waiting.resume();
        });
        // The token was checked in await_ready and nothing runs in between, so this never calls
        // back at once (which would resume the coroutine inside its own suspension).
        _registration = _token.Register([this]() {
            Scheduler::Main().CancelTimer(_timerId);
            _timerId = 0;
            _canceled = true;
            _waiting.resume();
        });
    }

    void await_resume() const {
        if (_canceled) {
            throw TaskCanceledException();
        }
    }

private:
    int64_t                       _dueMs;
    CancellationToken             _token;
    CancellationTokenRegistration _registration;
    std::coroutine_handle<>       _waiting;
    uint64_t                      _timerId = 0;
    bool                          _canceled = false;
};

}  // namespace

Task<void> Delay(int64_t ms, CancellationToken token) {
    if (token.IsCancellationRequested()) {
        throw TaskCanceledException();
    }
    if (ms <= 0) {
        co_return;
    }
    TimerAwaiter timer(Scheduler::Main().DueAfter(ms), token);
    co_await timer;
}

// A timer due now runs in the next pass: a pass only runs the timers that existed when it began.
Task<void> NextFrame(CancellationToken token) {
    if (token.IsCancellationRequested()) {
        throw TaskCanceledException();
    }
    TimerAwaiter timer(Scheduler::Main().NowMs(), token);
    co_await timer;
}

Task<void> Yield(CancellationToken token) {
    return NextFrame(std::move(token));
}

}  // namespace Engine

#include "platform/engine/async/SemaphoreSlim.h"

#include <coroutine>

namespace Engine {

// A queued WaitAsync. It lives in the waiting coroutine's frame, which stays alive until it
// resumes, so the queue links through it and allocates nothing.
class SemaphoreSlim::Waiter {
public:
    Waiter(SemaphoreSlim& owner, CancellationToken token) : _owner(&owner), _token(std::move(token)) {}
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    // The frame is freed while it waits (Runtime::Reset ended its flow): the semaphore must not
    // hand it a slot.
    ~Waiter() {
        if (_queued) {
            _owner->Unlink(this);
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        _waiting = waiting;
        _owner->Enqueue(this);
        _queued = true;
        // WaitAsync checked the token before queueing, so this never calls back at once.
        _registration = _token.Register([this]() {
            _owner->Unlink(this);
            _queued = false;
            _canceled = true;
            _waiting.resume();
        });
    }
    void await_resume() const {
        if (_canceled) {
            throw OperationCanceledException();
        }
    }

    // Release hands the slot over: the waiter is already out of the queue.
    void Grant() {
        _queued = false;
        _registration.Dispose();
        _waiting.resume();
    }

    // The semaphore is going away; the waiter stays suspended and must not call back into it.
    void Orphan() noexcept {
        _queued = false;
        _registration.Dispose();
        _next = _previous = nullptr;
    }

    Waiter* _next = nullptr;
    Waiter* _previous = nullptr;

private:
    SemaphoreSlim*                _owner;
    CancellationToken             _token;
    CancellationTokenRegistration _registration;
    std::coroutine_handle<>       _waiting;
    bool                          _queued = false;  // in the owner's queue
    bool                          _canceled = false;
};

SemaphoreSlim::SemaphoreSlim(int initialCount, int maxCount)
    : _currentCount(initialCount), _maxCount(maxCount) {
    if (maxCount <= 0) {
        throw ArgumentOutOfRangeException("SemaphoreSlim needs a maximum count of 1 or more.");
    }
    if (initialCount < 0 || initialCount > maxCount) {
        throw ArgumentOutOfRangeException("SemaphoreSlim needs an initial count between 0 and the maximum.");
    }
}

SemaphoreSlim::~SemaphoreSlim() {
    while (_head != nullptr) {
        Waiter* const waiter = _head;
        _head = waiter->_next;
        waiter->Orphan();
    }
    _tail = nullptr;
}

void SemaphoreSlim::Enqueue(Waiter* waiter) noexcept {
    waiter->_previous = _tail;
    waiter->_next = nullptr;
    if (_tail != nullptr) {
        _tail->_next = waiter;
    } else {
        _head = waiter;
    }
    _tail = waiter;
}

void SemaphoreSlim::Unlink(Waiter* waiter) noexcept {
    if (waiter->_previous != nullptr) {
        waiter->_previous->_next = waiter->_next;
    } else {
        _head = waiter->_next;
    }
    if (waiter->_next != nullptr) {
        waiter->_next->_previous = waiter->_previous;
    } else {
        _tail = waiter->_previous;
    }
    waiter->_next = waiter->_previous = nullptr;
}

Task<void> SemaphoreSlim::WaitAsync(CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (_currentCount > 0) {
        --_currentCount;
        co_return;
    }
    Waiter waiter(*this, token);
    co_await waiter;
}

bool SemaphoreSlim::Wait(int64_t timeoutMs) {
    if (timeoutMs < -1) {
        throw ArgumentOutOfRangeException("SemaphoreSlim::Wait needs a timeout of 0 ms or more, or -1.");
    }
    if (_currentCount > 0) {
        --_currentCount;
        return true;
    }
    if (timeoutMs == -1) {
        throw InvalidOperationException(
            "SemaphoreSlim::Wait(-1) would block the main loop forever; use WaitAsync.");
    }
    return false;
}

int SemaphoreSlim::Release(int releaseCount) {
    if (releaseCount < 1) {
        throw ArgumentOutOfRangeException("SemaphoreSlim::Release needs a count of 1 or more.");
    }
    const int previous = _currentCount;
    if (releaseCount > _maxCount - _currentCount) {
        throw SemaphoreFullException();
    }
    for (int i = 0; i < releaseCount; ++i) {
        if (_head == nullptr) {
            ++_currentCount;
            continue;
        }
        // A woken waiter runs inline and may release or wait again before the next slot is
        // handed on; the queue is read afresh each time.
        Waiter* const first = _head;
        Unlink(first);
        first->Grant();
    }
    return previous;
}

}  // namespace Engine

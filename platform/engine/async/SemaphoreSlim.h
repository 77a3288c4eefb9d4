#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <string>

namespace Engine {

class SemaphoreFullException : public SystemException {
public:
    SemaphoreFullException()
        : SystemException(
              "Adding the specified count to the semaphore would cause it to exceed its maximum count.") {}
    explicit SemaphoreFullException(const std::string& message) : SystemException(message) {}
    const char* TypeName() const noexcept override { return "SemaphoreFullException"; }
};

// The async semaphore; as SemaphoreSlim(1, 1) it is the one-slot lock that keeps two flows out of
// the same section across their awaits. Waiters queue first in, first out and resume inline,
// inside the Release that hands them the slot. The semaphore must outlive its waiters: one
// destroyed with waiters queued leaves them pending for good.
class SemaphoreSlim {
public:
    SemaphoreSlim(int initialCount, int maxCount);
    SemaphoreSlim(const SemaphoreSlim&) = delete;
    SemaphoreSlim& operator=(const SemaphoreSlim&) = delete;
    ~SemaphoreSlim();

    // Completes at once while a slot is free, otherwise when Release hands one over. A cancelled
    // token (already, or while queued) takes the waiter out of the queue and fails the task with
    // OperationCanceledException.
    Task<void> WaitAsync(CancellationToken token = {});

    // Takes a free slot without waiting; false when none is free. Nothing else can run on the one
    // thread while a caller blocks, so a timeout adds nothing: every timeout acts as 0, except
    // -1 (forever), which throws InvalidOperationException when no slot is free.
    bool Wait(int64_t timeoutMs = 0);

    // Hands each released slot to the first waiter, else returns it to the count. Returns the
    // count before the call. Throws SemaphoreFullException past the maximum.
    int Release(int releaseCount = 1);

    int CurrentCount() const noexcept { return _currentCount; }

private:
    class Waiter;

    void Enqueue(Waiter* waiter) noexcept;
    void Unlink(Waiter* waiter) noexcept;

    int     _currentCount;
    int     _maxCount;
    Waiter* _head = nullptr;  // the queue, linked through the waiters in their frames
    Waiter* _tail = nullptr;
};

}  // namespace Engine

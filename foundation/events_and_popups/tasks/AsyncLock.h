#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"

#include <memory>

namespace QuorVella {

// A one-holder lock for asynchronous flows: LockAsync waits (without blocking the main loop) until
// the lock is free and hands back a guard that releases it. Waiters are admitted first come, first
// served. The lock must outlive its waiters and guards.
class AsyncLock {
public:
    // Releases its lock once, when disposed or destroyed, whichever comes first; later disposals
    // do nothing, so one acquisition is released at most once. Move-only: the moved-from guard no
    // longer releases anything.
    class ReleaseGuard {
    public:
        // Throws ArgumentNullException when lockInstance is null.
        explicit ReleaseGuard(AsyncLock* lockInstance);
        ReleaseGuard(ReleaseGuard&& other) noexcept;
        ReleaseGuard& operator=(ReleaseGuard&& other);
        ReleaseGuard(const ReleaseGuard&) = delete;
        ReleaseGuard& operator=(const ReleaseGuard&) = delete;
        // Disposes; an error from the release (the lock was released behind the guard's back) is
        // logged, since a destructor cannot report it.
        ~ReleaseGuard();

        void Dispose();
        bool IsDisposed() const { return _isDisposed; }

    private:
        AsyncLock* _lock;
        bool       _isDisposed = false;
    };

    AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;
    ~AsyncLock();

    // Waits for the lock. A cancelled token (already, or while waiting) ends the wait with
    // OperationCanceledException and leaves the lock as it was; a disposed lock fails with
    // ObjectDisposedException.
    Engine::Task<ReleaseGuard> LockAsync(Engine::CancellationToken cancellationToken = {});

    // Releases the lock once; does nothing once disposed. Releasing a lock nobody holds throws
    // the semaphore's SemaphoreFullException.
    void Release();

    // Disposes the semaphore; later calls do nothing. Flows still waiting stay pending.
    void Dispose();
    bool IsDisposed() const { return _isDisposed; }
    // True while some flow holds the lock.
    bool IsHeld() const { return !_isDisposed && _semaphore->CurrentCount() == 0; }

private:
    std::unique_ptr<Engine::SemaphoreSlim> _semaphore;  // count 1, maximum 1
    bool                                   _isDisposed = false;
};

}  // namespace QuorVella

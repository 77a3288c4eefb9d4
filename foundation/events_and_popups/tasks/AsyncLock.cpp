/*
 * Passes the semaphore's single permit around: LockAsync takes it and hands the caller a
 * ReleaseGuard, whose Dispose gives it back through AsyncLock::Release. Guard and lock each keep
 * their own disposed flag, checked before acting. Once the lock is disposed, a guard that is still
 * around gets an early return from Release and does not reach the reset semaphore.
 */
#include "foundation/events_and_popups/tasks/AsyncLock.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <utility>

namespace QuorVella {

AsyncLock::ReleaseGuard::ReleaseGuard(AsyncLock* lockInstance) : _lock(lockInstance) {
    if (lockInstance == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'lockInstance')");
    }
}

AsyncLock::ReleaseGuard::ReleaseGuard(ReleaseGuard&& other) noexcept
    : _lock(other._lock), _isDisposed(std::exchange(other._isDisposed, true)) {}

AsyncLock::ReleaseGuard& AsyncLock::ReleaseGuard::operator=(ReleaseGuard&& other) {
    if (this != &other) {
        // The acquisition this guard already holds goes back first; once _lock is overwritten,
        // nothing here could release it.
        Dispose();
        _lock = other._lock;
        _isDisposed = std::exchange(other._isDisposed, true);
    }
    return *this;
}

AsyncLock::ReleaseGuard::~ReleaseGuard() {
    try {
        Dispose();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
}

void AsyncLock::ReleaseGuard::Dispose() {
    if (_isDisposed) {
        return;
    }
    // Set before the release: if Release throws, the destructor's own Dispose returns at once and
    // does not release again.
    _isDisposed = true;
    _lock->Release();
}

AsyncLock::AsyncLock() : _semaphore(std::make_unique<Engine::SemaphoreSlim>(1, 1)) {}

AsyncLock::~AsyncLock() {
    Dispose();
}

Engine::Task<AsyncLock::ReleaseGuard> AsyncLock::LockAsync(Engine::CancellationToken cancellationToken) {
    if (_isDisposed) {
        throw Engine::ObjectDisposedException("Cannot access a disposed object. Object name: 'AsyncLock'.");
    }
    co_await _semaphore->WaitAsync(cancellationToken);
    co_return ReleaseGuard(this);
}

void AsyncLock::Release() {
    if (_isDisposed) {
        return;
    }
    _semaphore->Release();
}

void AsyncLock::Dispose() {
    if (_isDisposed) {
        return;
    }
    _isDisposed = true;
    _semaphore.reset();
}

}  // namespace QuorVella

#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <concepts>
#include <coroutine>
#include <utility>

namespace Engine {

namespace detail {

// Something whose end cancels a token before its memory goes away: a Behaviour's destroy token.
template <class Owner>
concept TokenOwner = requires(Owner& owner) {
    { owner.destroyCancellationToken() } -> std::same_as<CancellationToken>;
};

// Awaits a task on behalf of an owner. When the owner's destroy token is cancelled first, the
// waiting flow resumes at once, inside the cancellation and so while the owner still exists,
// with TaskCanceledException; the task is let go of and its later outcome reaches nobody. The
// awaiter owns the task, so the frame it unhooks from is still there whoever else goes away.
template <class T>
class OwnedAwaiter {
    using Inner = decltype(std::declval<Task<T>&>().operator co_await());

public:
    OwnedAwaiter(CancellationToken lifetime, Task<T> task)
        : _lifetime(std::move(lifetime)), _task(std::move(task)), _inner(_task.operator co_await()) {}
    OwnedAwaiter(const OwnedAwaiter&) = delete;
    OwnedAwaiter& operator=(const OwnedAwaiter&) = delete;

    // A finished task needs no wait, so its outcome is taken even while the owner goes.
    bool await_ready() noexcept {
        if (_inner.await_ready()) {
            return true;
        }
        _ownerGone = _lifetime.IsCancellationRequested();
        return _ownerGone;
    }

    void await_suspend(std::coroutine_handle<> waiting) {
        _waiting = waiting;
        _inner.await_suspend(waiting);
        // The token was checked in await_ready and nothing runs in between, so this never calls
        // back at once.
        _registration = _lifetime.Register([this]() {
            _inner.Unhook();
            _ownerGone = true;
            _waiting.resume();  // nothing of this awaiter is touched after this line
        });
    }

    decltype(auto) await_resume() {
        _registration.Dispose();
        if (_ownerGone) {
            throw TaskCanceledException();
        }
        return _inner.await_resume();
    }

private:
    CancellationToken             _lifetime;
    Task<T>                       _task;
    Inner                         _inner;
    CancellationTokenRegistration _registration;
    std::coroutine_handle<>       _waiting;
    bool                          _ownerGone = false;
};

}  // namespace detail

// Awaits `task` for as long as `owner` lives: `co_await Owned(this, Delay(500));`. A member
// coroutine holds `this`, so every wait of a component's flow goes through Owned: when the
// component is destroyed while the flow waits, the flow resumes with TaskCanceledException while
// the component still exists (a Forget()-ed flow drops that silently), and the task it waited
// for is never resumed into it. An owner already being destroyed fails a wait at once, unless
// the task has finished and there is nothing to wait for. Owned takes the task over, as one
// await may: a task kept in a variable is moved from. Passing the destroy token on to the work
// as well stops the work itself, not only the wait. Keep checking the token after a wait whose
// work may end quietly when cancelled (a killed tween completes its task): that resumes the flow
// inside the destruction, before Owned would.
template <detail::TokenOwner Owner, class T>
detail::OwnedAwaiter<T> Owned(Owner* owner, Task<T>&& task) {
    if (owner == nullptr) {
        throw ArgumentNullException("Owned needs the component whose flow waits.");
    }
    return {owner->destroyCancellationToken(), std::move(task)};
}

template <detail::TokenOwner Owner, class T>
detail::OwnedAwaiter<T> Owned(Owner* owner, Task<T>& task) {
    return Owned(owner, std::move(task));
}

}  // namespace Engine

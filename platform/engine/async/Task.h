#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/async/FramePool.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace Engine {

template <class T = void>
class Task;

namespace detail {

// Told when an observed task finishes. WhenAny watches its tasks through it, which leaves each
// task's one await to its owner.
class TaskObserver {
public:
    virtual void OnTaskCompleted(size_t index) noexcept = 0;
    // The task's frame was freed unfinished (Runtime::Reset ended its flow): forget it, resume
    // nothing.
    virtual void OnTaskFreed(size_t index) noexcept = 0;

protected:
    ~TaskObserver() = default;
};

// Logs the failure of a task nobody awaits; a cancellation is not a failure and is dropped.
void ReportForgottenFailure(std::exception_ptr error) noexcept;
// Resumes the awaiter of a task that just finished, before returning. When the finished frame
// was itself resumed this way, the awaiter is handed back to the loop that resumed it instead, so
// a chain of completions runs one after the other at a constant stack depth. (Returning the
// awaiter's handle from the final suspension would do the same only where the compiler turns
// the resumption into a tail call, which GCC 12 does not do in unoptimised builds.)
void ResumeAwaiter(bool finishedFrameWasHandedOn, std::coroutine_handle<> awaiter) noexcept;
// True while `frame` is the one ResumeAwaiter's loop is running.
bool IsHandedOn(std::coroutine_handle<> frame) noexcept;
// True when `error` is an OperationCanceledException or derived from it.
bool IsCancellation(std::exception_ptr error) noexcept;

class TaskPromiseBase;

// One frame suspended on a task, as the task's promise sees it. The awaiter and the promise point
// at each other while the wait lasts, and whichever of the two is freed first unhooks the other:
// a frame freed while it waits is never resumed, and an awaiter never reads a freed promise.
struct AwaitLink {
    TaskPromiseBase* awaited = nullptr;
};

// Detached frames (let go of while still running) are kept on an intrusive list, so that
// Runtime::Reset can free the ones a stopped run leaves waiting (see FreeDetachedFrames).
void LinkDetached(TaskPromiseBase& promise) noexcept;
void UnlinkDetached(TaskPromiseBase& promise) noexcept;

// What every task's coroutine keeps besides its value: the outcome's exception, who waits for it,
// and whether the Task object has let go of the frame.
class TaskPromiseBase {
public:
    // Frames come from the frame pool, which hands freed ones out again.
    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void  operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

    TaskPromiseBase() noexcept = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame freed unfinished (its source abandoned, or its flow ended by Runtime::Reset) tells
    // whoever still points at it.
    ~TaskPromiseBase() {
        if (_awaitLink != nullptr) {
            _awaitLink->awaited = nullptr;
        }
        if (_observer != nullptr) {
            _observer->OnTaskFreed(_observerIndex);
        }
        if (_detached) {
            UnlinkDetached(*this);
        }
    }

    // Hot: the body runs at once, up to its first suspension, as a C# task does.
    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            self.promise().Finish(self);
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    const std::exception_ptr& Error() const noexcept { return _exception; }
    bool                      HasObserver() const noexcept { return _observer != nullptr; }
    bool                      IsDetached() const noexcept { return _detached; }

    // One await per task: a second one would find the value already moved away.
    bool TryMarkAwaited() noexcept { return !std::exchange(_awaited, true); }
    // `continuation` waits for this task through `link` until the task finishes or either side is
    // freed.
    void SetAwaiter(std::coroutine_handle<> continuation, AwaitLink& link) noexcept {
        _continuation = continuation;
        _awaitLink = &link;
        link.awaited = this;
    }
    // The awaiter stops waiting: nobody is resumed when the task finishes.
    void ClearAwaiter(AwaitLink& link) noexcept {
        if (_awaitLink == &link) {
            _awaitLink = nullptr;
            _continuation = {};
        }
        link.awaited = nullptr;
    }
    void SetObserver(TaskObserver* observer, size_t index) noexcept {
        _observer = observer;
        _observerIndex = index;
    }
    void ClearObserver(const TaskObserver* observer) noexcept {
        if (_observer == observer) {
            _observer = nullptr;
        }
    }

    // Nothing can ever resume the frame (its TaskCompletionSource is gone): releasing it frees it
    // unfinished, unless a WhenAny still points at it.
    void Abandon() noexcept { _abandoned = true; }
    bool CanBeFreedUnfinished() const noexcept { return _abandoned && _observer == nullptr; }

    // The Task object let go of a running frame: the frame frees itself when it completes, and
    // logs its failure then, since nobody is left to observe it.
    void Detach(std::coroutine_handle<> self) noexcept {
        _self = self;
        _detached = true;
        LinkDetached(*this);
    }
    std::coroutine_handle<> DetachedFrame() const noexcept { return _self; }

    // Runs at the final suspension. The awaiter resumes at once, inside this call, and a chain
    // of completions does not grow the stack (see ResumeAwaiter).
    void Finish(std::coroutine_handle<> self) noexcept {
        const bool              handedOn = IsHandedOn(self);
        TaskObserver* const     observer = std::exchange(_observer, nullptr);
        const size_t            observerIndex = _observerIndex;
        std::coroutine_handle<> awaiter;
        if (_detached) {
            if (_exception) {
                ReportForgottenFailure(_exception);
            }
            self.destroy();  // nothing of this frame is touched after this line
        } else {
            awaiter = std::exchange(_continuation, {});
            if (_awaitLink != nullptr) {
                std::exchange(_awaitLink, nullptr)->awaited = nullptr;
            }
        }
        // The observer and the awaiter may resume flows inline that end up freeing this frame
        // through its Task object, so only local values are used from here on.
        if (observer != nullptr) {
            observer->OnTaskCompleted(observerIndex);
        }
        if (awaiter) {
            ResumeAwaiter(handedOn, awaiter);
        }
    }

private:
    friend void        LinkDetached(TaskPromiseBase& promise) noexcept;
    friend void        UnlinkDetached(TaskPromiseBase& promise) noexcept;
    friend std::size_t FreeDetachedFrames() noexcept;

    std::coroutine_handle<> _continuation;
    AwaitLink*              _awaitLink = nullptr;  // the awaiter of _continuation, while it waits
    std::exception_ptr      _exception;
    TaskObserver*           _observer = nullptr;
    size_t                  _observerIndex = 0;
    std::coroutine_handle<> _self;                        // set once detached
    TaskPromiseBase*        _previousDetached = nullptr;  // the detached list's links
    TaskPromiseBase*        _nextDetached = nullptr;
    bool                    _awaited = false;
    bool                    _detached = false;  // failures are logged when the frame completes
    bool                    _abandoned = false;
};

// Frees every detached frame that has not finished, without running any more of its body: their
// locals are destroyed (which lets go of the tasks they wait on, and those are freed in turn), and
// whatever they waited on forgets them. For Runtime::Reset, once nothing of the old world can
// resume them: never call it from inside a flow. Returns how many frames it freed.
std::size_t FreeDetachedFrames() noexcept;
// Detached frames that have not finished yet.
std::size_t DetachedFrameCount() noexcept;

template <class T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;

    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { _value.emplace(std::forward<U>(value)); }

    T& Value() { return *_value; }

private:
    std::optional<T> _value;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void       return_void() noexcept {}
};

// What Task<T> and Task<void> share: ownership of the frame, the queries and the await.
template <class T>
class TaskBase {
public:
    using promise_type = TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    // False for a default-constructed or moved-from task.
    explicit operator bool() const noexcept { return static_cast<bool>(_handle); }

    bool IsCompleted() const { return Checked().done(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !_handle.promise().Error(); }
    // Completed with an exception, a cancellation included.
    bool IsFaulted() const { return IsCompleted() && static_cast<bool>(_handle.promise().Error()); }
    // Completed with an OperationCanceledException or one derived from it.
    bool IsCanceled() const { return IsFaulted() && IsCancellation(_handle.promise().Error()); }
    // The failure, or null while running or after a success.
    std::exception_ptr Exception() const { return IsCompleted() ? _handle.promise().Error() : nullptr; }

    // Lets the flow run on its own: the frame frees itself when it completes, and a failure is
    // logged then (a cancellation is dropped). The task is empty afterwards.
    void Forget() noexcept {
        if (!_handle) {
            return;
        }
        const Handle handle = std::exchange(_handle, {});
        if (!handle.done() && !handle.promise().CanBeFreedUnfinished()) {
            handle.promise().Detach(handle);
            return;
        }
        if (handle.done() && handle.promise().Error()) {
            ReportForgottenFailure(handle.promise().Error());
        }
        handle.destroy();
    }

protected:
    // Lives in the awaiting frame; never moved once suspended.
    struct Awaiter : AwaitLink {
        Handle handle;

        explicit Awaiter(Handle awaitedFrame) noexcept : handle(awaitedFrame) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        // A frame freed while it waits (Runtime::Reset ending its flow) is not resumed later.
        ~Awaiter() { Unhook(); }

        // Stops waiting: the task finishes without resuming anyone.
        void Unhook() noexcept {
            if (awaited != nullptr) {
                awaited->ClearAwaiter(*this);
            }
        }

        bool await_ready() const noexcept { return handle.done(); }
        // Suspends always: on one thread nothing can complete the task between the two calls.
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            handle.promise().SetAwaiter(awaiting, *this);
        }
        std::conditional_t<std::is_void_v<T>, void, T> await_resume() const {
            if (handle.promise().Error()) {
                std::rethrow_exception(handle.promise().Error());
            }
            if constexpr (!std::is_void_v<T>) {
                return std::move(handle.promise().Value());
            }
        }
    };

    TaskBase() noexcept = default;
    explicit TaskBase(Handle handle) noexcept : _handle(handle) {}
    TaskBase(TaskBase&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    TaskBase& operator=(TaskBase&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~TaskBase() { Release(); }

    const Handle& Checked() const {
        if (!_handle) {
            throw InvalidOperationException("The task is empty: it was default-constructed or moved from.");
        }
        return _handle;
    }

    void ThrowIfNotCompleted() const {
        if (!IsCompleted()) {
            throw InvalidOperationException("The task has not completed yet; await it instead.");
        }
        if (_handle.promise().Error()) {
            std::rethrow_exception(_handle.promise().Error());
        }
    }

    Awaiter MakeAwaiter() const {
        if (!Checked().promise().TryMarkAwaited()) {
            throw InvalidOperationException("A task may be awaited only once.");
        }
        return Awaiter(_handle);
    }

    // A running frame is left to finish on its own, and its failure is logged as a forgotten
    // one's is; a finished one is freed now.
    void Release() noexcept {
        if (!_handle) {
            return;
        }
        if (_handle.done() || _handle.promise().CanBeFreedUnfinished()) {
            _handle.destroy();
        } else {
            _handle.promise().Detach(_handle);
        }
        _handle = {};
    }

    Handle _handle;

    template <class>
    friend class WhenAnyAccess;
};

template <class TaskType>
TaskType FailedTask(std::exception_ptr error) {
    co_await std::suspend_never{};
    std::rethrow_exception(error);
}

}  // namespace detail

// A hot coroutine task, the engine's stand-in for a C# Task<T>: it starts running when called,
// `co_await task` yields its value or rethrows its exception, and the awaiter resumes inline
// wherever the task completes (a scheduler pass, a Cancel, a SetResult), on the main loop.
// Move-only and awaited at most once. Destroying the object while the coroutine runs detaches
// it, as Forget does: the coroutine goes on, frees itself when it completes and logs its failure
// then (a cancellation is dropped), so a flow dropped by mistake does not fail unseen. A coroutine lambda
// must capture nothing by reference, since it runs on after the call that made it returns.
template <class T>
class [[nodiscard]] Task : public detail::TaskBase<T> {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer or a value.");
    using Base = detail::TaskBase<T>;

public:
    Task() noexcept = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    // The value; rethrows the failure; throws InvalidOperationException while running.
    T& Result() {
        Base::ThrowIfNotCompleted();
        return this->_handle.promise().Value();
    }
    const T& Result() const {
        Base::ThrowIfNotCompleted();
        return this->_handle.promise().Value();
    }

    auto operator co_await() & { return Base::MakeAwaiter(); }
    auto operator co_await() && { return Base::MakeAwaiter(); }

    static Task FromResult(T value) { co_return std::move(value); }
    static Task FromException(std::exception_ptr error) {
        if (!error) {
            throw ArgumentNullException("Task::FromException needs an exception.");
        }
        return detail::FailedTask<Task>(std::move(error));
    }

private:
    friend class detail::TaskPromise<T>;
    explicit Task(typename Base::Handle handle) noexcept : Base(handle) {}
};

template <>
class [[nodiscard]] Task<void> : public detail::TaskBase<void> {
    using Base = detail::TaskBase<void>;

public:
    Task() noexcept = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    // Rethrows the failure; throws InvalidOperationException while running.
    void Result() const { Base::ThrowIfNotCompleted(); }

    auto operator co_await() & { return Base::MakeAwaiter(); }
    auto operator co_await() && { return Base::MakeAwaiter(); }

    static Task CompletedTask() { co_return; }
    static Task FromException(std::exception_ptr error) {
        if (!error) {
            throw ArgumentNullException("Task::FromException needs an exception.");
        }
        return detail::FailedTask<Task>(std::move(error));
    }

private:
    friend class detail::TaskPromise<void>;
    explicit Task(Handle handle) noexcept : Base(handle) {}
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

}  // namespace detail

}  // namespace Engine

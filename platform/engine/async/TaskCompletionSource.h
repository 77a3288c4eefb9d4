#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/async/Task.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Engine {
namespace detail {

struct NoValue {};

// The state copies of a TaskCompletionSource share. The source's one task is a coroutine that
// waits at a gate until the outcome is set; the gate and the state keep only raw pointers to each
// other, so the state and the task's frame do not keep each other alive, and whichever of the two
// goes first unhooks the other.
template <class T>
struct CompletionState {
    using Value = std::conditional_t<std::is_void_v<T>, NoValue, T>;

    struct Gate;

    bool                 completed = false;
    std::optional<Value> value;
    std::exception_ptr   error;
    Gate*                gate = nullptr;  // in the task's frame while it waits there
    Task<T>              task;

    struct Gate {
        CompletionState*                      state;
        std::coroutine_handle<TaskPromise<T>> waiting;

        explicit Gate(CompletionState* owner) noexcept : state(owner) {}
        Gate(const Gate&) = delete;
        Gate& operator=(const Gate&) = delete;
        // The frame is freed while it waits (Runtime::Reset ended the flow awaiting it): a later
        // SetResult finds no one to resume.
        ~Gate() {
            if (state != nullptr && state->gate == this) {
                state->gate = nullptr;
            }
        }

        bool await_ready() const noexcept { return state->completed; }
        void await_suspend(std::coroutine_handle<TaskPromise<T>> frame) noexcept {
            waiting = frame;
            state->gate = this;
        }
        void await_resume() const noexcept {}
    };

    static Task<T> WaitAtGate(CompletionState* state) {
        Gate gate(state);
        co_await gate;
        state->gate = nullptr;
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            co_return std::move(*state->value);
        }
    }

    CompletionState() { task = WaitAtGate(this); }
    CompletionState(const CompletionState&) = delete;
    CompletionState& operator=(const CompletionState&) = delete;

    // The outcome can never be set now. Whoever holds the task frees its frame on releasing it
    // (this state's own task member does so right after this body); a frame nobody holds any
    // more is freed here, rather than left suspended for good.
    ~CompletionState() {
        if (gate == nullptr) {
            return;
        }
        Gate* const                                 waitingGate = std::exchange(gate, nullptr);
        const std::coroutine_handle<TaskPromise<T>> frame = waitingGate->waiting;
        waitingGate->state = nullptr;
        if (completed) {
            return;
        }
        TaskPromise<T>& promise = frame.promise();
        promise.Abandon();
        if (promise.IsDetached() && promise.CanBeFreedUnfinished()) {
            frame.destroy();
        }
    }

    // Resumes the task, and through it the awaiter, inline. The caller holds the state alive.
    void Complete() {
        completed = true;
        if (gate != nullptr) {
            gate->waiting.resume();
        }
    }
};

}  // namespace detail

// Produces a task whose outcome is set by hand, as C#'s TaskCompletionSource does. Copies share
// one state, so a callback can capture the source by value. Awaiters resume inline, inside the
// Set call. An unset source that is abandoned leaves its task pending for good; the task's frame
// is freed when the last holder lets go of it.
template <class T = void>
class TaskCompletionSource {
    using State = detail::CompletionState<T>;

public:
    TaskCompletionSource() : _state(std::make_shared<State>()) {}

    // The source's one task. It is owned by the source; await it as `co_await source.Task()`, or
    // move it out to hand it on (later calls then return an empty task).
    Engine::Task<T>& Task() const { return _state->task; }

    bool IsCompleted() const noexcept { return _state->completed; }

    template <class U = T>
    void SetResult(U&& value) {
        if (!TrySetResult(std::forward<U>(value))) {
            ThrowCompleted();
        }
    }
    template <class U = T>
    bool TrySetResult(U&& value) {
        static_assert(!std::is_void_v<T>, "A TaskCompletionSource<void> is completed without a value.");
        if (_state->completed) {
            return false;
        }
        const std::shared_ptr<State> state = _state;  // the awaiter may free this source
        state->value.emplace(std::forward<U>(value));
        state->Complete();
        return true;
    }

    void SetResult() {
        if (!TrySetResult()) {
            ThrowCompleted();
        }
    }
    bool TrySetResult() {
        static_assert(std::is_void_v<T>, "TrySetResult() without a value is for TaskCompletionSource<void>.");
        if (_state->completed) {
            return false;
        }
        const std::shared_ptr<State> state = _state;
        state->value.emplace();
        state->Complete();
        return true;
    }

    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) {
            ThrowCompleted();
        }
    }
    bool TrySetException(std::exception_ptr error) {
        if (!error) {
            throw ArgumentNullException("TaskCompletionSource::SetException needs an exception.");
        }
        if (_state->completed) {
            return false;
        }
        const std::shared_ptr<State> state = _state;
        state->error = std::move(error);
        state->Complete();
        return true;
    }

    // Fails the task with TaskCanceledException.
    void SetCanceled() { SetException(std::make_exception_ptr(TaskCanceledException())); }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledException())); }

private:
    [[noreturn]] static void ThrowCompleted() {
        throw InvalidOperationException(
            "An attempt was made to transition a task to a final state when it had already completed.");
    }

    std::shared_ptr<State> _state;
};

}  // namespace Engine

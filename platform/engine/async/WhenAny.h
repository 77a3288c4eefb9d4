#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/async/Task.h"

#include <coroutine>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {
namespace detail {

template <class T>
class WhenAnyAccess {
public:
    static TaskPromiseBase& Promise(const Task<T>& task) { return task._handle.promise(); }
};

// Watches every task's completion without taking the one await each task allows, and resumes
// the waiting WhenAny inline when the first one finishes. Every task it watches is still running
// then (one that had finished would have been first), so its frame is alive and can be unwatched.
class AnyAwaiter final : public TaskObserver {
public:
    explicit AnyAwaiter(std::vector<TaskPromiseBase*> promises) : _promises(std::move(promises)) {}
    AnyAwaiter(const AnyAwaiter&) = delete;
    AnyAwaiter& operator=(const AnyAwaiter&) = delete;
    // The frame is freed while it waits (Runtime::Reset ended its flow): the tasks still running
    // must not call back into it.
    ~AnyAwaiter() {
        for (TaskPromiseBase* const promise : _promises) {
            if (promise != nullptr) {
                promise->ClearObserver(this);
            }
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept {
        _waiting = waiting;
        for (size_t i = 0; i < _promises.size(); ++i) {
            _promises[i]->SetObserver(this, i);
        }
    }
    size_t await_resume() const noexcept { return _winner; }

    void OnTaskCompleted(size_t index) noexcept override {
        _winner = index;
        for (size_t i = 0; i < _promises.size(); ++i) {
            if (i != index && _promises[i] != nullptr) {
                _promises[i]->ClearObserver(this);
            }
            _promises[i] = nullptr;
        }
        _waiting.resume();
    }

    void OnTaskFreed(size_t index) noexcept override { _promises[index] = nullptr; }

private:
    std::vector<TaskPromiseBase*> _promises;
    std::coroutine_handle<>       _waiting;
    size_t                        _winner = 0;
};

inline Task<size_t> WaitForAny(std::vector<TaskPromiseBase*> promises) {
    AnyAwaiter   any(std::move(promises));
    const size_t winner = co_await any;
    co_return winner;
}

}  // namespace detail

// Yields the index of the first task to finish (the lowest index when some already have),
// successfully or not; it never rethrows. The tasks stay in `tasks`, each still awaitable once
// (await the winner to get its value or failure). Keep the vector's tasks in place until the
// returned task completes. Throws ArgumentException for an empty list or an empty task, and
// InvalidOperationException for a task another WhenAny is already watching.
template <class T>
Task<size_t> WhenAny(std::vector<Task<T>>& tasks) {
    if (tasks.empty()) {
        throw ArgumentException("The tasks argument contains no tasks.");
    }
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i]) {
            throw ArgumentException("The tasks argument included an empty task.");
        }
        if (tasks[i].IsCompleted()) {
            return Task<size_t>::FromResult(i);
        }
    }
    std::vector<detail::TaskPromiseBase*> promises;
    promises.reserve(tasks.size());
    for (const Task<T>& task : tasks) {
        detail::TaskPromiseBase& promise = detail::WhenAnyAccess<T>::Promise(task);
        if (promise.HasObserver()) {
            throw InvalidOperationException("The task is already watched by another WhenAny.");
        }
        promises.push_back(&promise);
    }
    return detail::WaitForAny(std::move(promises));
}

}  // namespace Engine

#pragma once

#include "platform/engine/async/Task.h"

#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
template <class T>
concept NotVoid = !std::is_void_v<T>;
}  // namespace detail

// Waits for every task and yields their results in input order. The tasks run concurrently
// (they are hot), so waiting for them one after the other waits for them all. If any failed,
// the first failure in input order is rethrown once all have finished.
template <detail::NotVoid T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T>     results;
    std::exception_ptr firstError;
    results.reserve(tasks.size());
    for (Task<T>& task : tasks) {
        try {
            T result = co_await task;
            results.push_back(std::move(result));
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
    co_return results;
}

// Waits for every task; if any failed, rethrows the first failure in input order once all have
// finished.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace Engine

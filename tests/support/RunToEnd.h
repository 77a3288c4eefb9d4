#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/async/Task.h"

#include <type_traits>
#include <utility>

namespace TestSupport {

// Steps frames of 1/60 s until the task is done (at most `maxFrames`) and yields its result,
// rethrowing its failure; TimeoutException when it is still running. It reports through exceptions
// only, so a set-up, a forked child and a benchmark can all use it.
template <class T>
T RunToEnd(Engine::Task<T>&& task, int maxFrames = 600) {
    Engine::Task<T> held = std::move(task);
    for (int frame = 0; frame < maxFrames && !held.IsCompleted(); ++frame) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    if (!held.IsCompleted()) {
        throw Engine::TimeoutException("The task did not complete within the frames allowed.");
    }
    if constexpr (std::is_void_v<T>) {
        held.Result();
    } else {
        return T(held.Result());
    }
}

}  // namespace TestSupport

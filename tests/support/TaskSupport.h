#pragma once

#include "platform/engine/Runtime.h"
#include "platform/engine/async/Task.h"

#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

namespace TestSupport {

// Steps frames of 1/60 s until the task is done, at most `maxFrames`.
template <class T>
void StepUntilDone(const Engine::Task<T>& task, int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames && !task.IsCompleted(); ++frame) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
}

// Steps frames until the task is done and yields its result, rethrowing its failure.
template <class T>
T Await(Engine::Task<T>& task, int maxFrames = 600) {
    StepUntilDone(task, maxFrames);
    EXPECT_TRUE(task.IsCompleted()) << "the task did not complete";
    if constexpr (std::is_void_v<T>) {
        task.Result();
    } else {
        return T(task.Result());
    }
}

template <class T>
T Await(Engine::Task<T>&& task, int maxFrames = 600) {
    Engine::Task<T> held = std::move(task);
    return Await(held, maxFrames);
}

}  // namespace TestSupport

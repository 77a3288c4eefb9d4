// A run stopped in the middle of its flows: Runtime::Reset ends the world, and every flow nobody
// holds that it leaves waiting is freed with what it holds, while whatever the flows waited on
// forgets them, so nothing resumes into a freed frame afterwards (the sanitizers check both).
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/async/WhenAny.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Counts its own destruction: a flow holding one shows whether its frame was freed.
struct Held {
    explicit Held(int* freedCount) : freed(freedCount) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { ++*freed; }
    int* freed;
};

// A system whose only holder is its own flow, waiting on a request the system keeps: the shape a
// client leaves when its transport's delivery is dropped with the scheduler.
struct SelfHeld {
    explicit SelfHeld(int* freedCount) : held(freedCount) {}
    Held                      held;
    TaskCompletionSource<int> pending;
};

std::vector<std::string> s_log;

Task<void> Sleep([[maybe_unused]] std::shared_ptr<Held> held, int64_t ms) {
    co_await Delay(ms);
    s_log.push_back("slept");
}

Task<void> WaitOnOwnRequest(std::shared_ptr<SelfHeld> self) {
    const int value = co_await self->pending.Task();
    s_log.push_back("answered " + std::to_string(value));
}

Task<int> Inner(TaskCompletionSource<int> source) {
    const int value = co_await source.Task();
    s_log.push_back("inner got " + std::to_string(value));
    co_return value;
}

Task<void> Outer([[maybe_unused]] std::shared_ptr<Held> held, TaskCompletionSource<int> source) {
    const int value = co_await Inner(std::move(source));
    s_log.push_back("outer got " + std::to_string(value));
}

// Awaits the source's own task by reference: the task's frame lives on with the source.
Task<void> AwaitByReference([[maybe_unused]] std::shared_ptr<Held> held, TaskCompletionSource<int> source) {
    const int value = co_await source.Task();
    s_log.push_back("by reference got " + std::to_string(value));
}

Task<void> TakeSlot([[maybe_unused]] std::shared_ptr<Held> held, SemaphoreSlim* semaphore) {
    co_await semaphore->WaitAsync();
    s_log.push_back("took the slot");
}

Task<void> FirstOf([[maybe_unused]] std::shared_ptr<Held> held, TaskCompletionSource<int> a,
                   TaskCompletionSource<int> b) {
    std::vector<Task<int>> tasks;
    tasks.push_back(Inner(std::move(a)));
    tasks.push_back(Inner(std::move(b)));
    const size_t first = co_await WhenAny(tasks);
    s_log.push_back("first " + std::to_string(first));
}

// A component whose flow waits on a delay without the component's token: the component's end
// resumes the flow, and leaves the delay's frame waiting on its own.
class SleepyFlows : public Behaviour {
    ENGINE_COMPONENT("SleepyFlows")
public:
    Task<void> Nap([[maybe_unused]] std::shared_ptr<Held> held) {
        co_await Owned(this, Delay(500));
        s_log.push_back("napped");
    }
};

class StoppedRunTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        s_log.clear();
    }

    // Steps a second of frames after the reset: nothing of the old world may run in it.
    static void StepAfterReset() { StepFrames(60); }

    int freed = 0;
};

TEST_F(StoppedRunTest, AForgottenFlowWaitingOnADelayIsFreedWithWhatItHolds) {
    Sleep(std::make_shared<Held>(&freed), 1000).Forget();
    StepFrames(3);
    EXPECT_EQ(detail::DetachedFrameCount(), 1u);

    Runtime::Reset();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(detail::DetachedFrameCount(), 0u);
    StepAfterReset();
    EXPECT_TRUE(s_log.empty());
}

TEST_F(StoppedRunTest, AFlowHoldingTheOwnerOfWhatItWaitsOnIsFreed) {
    WaitOnOwnRequest(std::make_shared<SelfHeld>(&freed)).Forget();

    Runtime::Reset();
    EXPECT_EQ(freed, 1) << "the flow and its system keep each other alive no longer";
    EXPECT_EQ(detail::DetachedFrameCount(), 0u);
}

// The sources outlive the reset; setting them afterwards finds nobody to resume.
TEST_F(StoppedRunTest, WhatAFreedFlowWaitedOnForgetsIt) {
    TaskCompletionSource<int> chained;
    TaskCompletionSource<int> referenced;
    TaskCompletionSource<int> first;
    TaskCompletionSource<int> second;
    SemaphoreSlim             semaphore(0, 1);
    Outer(std::make_shared<Held>(&freed), chained).Forget();
    AwaitByReference(std::make_shared<Held>(&freed), referenced).Forget();
    TakeSlot(std::make_shared<Held>(&freed), &semaphore).Forget();
    FirstOf(std::make_shared<Held>(&freed), first, second).Forget();

    Runtime::Reset();
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(detail::DetachedFrameCount(), 0u);

    chained.SetResult(1);
    referenced.SetResult(2);
    first.SetResult(3);
    second.SetResult(4);
    semaphore.Release();
    StepAfterReset();
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(semaphore.CurrentCount(), 1) << "the slot went to nobody";
    EXPECT_EQ(referenced.Task().Result(), 2) << "the source's own task still completes";
}

TEST_F(StoppedRunTest, AFlowATaskStillHoldsIsLeftToItsHolder) {
    TaskCompletionSource<int> source;
    Task<void>                held = Outer(std::make_shared<Held>(&freed), source);

    Runtime::Reset();
    EXPECT_EQ(freed, 0);
    EXPECT_FALSE(held.IsCompleted());

    source.SetResult(5);
    EXPECT_TRUE(held.IsCompletedSuccessfully());
    EXPECT_EQ(s_log, (std::vector<std::string>{"inner got 5", "outer got 5"}));
}

TEST_F(StoppedRunTest, AComponentsFlowEndsWithItAndTheDelayItLeftIsFreed) {
    SleepyFlows* const flows = GameObject::Create("Sleepy")->AddComponent<SleepyFlows>();
    flows->Nap(std::make_shared<Held>(&freed)).Forget();
    StepFrames(3);

    Runtime::Reset();
    EXPECT_EQ(freed, 1) << "the flow ended on the component's destroy token";
    EXPECT_EQ(detail::DetachedFrameCount(), 0u) << "the delay it left waiting is freed too";
    StepAfterReset();
    EXPECT_TRUE(s_log.empty());
}

}  // namespace

/*
 * Checks tasks whose outcome is set from outside. A coroutine awaits the source's task and is
 * resumed inside the call that sets the result, the failure or the cancellation, so the log order
 * shows the nesting. Copies of a source share one outcome, which lets a coroutine own a copy while
 * the test completes another. The first setter decides the outcome; after that the Set forms throw
 * and the Try forms return false. The last test drops sources that were not completed.
 */
#include "platform/engine/async/TaskCompletionSource.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Scheduler.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Log = std::vector<std::string>;

// The source is taken by value, so the waiting frame holds its own share of the outcome.
Task<int> AwaitSource(TaskCompletionSource<int> source, Log* log) {
    log->push_back("waiting");
    const int value = co_await source.Task();
    log->push_back("got " + std::to_string(value));
    co_return value;
}

// Turns each outcome into one log entry; as the expected failures are caught, the task itself ends
// successfully.
Task<void> AwaitVoidSource(TaskCompletionSource<> source, Log* log) {
    try {
        co_await source.Task();
        log->push_back("done");
    } catch (const TaskCanceledException&) {
        log->push_back("canceled");
    } catch (const InvalidOperationException& error) {
        log->push_back(error.what());
    }
}

// Resumed by a finishing delay, and then finishing itself into its own awaiter: the awaiter of the
// source it completes must still run inside SetResult.
Task<void> CompleteAfter(int64_t ms, TaskCompletionSource<int> source, Log* log) {
    co_await Delay(ms);
    source.SetResult(1);
    log->push_back("after SetResult");
}

// Owns the inner task by value and adds one more link to the chain: when the inner flow finishes,
// this one is resumed.
Task<void> Relay(Task<void> inner, Log* log) {
    co_await inner;
    log->push_back("relay done");
}

class TaskCompletionSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Main().Reset(); }
    void TearDown() override { Scheduler::Main().Reset(); }

    Log log;
};

TEST_F(TaskCompletionSourceTest, SetResultResumesTheAwaiterInline) {
    TaskCompletionSource<int> source;
    Task<int>                 task = AwaitSource(source, &log);
    // The flow has already run up to its await inside the call above, but nobody has set a value
    // yet.
    EXPECT_FALSE(task.IsCompleted());

    source.SetResult(7);
    log.push_back("after SetResult");
    EXPECT_EQ(log, (Log{"waiting", "got 7", "after SetResult"}));
    EXPECT_EQ(task.Result(), 7);
    EXPECT_TRUE(source.IsCompleted());
}

TEST_F(TaskCompletionSourceTest, SetResultFromAFlowResumedByACompletionStillResumesInline) {
    TaskCompletionSource<int> source;
    Task<int>                 waiter = AwaitSource(source, &log);
    Task<void>                relay = Relay(CompleteAfter(10, source, &log), &log);
    Scheduler::Main().SetNowMs(10);
    // The pass resumes CompleteAfter, whose SetResult runs the waiter to its end before returning;
    // only then does CompleteAfter finish and resume the relay. If the waiter were merely queued,
    // "got 1" would come after "after SetResult".
    Scheduler::Main().RunDue();
    EXPECT_EQ(log, (Log{"waiting", "got 1", "after SetResult", "relay done"}));
    EXPECT_TRUE(relay.IsCompletedSuccessfully());
}

TEST_F(TaskCompletionSourceTest, ResultSetBeforeTheAwaitIsTakenAtOnce) {
    TaskCompletionSource<int> source;
    source.SetResult(3);
    // With the result already there the await does not suspend, so the flow finishes inside this
    // call and no scheduler pass is needed.
    Task<int> task = AwaitSource(source, &log);
    EXPECT_EQ(log, (Log{"waiting", "got 3"}));
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskCompletionSourceTest, CopiesShareOneOutcome) {
    TaskCompletionSource<> source;
    Task<void>             task = AwaitVoidSource(source, &log);
    // The lambda is mutable because its captured copy of the source would be const otherwise.
    std::function<void()>  complete = [source]() mutable { source.SetResult(); };
    complete();
    EXPECT_EQ(log, (Log{"done"}));
    // Read through the original, although the result was set on the lambda's copy.
    EXPECT_TRUE(source.Task().IsCompletedSuccessfully());
}

TEST_F(TaskCompletionSourceTest, FailuresReachTheAwaiter) {
    TaskCompletionSource<> canceled;
    TaskCompletionSource<> failed;
    Task<void>             first = AwaitVoidSource(canceled, &log);
    Task<void>             second = AwaitVoidSource(failed, &log);

    canceled.SetCanceled();
    failed.SetException(std::make_exception_ptr(InvalidOperationException("failed on purpose")));
    EXPECT_EQ(log, (Log{"canceled", "failed on purpose"}));
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_TRUE(failed.Task().IsFaulted());
    // The two failure states exclude each other: an exception makes the task faulted, not
    // canceled.
    EXPECT_FALSE(failed.Task().IsCanceled());
    // This source is already completed, yet the error is about the null argument, so that check
    // comes before the one for completion.
    EXPECT_THROW(failed.SetException(nullptr), ArgumentNullException);
}

// Pairs the throwing form of a setter with the form that reports success as a bool, so that the
// test can combine them freely.
struct SetterCase {
    const char*                                     name;
    std::function<void(TaskCompletionSource<int>&)> set;
    std::function<bool(TaskCompletionSource<int>&)> trySet;
};

TEST_F(TaskCompletionSourceTest, EverySetterRefusesACompletedSource) {
    const std::vector<SetterCase> setters = {
        {"result", [](auto& s) { s.SetResult(1); }, [](auto& s) { return s.TrySetResult(1); }},
        {"exception", [](auto& s) { s.SetException(std::make_exception_ptr(ArgumentException())); },
         [](auto& s) { return s.TrySetException(std::make_exception_ptr(ArgumentException())); }},
        {"canceled", [](auto& s) { s.SetCanceled(); }, [](auto& s) { return s.TrySetCanceled(); }},
    };
    for (const SetterCase& first : setters) {
        for (const SetterCase& second : setters) {
            // A fresh source for each of the 3 x 3 = 9 pairs, which include a setter following
            // itself.
            TaskCompletionSource<int> source;
            EXPECT_TRUE(first.trySet(source)) << first.name;
            const std::string order = std::string(first.name) + " then " + second.name;
            EXPECT_FALSE(second.trySet(source)) << order;
            EXPECT_THROW(second.set(source), InvalidOperationException) << order;
        }
    }
    TaskCompletionSource<int> source;
    source.SetResult(5);
    EXPECT_EQ(source.Task().Result(), 5);
}

// Each case runs clean under LeakSanitizer only if the waiting frame is freed once nobody can
// complete it and nobody holds it.
TEST_F(TaskCompletionSourceTest, AbandonedSourceLeavesNothingAllocated) {
    { TaskCompletionSource<int> unused; }
    {
        TaskCompletionSource<int> source;
        // Task() gives access to the task stored in the source, so moving from it takes that task
        // out and leaves the source with an empty one.
        Task<int>                 handedOut = std::move(source.Task());
        EXPECT_FALSE(source.Task());
    }  // the task is released first, then the source
    TaskCompletionSource<int> kept;
    Task<int>                 task = std::move(kept.Task());
    // Replaces the only source that could complete the task, while the task still holds the
    // pending frame.
    kept = TaskCompletionSource<int>();
    EXPECT_FALSE(task.IsCompleted());  // still held: pending for good, but still readable
    // Gives up the last hold on a frame that nobody can complete any more, so it has to be freed
    // without ever finishing.
    task.Forget();
}

}  // namespace
}  // namespace Engine

/*
 * Checks the combinators that wait on several tasks at once, under a clock the tests move by hand.
 * WhenAll takes the tasks over and completes when the last one has, with results in input order or
 * the first failure in that order. WhenAny only watches the caller's vector and yields the index
 * of the first task to finish, so the same tasks can be awaited afterwards. Delays are chosen so
 * that finishing order and input order differ, which shows which of the two decides.
 */
#include "platform/engine/async/WhenAll.h"
#include "platform/engine/async/WhenAny.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Scheduler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

Task<int> ValueAfter(int64_t ms, int value) {
    co_await Delay(ms);
    co_return value;
}

Task<int> FailAfter(int64_t ms, std::string message) {
    co_await Delay(ms);
    throw InvalidOperationException(message);
}

Task<void> WaitFor(int64_t ms) {
    co_await Delay(ms);
}

Task<void> FailVoidAfter(int64_t ms, std::string message) {
    co_await Delay(ms);
    throw InvalidOperationException(message);
}

// An exception_ptr can be read only by rethrowing it. The pointer must not be null, so callers
// first assert that the task has faulted.
std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class WhenAllTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Main().Reset(); }
    void TearDown() override { Scheduler::Main().Reset(); }

    void Frame(int64_t nowMs) {
        Scheduler::Main().SetNowMs(nowMs);
        Scheduler::Main().RunDue();
    }
};

TEST_F(WhenAllTest, ResultsComeInInputOrderWhateverOrderTheTasksFinish) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(300, 1));
    tasks.push_back(ValueAfter(100, 2));
    tasks.push_back(Task<int>::FromResult(3));
    tasks.push_back(ValueAfter(200, 4));
    // Tasks can't be copied, so the vector is moved in and WhenAll holds them from here on.
    Task<std::vector<int>> all = WhenAll(std::move(tasks));

    // At 200 the second, third and fourth tasks are done and only the first, due at 300, holds the
    // result back.
    Frame(200);
    EXPECT_FALSE(all.IsCompleted());
    Frame(300);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(WhenAllTest, FirstFailureInInputOrderIsRethrownOnceAllHaveFinished) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(300, 1));
    tasks.push_back(FailAfter(200, "second"));
    // This one fails first in time, at 100, but sits after "second" in the input, so its message
    // must not be the one reported.
    tasks.push_back(FailAfter(100, "third"));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));

    Frame(200);
    // Both failures have happened by now, yet the task due at 300 is still waited for: a failure
    // does not cut the wait short.
    EXPECT_FALSE(all.IsCompleted());
    Frame(300);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(MessageOf(all.Exception()), "second");
}

TEST_F(WhenAllTest, VoidTasksAreWaitedForAndTheirFirstFailureRethrown) {
    std::vector<Task<void>> succeeding;
    succeeding.push_back(WaitFor(100));
    succeeding.push_back(WaitFor(50));
    Task<void> ok = WhenAll(std::move(succeeding));

    std::vector<Task<void>> failing;
    failing.push_back(WaitFor(300));
    failing.push_back(FailVoidAfter(200, "second"));
    failing.push_back(FailVoidAfter(100, "third"));
    Task<void> failed = WhenAll(std::move(failing));

    Frame(100);
    EXPECT_TRUE(ok.IsCompletedSuccessfully());
    Frame(200);
    EXPECT_FALSE(failed.IsCompleted());
    Frame(300);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(MessageOf(failed.Exception()), "second");

    // With nothing to wait for, both forms complete inside the call, the second with an empty
    // vector.
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).Result().empty());
}

TEST_F(WhenAllTest, WhenAnyYieldsTheFirstToFinishAndLeavesEveryTaskAwaitable) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(300, 1));
    tasks.push_back(ValueAfter(100, 2));
    tasks.push_back(ValueAfter(200, 3));
    // The vector is passed without a move, so the tasks stay with the caller, which hands them to
    // WhenAll below.
    Task<size_t> any = WhenAny(tasks);

    Frame(99);
    EXPECT_FALSE(any.IsCompleted());
    // Between the first finish at 100 and the next at 200, so only index 1 can be the answer.
    Frame(150);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);

    // Watching took none of the tasks' awaits, and the losers no longer report to it.
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    Frame(300);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(WhenAllTest, WhenAnyCountsAFailureAsFinishedWithoutRethrowing) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(100, 1));
    tasks.push_back(FailAfter(50, "failed first"));
    Task<size_t> any = WhenAny(tasks);
    Frame(50);
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_TRUE(tasks[1].IsFaulted());
    // Lets the losing task, due at 100, finish while its vector is still in scope.
    Frame(100);
}

TEST_F(WhenAllTest, WhenAnyOfFinishedTasksYieldsTheLowestIndexAtOnce) {
    std::vector<Task<void>> tasks;
    tasks.push_back(WaitFor(100));
    tasks.push_back(Task<void>::CompletedTask());
    tasks.push_back(Task<void>::CompletedTask());
    // Indices 1 and 2 are both done and index 0 still runs, so the lowest finished index is 1.
    Task<size_t> any = WhenAny(tasks);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    Frame(100);
}

TEST_F(WhenAllTest, WhenAnyRefusesNoTasksAnEmptyTaskAndATaskAlreadyWatched) {
    std::vector<Task<void>> none;
    EXPECT_THROW((void)WhenAny(none), ArgumentException);

    std::vector<Task<void>> withEmpty;
    withEmpty.push_back(WaitFor(10));
    // Adds a default-constructed task, which has no coroutine to watch; one such entry makes
    // WhenAny refuse the whole vector.
    withEmpty.emplace_back();
    EXPECT_THROW((void)WhenAny(withEmpty), ArgumentException);

    std::vector<Task<void>> watched;
    watched.push_back(WaitFor(10));
    Task<size_t> first = WhenAny(watched);
    // The first watcher is still waiting, so a second is refused. The refusal leaves the first in
    // place: it still yields index 0 at 10 ms.
    EXPECT_THROW((void)WhenAny(watched), InvalidOperationException);
    Frame(10);
    EXPECT_EQ(first.Result(), 0u);
}

}  // namespace
}  // namespace Engine

/*
 * Runs coroutine tasks against a scheduler whose clock the tests set by hand, so that each outcome
 * arrives at a chosen millisecond. Small coroutines wait on a delay and then give a value, a
 * failure or a cancellation, or hold a probe in their frame. The fixture's Frame moves the clock
 * and runs what is due, after which a test reads the task's state, the log or the count of live
 * probes. The scheduler and that count are shared by the whole process, so the fixture resets both
 * before each test.
 */
#include "platform/engine/async/Task.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Scheduler.h"

#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace Engine {
namespace {

// One Task object stands for one coroutine frame, so a copy would leave two owners for it.
static_assert(!std::is_copy_constructible_v<Task<int>> && !std::is_copy_assignable_v<Task<int>>);
static_assert(std::is_nothrow_move_constructible_v<Task<int>>);
static_assert(std::is_nothrow_move_assignable_v<Task<void>>);

// Counts its live copies. Passed by value, one copy lives in the coroutine frame until the frame
// is freed, so the count tells whether a frame is still allocated.
struct FrameProbe {
    static inline int alive = 0;
    FrameProbe() { ++alive; }
    FrameProbe(const FrameProbe&) { ++alive; }
    FrameProbe& operator=(const FrameProbe&) = default;
    ~FrameProbe() { --alive; }
};

Task<int> ValueAfter(int64_t ms, int value) {
    co_await Delay(ms);
    co_return value;
}

Task<int> AddOne(Task<int> inner) {
    const int value = co_await inner;
    co_return value + 1;
}

// With a delay of 0 the throw happens before the call returns:
// ForgetLogsAFailureThatAlreadyHappened finds the log entry without running a frame. The message
// is taken by value so that the coroutine frame owns it across the wait.
Task<int> FailAfter(int64_t ms, std::string message) {
    co_await Delay(ms);
    throw InvalidOperationException(message);
}

Task<void> CancelAfterDelay(int64_t ms) {
    co_await Delay(ms);
    throw TaskCanceledException();
}

Task<void> WaitHolding(FrameProbe probe, int64_t ms) {
    (void)probe;
    co_await Delay(ms);
}

// The parameter keeps the task alive in this frame, so both awaits reach the same task. The second
// one throws, and the exception leaves the body and becomes this coroutine's own failure.
Task<int> AwaitTwice(Task<int> task) {
    const int first = co_await task;
    const int second = co_await task;
    co_return first + second;
}

// Each level waits a pass before starting the next, so the chain of awaiters is built with a
// shallow stack; only the completion, which cascades through every level at once, could grow it.
Task<int> Chain(int depth) {
    co_await NextFrame();
    if (depth == 0) {
        co_return 0;
    }
    // Adds one per level, so Chain(2) gives 0 + 1 + 1 = 2 and the result equals the depth.
    const int below = co_await Chain(depth - 1);
    co_return below + 1;
}

Task<std::unique_ptr<int>> MakeBox(int value) {
    co_await Delay(10);
    co_return std::make_unique<int>(value);
}

Task<int> Unbox(Task<std::unique_ptr<int>> box) {
    // A unique_ptr can't be copied, so this line compiles only if the await hands the result over
    // by move.
    std::unique_ptr<int> value = co_await box;
    co_return *value;
}

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scheduler::Main().Reset();
        FrameProbe::alive = 0;
    }
    void TearDown() override { Scheduler::Main().Reset(); }

    // The time is absolute, not a step: Frame(99) followed by Frame(100) advances by 1 ms. The
    // clock has to be set first, because RunDue picks its work by the current time.
    void Frame(int64_t nowMs) {
        Scheduler::Main().SetNowMs(nowMs);
        Scheduler::Main().RunDue();
    }
};

TEST_F(TaskTest, AwaitingATaskThatIsAlreadyDoneContinuesAtOnce) {
    // No frame is run here, so AddOne must have reached its end inside the call, giving 41 + 1.
    Task<int> task = AddOne(Task<int>::FromResult(41));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, AwaitingATaskBeforeItIsDoneResumesWhenItCompletes) {
    Task<int> task = AddOne(ValueAfter(100, 41));
    // One millisecond short of the delay; work due at 100 runs when the clock reads exactly 100.
    Frame(99);
    EXPECT_FALSE(task.IsCompleted());
    Frame(100);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
}

class TaskFailureTest : public TaskTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(TaskFailureTest, ExceptionTravelsThroughAChainOfThreeAwaits) {
    Task<int> task = AddOne(AddOne(AddOne(FailAfter(GetParam(), "deep failure"))));
    // The parameter is both the delay and the time of this frame. At 0 the chain has already
    // failed before the frame runs; at 10 this frame makes it fail.
    Frame(GetParam());
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_FALSE(task.IsCanceled());
    try {
        task.Result();
        FAIL() << "Result must rethrow";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "deep failure");
    }
}

// 0 ms fails before anyone awaits; 10 ms fails while the whole chain waits.
INSTANTIATE_TEST_SUITE_P(BothAwaitOrders, TaskFailureTest, ::testing::Values(0, 10));

TEST_F(TaskTest, QueriesReportEachOutcome) {
    Task<int> running = ValueAfter(10, 1);
    EXPECT_FALSE(running.IsCompleted());
    EXPECT_FALSE(running.IsFaulted());
    EXPECT_EQ(running.Exception(), nullptr);
    // Asking a running task for its result throws instead of waiting.
    EXPECT_THROW(running.Result(), InvalidOperationException);

    Task<int> succeeded = Task<int>::FromResult(7);
    EXPECT_TRUE(succeeded.IsCompletedSuccessfully());
    EXPECT_EQ(succeeded.Result(), 7);
    EXPECT_EQ(succeeded.Exception(), nullptr);

    Task<void> faulted = Task<void>::FromException(std::make_exception_ptr(ArgumentException("bad")));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_FALSE(faulted.IsCanceled());
    EXPECT_FALSE(faulted.IsCompletedSuccessfully());
    EXPECT_THROW(faulted.Result(), ArgumentException);
    EXPECT_NE(faulted.Exception(), nullptr);

    // A cancellation also counts as a fault, so code that must tell the two apart has to ask
    // IsCanceled.
    Task<int> canceled = Task<int>::FromException(std::make_exception_ptr(OperationCanceledException()));
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(canceled.IsFaulted());

    // A default-constructed task has no coroutine behind it: it converts to false, and querying
    // its state throws.
    Task<int> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW((void)empty.IsCompleted(), InvalidOperationException);
    EXPECT_THROW((void)Task<int>::FromException(nullptr), ArgumentNullException);

    Frame(10);
}

TEST_F(TaskTest, CancelledTaskCountsAsCanceled) {
    Task<void> task = CancelAfterDelay(5);
    Frame(5);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), TaskCanceledException);
}

TEST_F(TaskTest, ForgetLogsAFailureWhenItHappens) {
    LogCapture log;
    FailAfter(10, "forgotten failure").Forget();
    // Nothing is logged by Forget itself while the task still runs; the entry appears when the
    // failure happens in the frame below.
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
    Frame(10);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: forgotten failure"));
}

TEST_F(TaskTest, ForgetLogsAFailureThatAlreadyHappened) {
    LogCapture log;
    FailAfter(0, "already failed").Forget();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: already failed"));
}

TEST_F(TaskTest, ForgetDropsCancellationSilently) {
    LogCapture log;
    CancelAfterDelay(10).Forget();
    // The two calls cover both orders: this one is canceled before Forget is called, the one above
    // only in Frame(10).
    CancelAfterDelay(0).Forget();
    Frame(10);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TaskTest, DestroyedWhileRunningTheFrameFreesItselfOnCompletion) {
    LogCapture log;
    { Task<void> task = WaitHolding(FrameProbe{}, 10); }
    // The argument counts 1, the frame's copy of it makes 2, and destroying the argument leaves 1:
    // the frame outlives its Task while the delay is pending.
    EXPECT_EQ(FrameProbe::alive, 1);
    Frame(10);
    EXPECT_EQ(FrameProbe::alive, 0);
    EXPECT_TRUE(log.Entries().empty());  // it completed fine: nothing to report
}

// Nobody can observe a dropped task's failure any more, so it is logged as a forgotten one's is;
// a cancellation is dropped in both cases.
TEST_F(TaskTest, ADroppedTaskLogsItsFailureAsAForgottenOneDoes) {
    LogCapture log;
    FailAfter(10, "forgotten").Forget();
    { Task<int> dropped = FailAfter(10, "dropped"); }
    { Task<void> canceled = CancelAfterDelay(10); }
    Task<int> replaced = FailAfter(10, "replaced");
    // Assigning over a running task drops it just as leaving a scope does, so its later failure is
    // still logged.
    replaced = Task<int>::FromResult(1);
    EXPECT_TRUE(log.Entries().empty());
    Frame(20);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: forgotten"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: dropped"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: replaced"));
    // Four tasks were dropped or forgotten with a failure and a cancellation among them; only the
    // three failures add entries.
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST_F(TaskTest, CompletedFrameLivesUntilItsTaskIsDestroyed) {
    // The heap-allocated handle lets the test pick the moment the Task is destroyed, apart from
    // the moment its coroutine completes.
    auto task = std::make_unique<Task<void>>(WaitHolding(FrameProbe{}, 10));
    Frame(10);
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(FrameProbe::alive, 1);
    task.reset();
    EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(TaskTest, MovingATaskKeepsItsOneFrame) {
    Task<void> first = WaitHolding(FrameProbe{}, 10);
    Task<void> second = std::move(first);
    // A moved-from task is empty and may still be tested as a bool.
    EXPECT_FALSE(first);
    Task<void> third;
    third = std::move(second);
    EXPECT_EQ(FrameProbe::alive, 1);
    Frame(10);
    EXPECT_TRUE(third.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ASecondAwaitIsRefused) {
    Task<int> task = AwaitTwice(Task<int>::FromResult(1));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), InvalidOperationException);
}

TEST_F(TaskTest, LongChainCompletesWithoutGrowingTheStack) {
    constexpr int depth = 200000;
    Task<int>     task = Chain(depth);
    int64_t       now = 0;
    // Each level waits for a frame before starting the next, so the loop runs a frame per level.
    // The innermost return then resumes all the waiting levels in turn, which at this depth would
    // overflow the stack if the resumptions nested.
    while (!task.IsCompleted()) {
        Frame(++now);
    }
    EXPECT_EQ(task.Result(), depth);
}

TEST_F(TaskTest, MoveOnlyResultTravelsThroughAwait) {
    Task<int> task = Unbox(MakeBox(5));
    Frame(10);
    EXPECT_EQ(task.Result(), 5);
}

}  // namespace
}  // namespace Engine

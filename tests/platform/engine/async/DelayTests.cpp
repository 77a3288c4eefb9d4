/*
 * Drives delays and next-frame waits by hand: a test sets the clock of the shared
 * Scheduler::Main(), runs the due work and compares what small coroutines wrote to a log. A
 * coroutine runs inside the call that starts it up to its first real wait, and is resumed later by
 * a pass or inside Cancel. The log order therefore shows which step resumed it, and the pending
 * count shows whether a finished or canceled wait left work behind.
 */
#include "platform/engine/async/Delay.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Scheduler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Log = std::vector<std::string>;

// The name is taken by value because it is used after the wait: the copy lives in the coroutine
// frame, while a reference to the caller's temporary would dangle by then.
Task<void> WaitThenRecord(int64_t ms, std::string name, Log* log, CancellationToken token = {}) {
    try {
        co_await Delay(ms, token);
        log->push_back(name);
    } catch (const TaskCanceledException&) {
        // The exception ends here, so a canceled wait still leaves this task completed
        // successfully rather than canceled.
        log->push_back(name + " canceled");
    }
}

Task<void> FramesThenRecord(std::string name, Log* log, CancellationToken token = {}) {
    log->push_back(name + " start");
    try {
        co_await NextFrame(token);
        log->push_back(name + " next");
        co_await Yield(token);
        log->push_back(name + " after");
    } catch (const TaskCanceledException&) {
        log->push_back(name + " canceled");
    }
}

class DelayTest : public ::testing::Test {
protected:
    // The clock refuses to go back, so without a reset a test that ended at 5000 would make the
    // next one fail on setting 1000.
    void SetUp() override { Scheduler::Main().Reset(); }
    void TearDown() override { Scheduler::Main().Reset(); }

    // The clock moves first because RunDue picks the timers due at the current time. Calls within
    // one test must not pass a smaller time than before; repeating one is fine.
    void Frame(int64_t nowMs) {
        Scheduler::Main().SetNowMs(nowMs);
        Scheduler::Main().RunDue();
    }

    // Lives in the fixture, so it outlasts the tasks local to a test body that hold a pointer to
    // it.
    Log log;
};

TEST_F(DelayTest, DelaysCompleteInDueOrderAcrossPasses) {
    Scheduler::Main().SetNowMs(1000);
    Task<void> a = WaitThenRecord(300, "a", &log);
    Task<void> b = WaitThenRecord(100, "b", &log);
    Task<void> c = WaitThenRecord(200, "c", &log);
    Task<void> d = WaitThenRecord(100, "d", &log);

    // The due times are 1300, 1100, 1200 and 1100. A pass at 1099 is one millisecond short for b
    // and d; the one at 1150 runs both, in the order they were started.
    Frame(1099);
    EXPECT_TRUE(log.empty());
    Frame(1150);
    EXPECT_EQ(log, (Log{"b", "d"}));
    Frame(1250);
    EXPECT_EQ(log, (Log{"b", "d", "c"}));
    Frame(5000);
    EXPECT_EQ(log, (Log{"b", "d", "c", "a"}));
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(DelayTest, DelayCountsFromTheClockWhenItStarts) {
    Scheduler::Main().SetNowMs(40);
    Task<void> first = WaitThenRecord(60, "first", &log);
    Frame(80);
    Task<void> second = WaitThenRecord(60, "second", &log);
    // The first delay is due at 40 + 60 = 100, the second at 80 + 60 = 140. Were the second
    // counted from zero, it would be due at 60 and show up in this pass too.
    Frame(100);
    EXPECT_EQ(log, (Log{"first"}));
    Frame(140);
    EXPECT_EQ(log, (Log{"first", "second"}));
}

TEST_F(DelayTest, ZeroOrNegativeDelayCompletesAtOnce) {
    for (const int64_t ms : {0, -5}) {
        Task<void> task = Delay(ms);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << ms;
    }
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(DelayTest, AlreadyCancelledTokenFailsAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    // The zero case matters: without a token it would complete successfully at once, so here
    // cancellation has to be checked before the length of the delay.
    for (const int64_t ms : {0, 100}) {
        Task<void> task = Delay(ms, source.Token());
        ASSERT_TRUE(task.IsCanceled()) << ms;
        EXPECT_THROW(task.Result(), TaskCanceledException);
    }
    Task<void> frame = NextFrame(source.Token());
    EXPECT_TRUE(frame.IsCanceled());
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(DelayTest, CancellingAWaitingDelayResumesTheAwaiterInsideCancel) {
    CancellationTokenSource source;
    Task<void>              task = WaitThenRecord(100, "wait", &log, source.Token());
    // Registered after the delay's own callback, so it runs after the awaiter has unwound.
    auto probe = source.Token().Register([this]() { log.push_back("later callback"); });

    source.Cancel();
    EXPECT_EQ(log, (Log{"wait canceled", "later callback"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
    // This is the time the canceled delay would have been due. Its timer is already gone, so the
    // log stays at two entries.
    Frame(100);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DelayTest, CancellingAfterTheDelayFinishedTouchesNothing) {
    CancellationTokenSource source;
    Task<void>              task = WaitThenRecord(10, "done", &log, source.Token());
    Frame(10);
    ASSERT_TRUE(task.IsCompleted());
    // The delay removed its registration when it finished; a stale one would resume a freed frame.
    task = Task<void>();
    source.Cancel();
    EXPECT_EQ(log, (Log{"done"}));
}

TEST_F(DelayTest, NextFrameResumesInTheNextPassNotTheCurrent) {
    Task<void> outside = FramesThenRecord("outside", &log);
    Task<void> inside;
    Scheduler::Main().Post([&]() { inside = FramesThenRecord("inside", &log); });

    // The outside flow was waiting before this pass and is resumed by it, while the inside flow
    // starts during it and has to wait for the second. The clock stays at 0 throughout, so it is
    // passes that count here, not time.
    Frame(0);
    EXPECT_EQ(log, (Log{"outside start", "outside next", "inside start"}));
    Frame(0);
    EXPECT_EQ(log, (Log{"outside start", "outside next", "inside start", "outside after", "inside next"}));
    Frame(0);
    EXPECT_TRUE(inside.IsCompleted());
    EXPECT_EQ(log.back(), "inside after");
}

TEST_F(DelayTest, CancellingAWaitingNextFrameResumesInsideCancel) {
    CancellationTokenSource source;
    Task<void>              task = FramesThenRecord("frame", &log, source.Token());
    source.Cancel();
    EXPECT_EQ(log, (Log{"frame start", "frame canceled"}));
    // The canceled wait withdraws its scheduled item as well, with no pass needed to clear it.
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

}  // namespace
}  // namespace Engine

/*
 * Uses a one-slot semaphore as a lock for coroutines that hold it across a delay, while the tests
 * move the clock and read the log. Release hands the slot straight to the longest waiter and
 * resumes it within the call, so the free count stays at 0 while others queue. Other tests cover
 * the synchronous Wait, waiters leaving on cancellation, and the limits on counts.
 */
#include "platform/engine/async/SemaphoreSlim.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Scheduler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Log = std::vector<std::string>;

// A flow that holds the lock across an await, as the game's save and sync sections do.
Task<void> Critical(SemaphoreSlim* gate, std::string name, int64_t workMs, Log* log,
                    CancellationToken token = {}) {
    try {
        co_await gate->WaitAsync(token);
    } catch (const OperationCanceledException&) {
        log->push_back(name + " canceled");
        // A canceled waiter got no slot, so it must leave without Release; giving one back would
        // let a second flow in beside the holder.
        co_return;
    }
    log->push_back(name + " in");
    // The token is not passed on here: cancellation can end the wait for the slot, but not the
    // work done while holding it.
    co_await Delay(workMs);
    log->push_back(name + " out");
    gate->Release();
}

class SemaphoreSlimTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Main().Reset(); }
    void TearDown() override { Scheduler::Main().Reset(); }

    void Frame(int64_t nowMs) {
        Scheduler::Main().SetNowMs(nowMs);
        Scheduler::Main().RunDue();
    }

    // One slot, free at the start, and at most one, which makes it a lock.
    SemaphoreSlim gate{1, 1};
    Log           log;
};

TEST_F(SemaphoreSlimTest, HeldLockQueuesWaitersAndHandsItOnFirstInFirstOut) {
    Task<void> a = Critical(&gate, "a", 100, &log);
    Task<void> b = Critical(&gate, "b", 100, &log);
    Task<void> c = Critical(&gate, "c", 100, &log);
    EXPECT_EQ(log, (Log{"a in"}));
    EXPECT_EQ(gate.CurrentCount(), 0);

    // At 100 a leaves, and its Release lets b in during the same pass. The delay of b starts at
    // that clock, so it is due at 200, and that of c at 300 in the same way.
    Frame(100);
    EXPECT_EQ(log, (Log{"a in", "a out", "b in"}));
    Frame(200);
    Frame(300);
    EXPECT_EQ(log, (Log{"a in", "a out", "b in", "b out", "c in", "c out"}));
    EXPECT_EQ(gate.CurrentCount(), 1);
    EXPECT_TRUE(c.IsCompletedSuccessfully());
}

TEST_F(SemaphoreSlimTest, ReleaseResumesTheFirstWaiterInline) {
    // The test itself takes the only slot, so the flow below has to queue.
    ASSERT_TRUE(gate.Wait());
    Task<void> waiter = Critical(&gate, "waiter", 10, &log);
    EXPECT_TRUE(log.empty());
    // Release returns the free count from before the call, which is 0. The count reads 0
    // afterwards as well, because the slot went to the waiter instead of becoming free.
    EXPECT_EQ(gate.Release(), 0);
    EXPECT_EQ(log, (Log{"waiter in"}));
    EXPECT_EQ(gate.CurrentCount(), 0);
    Frame(10);
    EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST_F(SemaphoreSlimTest, WaitOnlyTakesAFreeSlot) {
    EXPECT_TRUE(gate.Wait(0));
    EXPECT_FALSE(gate.Wait(0));
    EXPECT_FALSE(gate.Wait(500));
    // With the slot taken, -1 is refused as an invalid operation, but it succeeds below once the
    // slot is free. Smaller values are refused as arguments.
    EXPECT_THROW(gate.Wait(-1), InvalidOperationException);
    EXPECT_THROW(gate.Wait(-2), ArgumentOutOfRangeException);
    gate.Release();
    EXPECT_TRUE(gate.Wait(-1));
    gate.Release();
}

TEST_F(SemaphoreSlimTest, ReleasingPastTheMaximumThrows) {
    // Caught by hand rather than with EXPECT_THROW because the message and the type name are
    // checked too.
    try {
        gate.Release();
        FAIL() << "a free one-slot semaphore cannot be released";
    } catch (const SemaphoreFullException& error) {
        EXPECT_STREQ(error.what(), "Adding the specified count to the semaphore would cause it to exceed "
                                   "its maximum count.");
        EXPECT_STREQ(error.TypeName(), "SemaphoreFullException");
    }
    EXPECT_EQ(gate.CurrentCount(), 1);
    SemaphoreSlim pool(1, 3);
    // Starting from 1 of 3, releasing two returns the old count 1 and fills the pool to 3, so a
    // further release throws. Zero is refused as an argument, not as an overflow.
    EXPECT_EQ(pool.Release(2), 1);
    EXPECT_THROW(pool.Release(), SemaphoreFullException);
    EXPECT_THROW(pool.Release(0), ArgumentOutOfRangeException);
}

TEST_F(SemaphoreSlimTest, CancelledWaiterLeavesTheQueue) {
    CancellationTokenSource source;
    Task<void>              a = Critical(&gate, "a", 100, &log);
    Task<void>              b = Critical(&gate, "b", 100, &log, source.Token());
    Task<void>              c = Critical(&gate, "c", 100, &log);

    source.Cancel();
    EXPECT_EQ(log, (Log{"a in", "b canceled"}));
    // The release by a passes over b, which has left the queue, and goes to c.
    Frame(100);
    EXPECT_EQ(log, (Log{"a in", "b canceled", "a out", "c in"}));
    Frame(200);
    EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST_F(SemaphoreSlimTest, AlreadyCancelledTokenFailsAtOnceWithoutTakingASlot) {
    CancellationTokenSource source;
    source.Cancel();
    Task<void> wait = gate.WaitAsync(source.Token());
    ASSERT_TRUE(wait.IsCanceled());
    EXPECT_THROW(wait.Result(), OperationCanceledException);
    // The slot was free all along, so the canceled token is what decides, and the count shows that
    // nothing was taken.
    EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST_F(SemaphoreSlimTest, ConstructorRefusesCountsOutOfRange) {
    struct Counts {
        int initial;
        int max;
    };
    for (const Counts counts : {Counts{0, 0}, Counts{-1, 1}, Counts{2, 1}, Counts{0, -1}}) {
        EXPECT_THROW(SemaphoreSlim(counts.initial, counts.max), ArgumentOutOfRangeException)
            << counts.initial << "/" << counts.max;
    }
    // Zero free slots is a valid start: the first waiter then depends on a Release.
    EXPECT_EQ(SemaphoreSlim(0, 1).CurrentCount(), 0);
}

}  // namespace
}  // namespace Engine

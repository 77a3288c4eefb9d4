/*
 * Pins down the order and isolation of scheduled work. Within a pass the due timers run first, by
 * due time and then by insertion, followed by posted items; anything scheduled meanwhile waits for
 * the next pass. Callbacks append to a vector that the tests compare, and the pending count covers
 * timers and posted items alike. The remaining tests cover cancellation by id, release of
 * captures, escaping exceptions, the forward-only clock and Reset.
 */
#include "platform/engine/async/Scheduler.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Main().Reset(); }
    void TearDown() override { Scheduler::Main().Reset(); }

    // One frame as the frame loop runs it: the clock, then the due work.
    void Frame(int64_t nowMs) {
        scheduler.SetNowMs(nowMs);
        scheduler.RunDue();
    }

    // This is the shared instance, not one per test, so pending work and the clock would carry
    // over without the resets above.
    Scheduler&               scheduler = Scheduler::Main();
    std::vector<std::string> order;
};

TEST_F(SchedulerTest, TimersRunInDueOrderWithTiesInInsertionOrder) {
    scheduler.AddTimer(30, [this]() { order.push_back("30"); });
    scheduler.AddTimer(10, [this]() { order.push_back("10a"); });
    scheduler.AddTimer(20, [this]() { order.push_back("20"); });
    scheduler.AddTimer(10, [this]() { order.push_back("10b"); });
    scheduler.AddTimer(40, [this]() { order.push_back("40"); });

    Frame(5);
    EXPECT_TRUE(order.empty());
    // A timer is due when its time equals the clock, so the one for 30 runs in this pass and only
    // the one for 40 stays pending.
    Frame(30);
    EXPECT_EQ(order, (std::vector<std::string>{"10a", "10b", "20", "30"}));
    EXPECT_EQ(scheduler.PendingCount(), 1u);
}

TEST_F(SchedulerTest, TimersRunBeforeWorkPostedEarlier) {
    scheduler.Post([this]() { order.push_back("posted"); });
    scheduler.AddTimer(0, [this]() { order.push_back("timer"); });
    Frame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "posted"}));
}

TEST_F(SchedulerTest, WorkScheduledDuringAPassWaitsForTheNextPass) {
    scheduler.Post([this]() {
        order.push_back("first");
        scheduler.Post([this]() { order.push_back("posted in pass"); });
        scheduler.AddTimer(0, [this]() { order.push_back("timer added in pass"); });
    });
    scheduler.AddTimer(0, [this]() {
        // Due earlier than everything still waiting in this pass, yet it must wait.
        scheduler.AddTimer(-100, [this]() { order.push_back("timer added by timer"); });
    });

    // The timer runs before the posted item and adds one for -100, which is long overdue yet held
    // back. Then the posted item runs and adds two more, so this pass logs "first" alone.
    Frame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // Now the three held items run by the usual rules: the timer for -100, the timer for 0, then
    // the posted one, although that was scheduled before the timer for 0.
    Frame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "timer added by timer", "timer added in pass",
                                               "posted in pass"}));
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(SchedulerTest, CancelledTimerDoesNotRunEvenWhenCancelledByAnEarlierItemOfThePass) {
    // Captured by reference because the first timer is created before the second has an id; the
    // callback reads the value assigned further down.
    uint64_t second = 0;
    scheduler.AddTimer(10, [&]() {
        order.push_back("first");
        // The second timer is already due in the running pass, yet it can still be withdrawn until
        // its own turn comes.
        EXPECT_TRUE(scheduler.CancelTimer(second));
    });
    second = scheduler.AddTimer(10, [this]() { order.push_back("second"); });
    const uint64_t third = scheduler.AddTimer(10, [this]() { order.push_back("third"); });
    EXPECT_TRUE(scheduler.CancelTimer(third));
    // False means there was nothing to cancel: here the timer was already withdrawn, and below the
    // id belongs to no pending timer.
    EXPECT_FALSE(scheduler.CancelTimer(third));
    EXPECT_FALSE(scheduler.CancelTimer(987654));

    Frame(10);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

// Timers that ran or were cancelled hand their places on to later timers: what they captured
// is released when they run or are cancelled, and the later timers keep their own order and ids.
TEST_F(SchedulerTest, ReusedTimerPlacesReleaseTheirCapturesAndKeepOrderAndIds) {
    auto             captured = std::make_shared<int>(0);
    std::vector<int> ran;
    const uint64_t   cancelled = scheduler.AddTimer(10, [captured]() {});
    scheduler.AddTimer(10, [captured, &ran]() { ran.push_back(0); });
    // Three owners: the local pointer and the captures of the two callbacks. Cancelling drops one
    // at once, without waiting for a pass, and running the other timer drops the next.
    EXPECT_EQ(captured.use_count(), 3);
    EXPECT_TRUE(scheduler.CancelTimer(cancelled));
    EXPECT_EQ(captured.use_count(), 2);
    Frame(10);
    EXPECT_EQ(captured.use_count(), 1);

    // Timer times are points on the clock, not distances from now: added at 10, this one runs in
    // the pass at 30, not at 40.
    const uint64_t later = scheduler.AddTimer(30, [&ran]() { ran.push_back(2); });
    const uint64_t sooner = scheduler.AddTimer(20, [&ran]() { ran.push_back(1); });
    // Ids grow in the order of the AddTimer calls, whatever the due times are.
    EXPECT_GT(sooner, later);
    EXPECT_FALSE(scheduler.CancelTimer(cancelled));  // an id is never given again
    Frame(30);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(SchedulerTest, ExceptionEscapingAnItemIsLoggedAndThePassGoesOn) {
    // Must exist before the pass, since the exceptions are logged while it runs.
    LogCapture log;
    scheduler.AddTimer(0, []() { throw InvalidOperationException("timer broke"); });
    scheduler.AddTimer(0, [this]() { order.push_back("timer"); });
    scheduler.Post([]() { throw std::runtime_error("posted broke"); });
    scheduler.Post([this]() { order.push_back("posted"); });

    // In each group the throwing item comes first, so the entries from the items behind it prove
    // that an exception ends only its own item. It does not leave RunDue either, or this call
    // would fail the test.
    Frame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "posted"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: timer broke"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "posted broke"));
}

TEST_F(SchedulerTest, ClockNeverGoesBackwards) {
    scheduler.SetNowMs(100);
    EXPECT_THROW(scheduler.SetNowMs(99), ArgumentOutOfRangeException);
    // The refused call leaves the clock as it was, and setting the same time again is allowed.
    EXPECT_EQ(scheduler.NowMs(), 100);
    scheduler.SetNowMs(100);
}

TEST_F(SchedulerTest, ResetDropsPendingWorkAndTheClock) {
    scheduler.SetNowMs(50);
    const uint64_t timer = scheduler.AddTimer(60, [this]() { order.push_back("timer"); });
    scheduler.Post([this]() { order.push_back("posted"); });
    EXPECT_EQ(scheduler.PendingCount(), 2u);

    scheduler.Reset();
    EXPECT_EQ(scheduler.NowMs(), 0);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
    // Ids are never reused, so a stale id cannot cancel a timer added after the reset.
    const uint64_t next = scheduler.AddTimer(0, [this]() { order.push_back("after reset"); });
    EXPECT_NE(next, timer);
    EXPECT_FALSE(scheduler.CancelTimer(timer));
    // A pass at 100 is past the dropped timer's time of 60, so it would have run here had Reset
    // kept it.
    Frame(100);
    EXPECT_EQ(order, (std::vector<std::string>{"after reset"}));
}

TEST_F(SchedulerTest, RunDueInsideAPassIsRefusedAndLogged) {
    LogCapture log;
    // The inner call throws inside a posted item, so the running pass catches and logs it like any
    // other escaping exception, and the outer call returns normally.
    scheduler.Post([this]() { scheduler.RunDue(); });
    Frame(0);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException"));
}

}  // namespace
}  // namespace Engine

/*
 * Drives a task queue and the asynchronous lock beside it on the engine's stepped clock, so waits
 * pass only when a test steps frames. Recording tasks write start and end lines into a log owned
 * by the fixture, and the order and absence of those lines show what ran, what waited and what was
 * refused. The calls return task handles, whose final state (success, fault or cancellation) is
 * checked apart from the log. The lock tests use no queue: they hold, hand over and cancel guards
 * directly, and several handovers are checked without stepping a frame.
 */
#include "foundation/events_and_popups/tasks/AsyncLock.h"
#include "foundation/events_and_popups/tasks/ITask.h"
#include "foundation/events_and_popups/tasks/TaskSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace TaskSystemTests {
namespace {

using Engine::CancellationTokenSource;
using QuorVella::AsyncLock;
using QuorVella::ITask;
using QuorVella::TaskSystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a task does once its wait is over. A task cancelled during the wait reaches none of these.
enum class Outcome { Complete, Fail, CancelItself };

// A task that logs "start <name>", waits its time on the source it was handed, logs "end <name>"
// and then completes, fails or cancels itself.
class RecordingTask final : public ITask {
public:
    RecordingTask(std::vector<std::string>* log, std::string name, int64_t ms, Outcome outcome)
        : _log(log), _name(std::move(name)), _ms(ms), _outcome(outcome) {}

    // This is a plain function that starts a static coroutine. Run takes its arguments by value,
    // so they live in the coroutine's own frame and the flow does not need this object once it has
    // started. The log is passed as a pointer and must outlive the flow.
    Engine::Task<void> Execute(std::shared_ptr<CancellationTokenSource> cancellationToken) override {
        received = cancellationToken;
        return Run(_log, _name, _ms, _outcome, std::move(cancellationToken));
    }

    // Null until Execute is called. It keeps the handed source alive, so tests can compare sources
    // by pointer or cancel through it after the task has ended.
    std::shared_ptr<CancellationTokenSource> received;

private:
    static Engine::Task<void> Run(std::vector<std::string>* log, std::string name, int64_t ms,
                                  Outcome outcome, std::shared_ptr<CancellationTokenSource> source) {
        log->push_back("start " + name);
        // A cancelled source makes this wait throw, which skips the "end" line. A log holding only
        // "start A" therefore means A was stopped in the middle.
        co_await Engine::Delay(ms, source->Token());
        log->push_back("end " + name);
        if (outcome == Outcome::Fail) {
            throw Engine::InvalidOperationException("boom in " + name);
        }
        // Throws the cancellation without touching the source, so the task ends as cancelled while
        // the system it runs in does not.
        if (outcome == Outcome::CancelItself) {
            throw Engine::OperationCanceledException();
        }
    }

    std::vector<std::string>* _log;
    std::string               _name;
    int64_t                   _ms;
    Outcome                   _outcome;
};

// Tests create their system as a local in the test body, so it is destroyed before the fixture's
// log that its tasks write into.
class TaskSystemTest : public TestSupport::EngineFixture {
protected:
    std::shared_ptr<RecordingTask> Make(const std::string& name, int64_t ms,
                                        Outcome outcome = Outcome::Complete) {
        return std::make_shared<RecordingTask>(&log, name, ms, outcome);
    }
    // Steps frames of 10 ms until the engine's clock has advanced by `ms`.
    static void StepMs(int ms) {
        // The loop compares the clock instead of counting frames, so at least `ms` have passed on
        // return. It can overshoot by part of a frame, which is why the tests leave slack between
        // their waits and their steps.
        const int64_t target = Engine::Scheduler::Main().NowMs() + ms;
        while (Engine::Scheduler::Main().NowMs() < target) {
            Engine::Runtime::Step(0.01f);
        }
    }

    // Shared by the tasks made through Make, so its lines show how different tasks interleave.
    std::vector<std::string> log;
};

TEST_F(TaskSystemTest, CallsRunTheirTasksOneAfterAnotherInCallOrder) {
    TaskSystem         system;
    Engine::Task<void> first = system.AddTaskAsync(Make("A", 100));
    Engine::Task<void> second = system.AddTaskAsync(Make("B", 30));
    Engine::Task<void> third = system.AddTaskAsync(Make("C", 10));
    // No frame has been stepped yet: the first call starts its task inside AddTaskAsync, while B
    // and C have to wait.
    EXPECT_THAT(log, ElementsAre("start A"));
    // The bound accepts 0 or 1, so it does not fix whether the running task still counts. It does
    // rule out B and C being counted while they wait.
    EXPECT_LE(system.TaskCount(), 1u);

    // A takes 100 ms, which leaves about 20 ms for B. B needs 30 ms, so it has started but not
    // ended.
    StepMs(120);
    // B started only once A had ended, and the first call is done while the second is not.
    EXPECT_THAT(log, ElementsAre("start A", "end A", "start B"));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());

    // Covers the rest of B's wait, about 10 ms, and then the 10 ms of C.
    StepMs(100);
    EXPECT_THAT(log, ElementsAre("start A", "end A", "start B", "end B", "start C", "end C"));
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_EQ(system.TaskCount(), 0u);
}

TEST_F(TaskSystemTest, AFailingTaskIsLoggedOnceAndFailsOnlyItsOwnCall) {
    Engine::LogCapture capture;
    TaskSystem         system;
    Engine::Task<void> first = system.AddTaskAsync(Make("A", 20, Outcome::Fail));
    Engine::Task<void> second = system.AddTaskAsync(Make("B", 20));
    StepMs(100);

    ASSERT_TRUE(first.IsFaulted());
    try {
        // Result() rethrows the exception stored in the faulted task, so the type and text that
        // reach the caller can be checked.
        first.Result();
        FAIL() << "the failing task's call succeeded";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "boom in A");
    }
    size_t lines = 0;
    for (const Engine::LogEntry& entry : capture.Entries()) {
        // rfind with position 0 matches only at the start of the message, so this is a prefix
        // test. Counting the matches shows the failure was logged once, not again on its way to
        // the caller.
        if (entry.message.rfind("Error: while executing 'NPC' task:", 0) == 0) {
            ++lines;
            EXPECT_EQ(entry.level, Engine::LogLevel::Error);
            EXPECT_NE(entry.message.find("boom in A"), std::string::npos) << entry.message;
        }
    }
    EXPECT_EQ(lines, 1u);
    // The lock was released on the way out of the failure: the next call ran normally.
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_THAT(log, ElementsAre("start A", "end A", "start B", "end B"));
}

TEST_F(TaskSystemTest, ATaskThatCancelsItselfEndsItsCallQuietly) {
    Engine::LogCapture capture;
    TaskSystem         system;
    Engine::Task<void> call = system.AddTaskAsync(Make("A", 10, Outcome::CancelItself));
    StepMs(30);
    // The task's own cancellation is absorbed: its call counts as a success, in contrast to a call
    // refused because the system is cancelled.
    EXPECT_TRUE(call.IsCompletedSuccessfully());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0u);
    EXPECT_FALSE(system.IsCancelled());
}

TEST_F(TaskSystemTest, EveryTaskIsHandedTheSystemsOwnSource) {
    TaskSystem                           system;
    const std::shared_ptr<RecordingTask> a = Make("A", 10);
    const std::shared_ptr<RecordingTask> b = Make("B", 10);
    Engine::Task<void>                   first = system.AddTaskAsync(a);
    Engine::Task<void>                   second = system.AddTaskAsync(b);
    StepMs(40);
    // Fatal on purpose, because the source is dereferenced below.
    ASSERT_NE(a->received, nullptr);
    EXPECT_EQ(a->received, b->received);
    // A task may cancel the whole system through it.
    a->received->Cancel();
    // The refusal is visible at once, with no frame stepped after the call.
    Engine::Task<void> later = system.AddTaskAsync(Make("C", 10));
    EXPECT_TRUE(later.IsCanceled());
}

TEST_F(TaskSystemTest, CancelTasksStopsTheRunningTaskAndRefusesWaitingAndLaterCalls) {
    TaskSystem                           system;
    const std::shared_ptr<RecordingTask> running = Make("A", 1000);
    Engine::Task<void>                   first = system.AddTaskAsync(running);
    Engine::Task<void>                   waiting = system.AddTaskAsync(Make("B", 10));
    // A is 50 ms into its 1000 ms wait, so the cancellation meets one running task and one call
    // still waiting behind it.
    StepMs(50);

    // The checks that follow run before the next frame, so the cancellation must reach both calls
    // inside CancelTasks itself.
    system.CancelTasks();
    EXPECT_TRUE(system.IsCancelled());
    EXPECT_TRUE(running->received->IsCancellationRequested());
    // The running task's cancellation ends its call quietly; the waiting call fails unqueued.
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(waiting.IsCanceled());
    Engine::Task<void> later = system.AddTaskAsync(Make("C", 10));
    EXPECT_TRUE(later.IsCanceled());
    EXPECT_EQ(system.TaskCount(), 0u);
    // Gives B and C time to run if either had been queued after all. The log still holds only A's
    // start.
    StepMs(50);
    EXPECT_THAT(log, ElementsAre("start A"));

    system.ReNewTaskSystem();
    EXPECT_FALSE(system.IsCancelled());
    const std::shared_ptr<RecordingTask> fresh = Make("D", 10);
    Engine::Task<void>                   renewed = system.AddTaskAsync(fresh);
    StepMs(30);
    EXPECT_TRUE(renewed.IsCompletedSuccessfully());
    EXPECT_FALSE(fresh->received->IsCancellationRequested());
    // The renewed system hands out a new source. The old one stays with A, so cancelling it again
    // would not reach D.
    EXPECT_NE(fresh->received, running->received);
    EXPECT_THAT(log, ElementsAre("start A", "start D", "end D"));
}

TEST_F(TaskSystemTest, ANullTaskIsRefusedWithoutTouchingTheQueue) {
    TaskSystem         system;
    // The refusal comes back as a faulted task, not as an exception out of AddTaskAsync, so
    // callers see it when they take the result.
    Engine::Task<void> call = system.AddTaskAsync(nullptr);
    ASSERT_TRUE(call.IsFaulted());
    EXPECT_THROW(call.Result(), Engine::ArgumentNullException);
    // Would stay waiting if the refused call had kept the lock.
    Engine::Task<void> next = system.AddTaskAsync(Make("A", 10));
    StepMs(20);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(TaskSystemTest, DestroyingTheSystemUnwindsItsCallsFirst) {
    auto               system = std::make_unique<TaskSystem>();
    Engine::Task<void> first = system->AddTaskAsync(Make("A", 1000));
    Engine::Task<void> waiting = system->AddTaskAsync(Make("B", 10));
    // Both handles outlive the system and are already finished when reset() returns. The running
    // call ends quietly and the waiting one as cancelled, the same split as with CancelTasks.
    system.reset();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(waiting.IsCanceled());
    // Steps past B's 10 ms wait, so a flow left behind by the destroyed system would show up in
    // the log.
    StepMs(50);
    EXPECT_THAT(log, ElementsAre("start A"));
}

// ---- AsyncLock ----

class AsyncLockTest : public TestSupport::EngineFixture {};

TEST_F(AsyncLockTest, AdmitsOneHolderAtATimeFirstComeFirstServed) {
    AsyncLock                             lock;
    // The guard is stored inside the returned task, so the lock stays held until that guard is
    // disposed through Result().
    Engine::Task<AsyncLock::ReleaseGuard> first = lock.LockAsync();
    Engine::Task<AsyncLock::ReleaseGuard> second = lock.LockAsync();
    Engine::Task<AsyncLock::ReleaseGuard> third = lock.LockAsync();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());

    // Disposing hands the lock straight to the oldest waiter: the second task is complete without
    // a frame being stepped.
    first.Result().Dispose();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(third.IsCompleted());
    second.Result().Dispose();
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    third.Result().Dispose();
    EXPECT_FALSE(lock.IsHeld());
}

TEST_F(AsyncLockTest, DisposingAGuardTwiceReleasesTheLockOnce) {
    AsyncLock                             lock;
    Engine::Task<AsyncLock::ReleaseGuard> first = lock.LockAsync();
    // Result() gives a reference to the guard kept in the task, and the move makes this local the
    // one that is disposed twice.
    AsyncLock::ReleaseGuard               guard = std::move(first.Result());
    guard.Dispose();
    // Releasing a free lock throws SemaphoreFullException, so the second Dispose must not reach
    // the lock at all.
    EXPECT_NO_THROW(guard.Dispose());
    EXPECT_TRUE(guard.IsDisposed());

    // The lock counts one free slot, not two: a second holder keeps a third waiting.
    Engine::Task<AsyncLock::ReleaseGuard> second = lock.LockAsync();
    Engine::Task<AsyncLock::ReleaseGuard> third = lock.LockAsync();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(third.IsCompleted());
}

TEST_F(AsyncLockTest, AGuardReleasesWhenItsFlowFails) {
    AsyncLock lock;
    auto      holdThenFail = [](AsyncLock* target) -> Engine::Task<void> {
        // The guard is a local of the coroutine, so the exception below destroys it during
        // unwinding, and that releases the lock.
        AsyncLock::ReleaseGuard guard = co_await target->LockAsync();
        // Keeps the lock held across frames, so the next LockAsync has to wait instead of being
        // admitted at once.
        co_await Engine::Delay(20);
        throw Engine::InvalidOperationException("the flow failed while holding the lock");
    };
    Engine::Task<void>                    failing = holdThenFail(&lock);
    Engine::Task<AsyncLock::ReleaseGuard> next = lock.LockAsync();
    EXPECT_FALSE(next.IsCompleted());
    TestSupport::EngineFixture::StepFrames(3);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(AsyncLockTest, ACancelledWaitFailsAndLeavesTheLockAsItWas) {
    AsyncLock                             lock;
    CancellationTokenSource               source;
    Engine::Task<AsyncLock::ReleaseGuard> holder = lock.LockAsync();
    Engine::Task<AsyncLock::ReleaseGuard> waiter = lock.LockAsync(source.Token());
    source.Cancel();
    EXPECT_TRUE(waiter.IsCanceled());
    EXPECT_TRUE(lock.IsHeld());
    // An already-cancelled token fails at once.
    EXPECT_TRUE(lock.LockAsync(source.Token()).IsCanceled());

    // One release leaves the lock free. Had the cancelled wait kept its place, the lock would have
    // passed to it and IsHeld would still be true.
    holder.Result().Dispose();
    EXPECT_FALSE(lock.IsHeld());
    Engine::Task<AsyncLock::ReleaseGuard> after = lock.LockAsync();
    EXPECT_TRUE(after.IsCompletedSuccessfully());
}

TEST_F(AsyncLockTest, MisuseIsReported) {
    AsyncLock lock;
    EXPECT_THROW(lock.Release(), Engine::SemaphoreFullException);  // nobody holds it
    try {
        AsyncLock::ReleaseGuard guard(nullptr);
        FAIL() << "a guard without a lock was made";
    } catch (const Engine::ArgumentNullException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("lockInstance"));
    }

    // Disposal changes the rules: Release, which threw above, now does nothing, so a guard that
    // outlives the lock can still let go. New requests fail through their returned task.
    lock.Dispose();
    EXPECT_TRUE(lock.IsDisposed());
    EXPECT_NO_THROW(lock.Dispose());
    EXPECT_NO_THROW(lock.Release());
    Engine::Task<AsyncLock::ReleaseGuard> late = lock.LockAsync();
    ASSERT_TRUE(late.IsFaulted());
    EXPECT_THROW(late.Result(), Engine::ObjectDisposedException);
}

}  // namespace
}  // namespace TaskSystemTests

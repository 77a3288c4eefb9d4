/*
 * Pins down how a signal keeps and calls its slots, and how a scoped connection ties a
 * subscription to its own lifetime. Subscribing hands out a token that later removes that one
 * slot. A dispatch works on the set of slots present when it began, so additions and removals made
 * by a running slot take effect from the next dispatch on; an expired owner is the exception, as
 * its slot is skipped at once. The tests have slots write to a log and compare the order of
 * entries after each Invoke.
 */
#include "platform/engine/Signal.h"

#include "platform/engine/Errors.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records which slots ran, in order.
struct CallLog {
    std::vector<std::string> calls;
    // The returned function holds a pointer to this log, so the log must stay in place for as long
    // as the slot can be called. The name is copied into it.
    std::function<void()>    Slot(std::string name) {
           return [this, name] { calls.push_back(name); };
    }
};

TEST(SignalTest, CallsSlotsInSubscriptionOrderWithTheArguments) {
    Signal<int, const std::string&> signal;
    std::vector<std::string>        calls;
    signal.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    signal.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    signal.Subscribe([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });

    signal.Invoke(7, "x");

    EXPECT_THAT(calls, ElementsAre("a7x", "b7x", "c7x"));
    EXPECT_EQ(signal.Count(), 3);
}

TEST(SignalTest, UnsubscribeRemovesOnlyThatSlotAndReportsWhetherItWasThere) {
    Signal<> signal;
    CallLog  log;
    signal.Subscribe(log.Slot("a"));
    const SignalToken b = signal.Subscribe(log.Slot("b"));
    signal.Subscribe(log.Slot("c"));

    EXPECT_TRUE(signal.Unsubscribe(b));
    // Removing a slot twice, passing a default token or passing an unknown one reports false and
    // leaves the other slots alone.
    EXPECT_FALSE(signal.Unsubscribe(b));
    EXPECT_FALSE(signal.Unsubscribe(SignalToken{}));
    EXPECT_FALSE(signal.Unsubscribe(SignalToken{999}));
    signal.Invoke();

    EXPECT_THAT(log.calls, ElementsAre("a", "c"));
    EXPECT_EQ(signal.Count(), 2);
}

TEST(SignalTest, TokensAreNotReusedAfterClear) {
    Signal<>          signal;
    CallLog           log;
    const SignalToken old = signal.Subscribe(log.Slot("old"));
    signal.Clear();
    signal.Subscribe(log.Slot("new"));

    // If numbering restarted after Clear, the old token could match the new slot and remove it by
    // mistake.
    EXPECT_FALSE(signal.Unsubscribe(old));
    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("new"));
}

TEST(SignalTest, InvokingWithoutSlotsDoesNothing) {
    Signal<int> signal;
    signal.Invoke(1);
    EXPECT_EQ(signal.Count(), 0);
}

TEST(SignalTest, AnEmptySlotIsRejected) {
    Signal<> signal;
    // The empty function is refused at subscription, where the mistake is made, and not when a
    // later Invoke tries to call it.
    EXPECT_THROW(signal.Subscribe(std::function<void()>()), ArgumentNullException);
    EXPECT_EQ(signal.Count(), 0);
}

// The set of slots is fixed when a dispatch begins.
TEST(SignalTest, SlotAddedDuringDispatchIsCalledOnlyByTheNextDispatch) {
    Signal<> signal;
    CallLog  log;
    signal.Subscribe([&] {
        log.calls.push_back("a");
        signal.Subscribe(log.Slot("added"));
    });
    signal.Subscribe(log.Slot("b"));

    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("a", "b"));

    // The first dispatch's addition runs now; the one this dispatch adds waits for the next.
    log.calls.clear();
    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("a", "b", "added"));
    // Two slots to begin with, plus one added by each of the two dispatches.
    EXPECT_EQ(signal.Count(), 4);
}

TEST(SignalTest, SlotRemovedDuringDispatchIsStillCalledByThatDispatch) {
    Signal<>    signal;
    CallLog     log;
    // Both tokens are declared ahead of the lambda because it captures them by reference; they are
    // filled in before the first Invoke reads them.
    SignalToken b;
    SignalToken self;
    self = signal.Subscribe([&] {
        log.calls.push_back("a");
        // The slot removes itself while it is running, and the next line still uses its captures,
        // so the signal must keep the function alive until the call returns.
        EXPECT_TRUE(signal.Unsubscribe(self));
        EXPECT_TRUE(signal.Unsubscribe(b));
    });
    b = signal.Subscribe(log.Slot("b"));
    signal.Subscribe(log.Slot("c"));

    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("a", "b", "c"));
    EXPECT_EQ(signal.Count(), 1);

    log.calls.clear();
    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("c"));
}

TEST(SignalTest, ClearDuringDispatchLetsThatDispatchFinish) {
    Signal<> signal;
    CallLog  log;
    signal.Subscribe([&] {
        log.calls.push_back("a");
        // Clearing empties the signal for later dispatches, but the one in progress still calls b.
        signal.Clear();
    });
    signal.Subscribe(log.Slot("b"));

    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("a", "b"));
    EXPECT_EQ(signal.Count(), 0);

    log.calls.clear();
    signal.Invoke();
    EXPECT_THAT(log.calls, IsEmpty());
}

// Each dispatch applies the rule on its own: the inner one begins after the removal and the addition,
// the outer one began before them.
TEST(SignalTest, NestedDispatchFixesItsOwnSetWhenItBegins) {
    Signal<int> signal;
    CallLog     log;
    SignalToken b;
    signal.Subscribe([&](int depth) {
        log.calls.push_back("a" + std::to_string(depth));
        // Only the outer call goes in here; without the check the slot would invoke the signal
        // without end.
        if (depth == 0) {
            signal.Unsubscribe(b);
            signal.Subscribe([&](int d) { log.calls.push_back("late" + std::to_string(d)); });
            signal.Invoke(1);
        }
    });
    b = signal.Subscribe([&](int depth) { log.calls.push_back("b" + std::to_string(depth)); });

    signal.Invoke(0);

    // The outer set is a and b, the inner one a and late. So a0 runs, then the whole inner
    // dispatch with a1 and late1, and then b0, although b was removed by then.
    EXPECT_THAT(log.calls, ElementsAre("a0", "a1", "late1", "b0"));
    EXPECT_EQ(signal.Count(), 2);
}

TEST(SignalTest, ManySlotsSubscribedFromARunningSlotDoNotDisturbIt) {
    Signal<> signal;
    int      added = 0;
    int      calls = 0;
    signal.Subscribe([&] {
        // Enough subscriptions to regrow the list several times while this slot runs.
        for (int i = 0; i < 200; ++i) {
            // Growing the list moves its elements, so a dispatch that ran the slot straight out of
            // that list would be left with a dangling function.
            signal.Subscribe([&] { ++added; });
        }
        ++calls;
    });

    signal.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(signal.Count(), 201);

    signal.Invoke();
    // The second dispatch runs the 200 slots added by the first; the 200 it adds itself have to
    // wait.
    EXPECT_EQ(added, 200);
}

TEST(SignalTest, SlotOfAnExpiredOwnerIsSkippedAndDropped) {
    Signal<> signal;
    CallLog  log;
    auto     owner = std::make_shared<int>(1);
    // The signal does not keep the owner alive: resetting the pointer below is enough to expire
    // it.
    signal.Subscribe(log.Slot("owned"), owner);
    signal.Subscribe(log.Slot("free"));

    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("owned", "free"));

    owner.reset();
    // An expired slot stops counting straight away, before any dispatch has had the chance to drop
    // it.
    EXPECT_EQ(signal.Count(), 1);
    log.calls.clear();
    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("free"));
}

TEST(SignalTest, OwnerExpiringDuringDispatchIsSkippedEvenByThatDispatch) {
    Signal<> signal;
    CallLog  log;
    auto     owner = std::make_shared<int>(1);
    signal.Subscribe([&] {
        log.calls.push_back("a");
        // Whether an owner is alive is checked just before its slot is called, not when the
        // dispatch begins. A slot may therefore rely on its owner even if an earlier slot released
        // it.
        owner.reset();
    });
    const SignalToken owned = signal.Subscribe(log.Slot("owned"), owner);

    signal.Invoke();

    EXPECT_THAT(log.calls, ElementsAre("a"));
    // A slot whose owner has gone counts as already removed, so its token finds nothing.
    EXPECT_FALSE(signal.Unsubscribe(owned));
    EXPECT_EQ(signal.Count(), 1);
}

TEST(SignalTest, ExceptionFromASlotReachesTheCallerAndLeavesTheSignalUsable) {
    Signal<>    signal;
    CallLog     log;
    SignalToken b;
    bool        fail = true;
    signal.Subscribe([&] {
        log.calls.push_back("a");
        if (fail) {
            signal.Unsubscribe(b);
            throw std::runtime_error("slot failed");
        }
    });
    b = signal.Subscribe(log.Slot("b"));
    signal.Subscribe(log.Slot("c"));

    // The exception ends this dispatch, so b and c are not called, but the removal made before the
    // throw stands and leaves two slots.
    EXPECT_THROW(signal.Invoke(), std::runtime_error);
    EXPECT_THAT(log.calls, ElementsAre("a"));
    EXPECT_EQ(signal.Count(), 2);

    fail = false;
    log.calls.clear();
    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("a", "c"));
}

// What a slot captured is destroyed with it, and that destructor may call back into the signal.
TEST(SignalTest, DestroyingASlotMayUnsubscribeAnother) {
    struct UnsubscribeOnDestroy {
        Signal<>*   signal;
        SignalToken token;
        ~UnsubscribeOnDestroy() { signal->Unsubscribe(token); }
    };
    Signal<>          signal;
    CallLog           log;
    const SignalToken b = signal.Subscribe(log.Slot("b"));
    auto              guard = std::make_shared<UnsubscribeOnDestroy>(UnsubscribeOnDestroy{&signal, b});
    const SignalToken a = signal.Subscribe([guard, &log] { log.calls.push_back("a"); });
    guard.reset();
    signal.Subscribe(log.Slot("c"));

    EXPECT_TRUE(signal.Unsubscribe(a));
    signal.Invoke();

    EXPECT_THAT(log.calls, ElementsAre("c"));
    EXPECT_EQ(signal.Count(), 1);
}

TEST(SignalTest, SignalDestroyedByItsOwnSlotFinishesThatDispatch) {
    auto    signal = std::make_unique<Signal<>>();
    CallLog log;
    signal->Subscribe([&] {
        log.calls.push_back("a");
        // This destroys the signal while its Invoke is still on the stack. The dispatch must hold
        // on to its slots by itself and not touch the signal again, since b is still to be called.
        signal.reset();
    });
    signal->Subscribe(log.Slot("b"));

    signal->Invoke();

    EXPECT_EQ(signal, nullptr);
    EXPECT_THAT(log.calls, ElementsAre("a", "b"));
}

TEST(SignalTest, MovedSignalKeepsItsSlots) {
    Signal<> original;
    CallLog  log;
    original.Subscribe(log.Slot("a"));
    Signal<> moved(std::move(original));

    moved.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("a"));
}

TEST(ScopedSignalConnectionTest, DisconnectsWhenDestroyed) {
    Signal<> signal;
    CallLog  log;
    {
        ScopedSignalConnection connection = signal.SubscribeScoped(log.Slot("scoped"));
        EXPECT_TRUE(connection.IsConnected());
        signal.Invoke();
    }
    signal.Invoke();

    EXPECT_THAT(log.calls, ElementsAre("scoped"));
    // Leaving the block removed the slot, so the second Invoke added nothing to the log.
    EXPECT_EQ(signal.Count(), 0);
}

TEST(ScopedSignalConnectionTest, MoveTransfersTheSubscription) {
    Signal<>                              signal;
    CallLog                               log;
    std::optional<ScopedSignalConnection> target;
    {
        ScopedSignalConnection source = signal.SubscribeScoped(log.Slot("a"));
        target.emplace(std::move(source));
        // Reading the moved-from connection is deliberate: a move has to leave it disconnected, or
        // its destructor at the end of the block would remove the slot that target now holds.
        EXPECT_FALSE(source.IsConnected());
    }
    EXPECT_EQ(signal.Count(), 1);

    // Assigning over a connection disconnects what it held.
    *target = signal.SubscribeScoped(log.Slot("b"));
    signal.Invoke();
    EXPECT_THAT(log.calls, ElementsAre("b"));

    target.reset();
    EXPECT_EQ(signal.Count(), 0);
}

TEST(ScopedSignalConnectionTest, ReleaseKeepsTheSubscription) {
    Signal<>    signal;
    CallLog     log;
    SignalToken token;
    {
        ScopedSignalConnection connection = signal.SubscribeScoped(log.Slot("a"));
        // Release hands the token back and gives up ownership, so the end of the block no longer
        // removes the slot and the caller has to do it.
        token = connection.Release();
    }
    signal.Invoke();

    EXPECT_THAT(log.calls, ElementsAre("a"));
    EXPECT_TRUE(signal.Unsubscribe(token));
}

TEST(ScopedSignalConnectionTest, OutlivingTheSignalIsHarmless) {
    // Declared outside the block so that it outlives the signal. It must then find out that the
    // signal is gone without reaching into the destroyed object.
    ScopedSignalConnection connection;
    {
        Signal<> signal;
        connection = signal.SubscribeScoped([] {});
    }
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_FALSE(connection.Disconnect());
}

TEST(ScopedSignalConnectionTest, DisconnectingDuringDispatchFollowsTheRule) {
    Signal<>               signal;
    CallLog                log;
    ScopedSignalConnection later;
    signal.Subscribe([&] {
        log.calls.push_back("a");
        // The second dispatch calls this again on a connection that is already closed, which has
        // to be harmless.
        later.Disconnect();
    });
    later = signal.SubscribeScoped(log.Slot("later"));

    signal.Invoke();
    signal.Invoke();

    // The first dispatch still reaches the slot it disconnected, as with a plain Unsubscribe; the
    // second runs only a.
    EXPECT_THAT(log.calls, ElementsAre("a", "later", "a"));
}

}  // namespace
}  // namespace Engine

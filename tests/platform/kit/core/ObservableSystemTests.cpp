/*
 * Exercises the observer base through a small system that holds one number and notifies when it is
 * published. Subscribing calls the new subscriber at once with the current state, so several tests
 * clear their record before publishing. Subscribers receive the system itself and read the value
 * from it. The returned handle is needed only to end a subscription early or to ask whether it is
 * still active.
 */
#include "platform/kit/core/ObservableSystem.h"

#include "platform/engine/Errors.h"
#include "platform/kit/core/MemoryLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// An observable system with one piece of state, published on request.
class CounterSystem : public MetaKit::ObservableSystem<CounterSystem> {
public:
    explicit CounterSystem(std::shared_ptr<MetaKit::ILogger> logger) : ObservableSystem(std::move(logger)) {}

    std::string Name() const { return "CounterSystem"; }
    int         Value() const { return _value; }

    // The value is stored before the notification because observers read it back from the system;
    // the other order would show them the previous one.
    void Publish(int value) {
        _value = value;
        NotifyObservers();
    }
    void Complete() { NotifyCompleted(); }
    void Fail(std::exception_ptr error) { NotifyError(std::move(error)); }

private:
    int _value = 0;
};

class RecordingObserver : public MetaKit::IObserver<CounterSystem> {
public:
    void OnNext(CounterSystem& system) override { seen.push_back(system.Value()); }
    void OnCompleted() override { ++completed; }
    void OnError(std::exception_ptr) override { ++errors; }

    std::vector<int> seen;
    int              completed = 0;
    int              errors = 0;
};

class ObservableSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<MetaKit::MemoryLogger> logger = std::make_shared<MetaKit::MemoryLogger>();
    // Declared after logger, since members are initialized in declaration order and this one takes
    // the logger.
    CounterSystem                          system{logger};
    std::vector<std::string>               calls;
};

TEST_F(ObservableSystemTest, SubscribingDeliversTheCurrentStateAtOnce) {
    system.Publish(7);
    RecordingObserver observer;

    system.Subscribe(observer);

    EXPECT_THAT(observer.seen, ElementsAre(7));
}

// The second subscription's handle is discarded, yet it hears both values; the first hears only 1.
// Dispose returns true for the call that ends the subscription and false for a repeat.
TEST_F(ObservableSystemTest, ChangesReachSubscribersInSubscriptionOrderUntilDisposed) {
    MetaKit::Subscription first =
        system.Subscribe([this](CounterSystem& s) { calls.push_back("a" + std::to_string(s.Value())); });
    system.Subscribe([this](CounterSystem& s) { calls.push_back("b" + std::to_string(s.Value())); });
    calls.clear();

    system.Publish(1);
    EXPECT_TRUE(first.Dispose());
    EXPECT_FALSE(first.Dispose());
    system.Publish(2);

    EXPECT_THAT(calls, ElementsAre("a1", "b1", "b2"));
    EXPECT_EQ(system.ObserverCount(), 1);
}

TEST_F(ObservableSystemTest, DroppingTheHandleKeepsTheSubscription) {
    {
        system.Subscribe([this](CounterSystem&) { calls.push_back("kept"); });
    }
    system.Publish(1);
    // One entry comes from subscribing, the other from Publish after the handle is gone.
    EXPECT_THAT(calls, ElementsAre("kept", "kept"));
}

TEST_F(ObservableSystemTest, ThrowingSubscriberIsLoggedAndSkipped) {
    system.Subscribe([this](CounterSystem& s) {
        calls.push_back("throwing");
        // Lets the immediate call at subscription, with value 0, pass without an error, so the two
        // logged errors belong to the two publishes.
        if (s.Value() > 0) {
            throw Engine::InvalidOperationException("observer broke");
        }
    });
    system.Subscribe([this](CounterSystem&) { calls.push_back("after"); });
    calls.clear();

    system.Publish(1);
    system.Publish(2);

    EXPECT_THAT(calls, ElementsAre("throwing", "after", "throwing", "after"));
    EXPECT_EQ(logger->Count(MetaKit::LogSeverity::Error), 2u);
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "CounterSystem"));
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "observer broke"));
}

TEST_F(ObservableSystemTest, ChangesDuringANotificationFollowTheDocumentedRule) {
    MetaKit::Subscription second;
    system.Subscribe([this, &second](CounterSystem& s) {
        // Skips both the immediate call with value 0, when second is still an empty handle, and
        // the later publish of 2, which would otherwise add another subscriber.
        if (s.Value() != 1) {
            return;
        }
        calls.push_back("first");
        second.Dispose();
        system.Subscribe(
            [this](CounterSystem& inner) { calls.push_back("added" + std::to_string(inner.Value())); });
    });
    second =
        system.Subscribe([this](CounterSystem& s) { calls.push_back("second" + std::to_string(s.Value())); });
    calls.clear();

    // The first subscriber disposes the second before its turn, so "second1" never appears. The
    // one it adds hears 1 while subscribing and is not visited again in the same round, which
    // would record "added1" twice.
    system.Publish(1);  // the added one hears of it only through its own first notification
    system.Publish(2);

    EXPECT_THAT(calls, ElementsAre("first", "added1", "added2"));
}

TEST_F(ObservableSystemTest, SubscriberWithAnExpiredOwnerIsDropped) {
    auto                  owner = std::make_shared<int>(0);
    MetaKit::Subscription handle = system.Subscribe([this](CounterSystem&) { calls.push_back("owned"); },
                                                    std::weak_ptr<const void>(owner));
    // The system holds the owner only weakly. The next Publish finds it expired, skips the
    // callback and removes the entry, so "owned" stays at the single call made on subscribing.
    owner.reset();

    system.Publish(1);

    EXPECT_THAT(calls, ElementsAre("owned"));
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(system.ObserverCount(), 0);
}

TEST_F(ObservableSystemTest, ObserversHearCompletionAndErrors) {
    RecordingObserver observer;
    system.Subscribe(observer);

    system.Complete();
    // Sent after completion on purpose: completing does not unsubscribe an observer, so the error
    // still arrives.
    system.Fail(std::make_exception_ptr(std::runtime_error("refresh failed")));

    EXPECT_EQ(observer.completed, 1);
    EXPECT_EQ(observer.errors, 1);
}

TEST(ObservableSystemLifetimeTest, HandleOutlivingItsSystemDisposesQuietly) {
    MetaKit::Subscription handle;
    {
        CounterSystem system(nullptr);
        handle = system.Subscribe([](CounterSystem&) {});
        EXPECT_TRUE(handle.IsActive());
    }
    // The system's destruction ends the subscription, so the handle must not reach into it any
    // more; Dispose reports false because nothing was left to end.
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(handle.Dispose());
}

}  // namespace

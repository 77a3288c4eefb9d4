#include "platform/engine/async/Cancellation.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

class CancellationTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::Main().Reset(); }
    void TearDown() override { Scheduler::Main().Reset(); }

    void Frame(int64_t nowMs) {
        Scheduler::Main().SetNowMs(nowMs);
        Scheduler::Main().RunDue();
    }

    std::function<void()> Record(std::string name) {
        return [this, name]() { order.push_back(name); };
    }

    std::vector<std::string> order;
};

TEST_F(CancellationTest, CancelRunsEachCallbackOnceInRegistrationOrder) {
    CancellationTokenSource source;
    const CancellationToken token = source.Token();
    auto                    first = token.Register(Record("first"));
    auto                    second = token.Register(Record("second"));
    auto                    third = token.Register(Record("third"));
    EXPECT_FALSE(token.IsCancellationRequested());

    source.Cancel();
    source.Cancel();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(CancellationTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture              log;
    CancellationTokenSource source;
    auto first = source.Token().Register([]() { throw InvalidOperationException("callback broke"); });
    auto second = source.Token().Register(Record("second"));
    source.Cancel();
    EXPECT_EQ(order, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "InvalidOperationException: callback broke"));
}

TEST_F(CancellationTest, RegisteringOnACancelledTokenRunsTheCallbackAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    auto registration = source.Token().Register(Record("late"));
    EXPECT_EQ(order, (std::vector<std::string>{"late"}));
}

TEST_F(CancellationTest, RegistrationUnregistersWhenDisposedOrDestroyedAndMovesOwnership) {
    CancellationTokenSource source;
    const CancellationToken token = source.Token();
    auto                    disposed = token.Register(Record("disposed"));
    disposed.Dispose();
    disposed.Dispose();
    { auto scoped = token.Register(Record("scoped")); }
    CancellationTokenRegistration kept;
    {
        auto moved = token.Register(Record("moved"));
        kept = std::move(moved);
    }
    auto replaced = token.Register(Record("replaced"));
    replaced = token.Register(Record("replacement"));

    source.Cancel();
    EXPECT_EQ(order, (std::vector<std::string>{"moved", "replacement"}));
}

TEST_F(CancellationTest, CallbackDisposedByAnEarlierCallbackDoesNotRun) {
    CancellationTokenSource       source;
    CancellationTokenRegistration later;
    auto                          first = source.Token().Register([&]() {
        order.push_back("first");
        later.Dispose();
    });
    later = source.Token().Register(Record("later"));
    source.Cancel();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

TEST_F(CancellationTest, SourceFreedByItsOwnCallbackFinishesTheCancel) {
    auto                    source = std::make_unique<CancellationTokenSource>();
    const CancellationToken token = source->Token();
    auto                    first = token.Register([&]() { source.reset(); });
    auto                    second = token.Register(Record("second"));
    source->Cancel();
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(token.IsCancellationRequested());
}

class CancellationDisposeTest : public CancellationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CancellationDisposeTest, DisposedSourceRefusesCancelAndItsTokenKeepsItsLastState) {
    const bool              cancelledBefore = GetParam();
    CancellationTokenSource source;
    const CancellationToken token = source.Token();
    auto                    registration = token.Register(Record("callback"));
    if (cancelledBefore) {
        source.Cancel();
    }
    source.Dispose();
    source.Dispose();

    EXPECT_THROW(source.Cancel(), ObjectDisposedException);
    EXPECT_THROW(source.CancelAfter(10), ObjectDisposedException);
    EXPECT_THROW((void)source.Token(), ObjectDisposedException);
    EXPECT_EQ(token.IsCancellationRequested(), cancelledBefore);
    EXPECT_EQ(token.CanBeCanceled(), cancelledBefore);
    EXPECT_EQ(order.size(), cancelledBefore ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(CancelledOrNot, CancellationDisposeTest, ::testing::Bool());

TEST_F(CancellationTest, NoneIsNeverCancelled) {
    const CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    auto registration = none.Register(Record("never"));
    EXPECT_EQ(none, CancellationToken());
    EXPECT_TRUE(order.empty());
}

TEST_F(CancellationTest, ThrowIfCancellationRequestedThrowsOperationCanceled) {
    CancellationTokenSource source;
    EXPECT_NO_THROW(source.Token().ThrowIfCancellationRequested());
    source.Cancel();
    try {
        source.Token().ThrowIfCancellationRequested();
        FAIL() << "a cancelled token must throw";
    } catch (const OperationCanceledException& error) {
        EXPECT_STREQ(error.what(), "The operation was canceled.");
    }
}

TEST_F(CancellationTest, CancelAfterCancelsInTheFirstPassAtOrAfterTheDueTime) {
    Scheduler::Main().SetNowMs(1000);
    CancellationTokenSource source;
    auto                    registration = source.Token().Register(Record("cancelled"));
    source.CancelAfter(500);
    Frame(1499);
    EXPECT_FALSE(source.IsCancellationRequested());
    Frame(1700);
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_EQ(order, (std::vector<std::string>{"cancelled"}));
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(CancellationTest, CancelAfterIsReplacedByALaterCallAndRemovedByMinusOne) {
    CancellationTokenSource source;
    source.CancelAfter(100);
    source.CancelAfter(300);
    Frame(200);
    EXPECT_FALSE(source.IsCancellationRequested());
    source.CancelAfter(-1);
    Frame(400);
    EXPECT_FALSE(source.IsCancellationRequested());
    EXPECT_THROW(source.CancelAfter(-2), ArgumentOutOfRangeException);

    CancellationTokenSource timed(50);
    Frame(450);
    EXPECT_TRUE(timed.IsCancellationRequested());
}

TEST_F(CancellationTest, DisposeAndCancelRemoveThePendingCancelAfter) {
    CancellationTokenSource disposed;
    disposed.CancelAfter(100);
    const CancellationToken token = disposed.Token();
    disposed.Dispose();
    CancellationTokenSource cancelled;
    cancelled.CancelAfter(100);
    cancelled.Cancel();
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
    Frame(100);
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST_F(CancellationTest, LinkedSourceIsCancelledByEitherParentButNotTheOtherWay) {
    for (const int cancelledParent : {0, 1}) {
        CancellationTokenSource first;
        CancellationTokenSource second;
        auto linked = CancellationTokenSource::CreateLinkedTokenSource(first.Token(), second.Token());
        auto registration = linked.Token().Register(Record("linked"));
        (cancelledParent == 0 ? first : second).Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested()) << "parent " << cancelledParent;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"linked", "linked"}));

    CancellationTokenSource parent;
    auto                    linked = CancellationTokenSource::CreateLinkedTokenSource(parent.Token());
    linked.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());
}

TEST_F(CancellationTest, LinkedSourceOfACancelledTokenStartsCancelled) {
    CancellationTokenSource parent;
    parent.Cancel();
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(CancellationToken::None(), parent.Token());
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST_F(CancellationTest, DisposedLinkedSourceNoLongerFollowsItsParents) {
    CancellationTokenSource parent;
    const CancellationToken linkedToken = [&]() {
        auto linked = CancellationTokenSource::CreateLinkedTokenSource(parent.Token());
        return linked.Token();
    }();  // the linked source is destroyed here, which disposes it
    parent.Cancel();
    EXPECT_FALSE(linkedToken.IsCancellationRequested());
}

}  // namespace
}  // namespace Engine

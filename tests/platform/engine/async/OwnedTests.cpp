#include "platform/engine/async/Owned.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// A component whose flows wait on work that knows nothing of the component: a completion source
// set from outside, or a delay without its token. Each flow records where it got to, and reads
// its own fields there, so a resumption into a freed component shows under the sanitizers.
class Flows : public Behaviour {
    ENGINE_COMPONENT("Flows")
public:
    static inline std::vector<std::string> s_log;
    std::string                            label = "flows";

    Task<void> WaitFor(TaskCompletionSource<int> source) {
        try {
            const int value = co_await Owned(this, source.Task());
            s_log.push_back(label + " got " + std::to_string(value));
        } catch (const TaskCanceledException&) {
            s_log.push_back(label + " cancelled, alive=" + (IsAlive() ? "yes" : "no"));
            throw;
        }
    }

    Task<int> Sleep(int64_t ms) {
        Task<void> wait = Delay(ms);
        co_await Owned(this, wait);
        s_log.push_back(label + " woke");
        co_return 7;
    }

    Task<void> Fail(TaskCompletionSource<int> source) {
        const int value = co_await Owned(this, source.Task());
        s_log.push_back(label + " got " + std::to_string(value));
    }

    // A flow started while the component is being destroyed.
    static inline Task<int> s_lateFlow;
    bool                    sleepInOnDestroy = false;
    void                    OnDestroy() override {
        if (sleepInOnDestroy) {
                               s_lateFlow = Sleep(10);
        }
    }
};

class OwnedTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Flows::s_log.clear();
        Flows::s_lateFlow = {};
        flows = GameObject::Create("Owner")->AddComponent<Flows>();
    }
    Flows* flows = nullptr;
};

TEST_F(OwnedTest, AWaitPassesTheTasksValueOrFailureWhileTheOwnerLives) {
    TaskCompletionSource<int> value;
    Task<void>                waiting = flows->WaitFor(value);
    value.SetResult(41);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());

    TaskCompletionSource<int> failure;
    Task<void>                failing = flows->Fail(failure);
    failure.SetException(std::make_exception_ptr(InvalidOperationException("no luck")));
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), InvalidOperationException);

    Task<int> sleeping = flows->Sleep(100);
    StepFrames(5);
    EXPECT_FALSE(sleeping.IsCompleted());
    StepFrames(2);
    EXPECT_EQ(sleeping.Result(), 7);
    EXPECT_THAT(Flows::s_log, ElementsAre("flows got 41", "flows woke"));
}

TEST_F(OwnedTest, AnOwnerDestroyedWhileItsFlowWaitsEndsTheFlowAndIsNeverResumedInto) {
    LogCapture                log;
    TaskCompletionSource<int> source;
    flows->WaitFor(source).Forget();
    Task<int> sleeping = flows->Sleep(100);
    Destroy(flows->gameObject());
    StepFrames(1);
    // Both flows unwound inside the destruction, while the component still existed.
    EXPECT_THAT(Flows::s_log, ElementsAre("flows cancelled, alive=yes"));
    EXPECT_TRUE(sleeping.IsCanceled());

    source.SetResult(1);  // the work they waited for ends after the component is gone
    StepFrames(10);
    EXPECT_THAT(Flows::s_log, ElementsAre("flows cancelled, alive=yes"));
    EXPECT_TRUE(log.Entries().empty());  // a flow ended by its owner's destruction is silent
}

TEST_F(OwnedTest, AnOwnerAlreadyBeingDestroyedFailsTheWaitAtOnce) {
    flows->sleepInOnDestroy = true;
    DestroyImmediate(flows->gameObject());
    EXPECT_TRUE(Flows::s_lateFlow.IsCanceled());
    StepFrames(10);
    EXPECT_TRUE(Flows::s_log.empty());
}

TEST_F(OwnedTest, AnEmptyTaskOrAMissingOwnerIsRefused) {
    Task<void> empty;
    EXPECT_THROW((void)Owned(flows, empty), InvalidOperationException);
    Flows* none = nullptr;
    EXPECT_THROW((void)Owned(none, Task<void>::CompletedTask()), ArgumentNullException);
}

}  // namespace

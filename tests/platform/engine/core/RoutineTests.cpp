/*
 * Runs coroutines and asynchronous tasks on components and checks in which frame each one resumes
 * or ends. Walker logs an entry with the frame number at each resumption, so a wait that ends one
 * frame early or late changes the list. StepFrames advances the clock that both kinds of wait
 * depend on. The other tests cover what stops a routine: deactivation, destruction, an explicit
 * stop or cancellation.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Async.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class Walker : public Behaviour {
    ENGINE_COMPONENT("Walker")
public:
    std::vector<std::string> log;
    bool                     gate = false;

    Routine Steps() {
        log.push_back("start@" + std::to_string(Time::frameCount()));
        co_await WaitForNextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.5f);
        log.push_back("half@" + std::to_string(Time::frameCount()));
        // The predicate is asked again in later frames, so the routine goes on in the first frame
        // that finds the gate open.
        co_await WaitUntil([this] { return gate; });
        log.push_back("gate@" + std::to_string(Time::frameCount()));
        // The inner routine starts in the same frame. This one resumes in the frame after the
        // inner one ends: inner-end at 10, after-inner at 11.
        co_await Inner();
        log.push_back("after-inner@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner@" + std::to_string(Time::frameCount()));
        co_await WaitForNextFrame{};
        log.push_back("inner-end@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        while (true) {
            log.push_back("tick");
            co_await WaitForNextFrame{};
        }
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real");
    }
};

class RoutineTest : public TestSupport::EngineFixture {};

TEST_F(RoutineTest, WaitsForFramesTimePredicatesAndNestedRoutines) {
    auto* w = GameObject::Create("w")->AddComponent<Walker>();
    w->StartCoroutine(w->Steps());
    EXPECT_THAT(w->log, ElementsAre("start@0"));  // runs to its first wait at once
    StepFrames(1, 0.1f);                          // frame 1
    // The half-second wait begins at frame 1, when the time is 0.1 s, so it ends at 0.6 s, which
    // is frame 6.
    StepFrames(5, 0.1f);                          // frames 2..6: 0.5 s reached at frame 6
    EXPECT_THAT(w->log, ElementsAre("start@0", "next@1", "half@6"));
    // Frames 7 and 8 pass with the gate shut, so the routine must stay at its predicate.
    StepFrames(2, 0.1f);
    w->gate = true;
    StepFrames(1, 0.1f);  // frame 9
    StepFrames(3, 0.1f);
    EXPECT_THAT(w->log, ElementsAre("start@0", "next@1", "half@6", "gate@9", "inner@9", "inner-end@10",
                                    "after-inner@11"));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    auto* w = GameObject::Create("w")->AddComponent<Walker>();
    w->StartCoroutine(w->Forever());
    StepFrames(2);
    // One tick from StartCoroutine itself and one from each of the two frames.
    EXPECT_EQ(w->log.size(), 3u);
    w->gameObject()->SetActive(false);
    // Deactivation removes the routine at once, before another frame runs.
    EXPECT_EQ(RoutineRunner::Count(), 0u);
    w->gameObject()->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(w->log.size(), 3u);  // it does not come back by itself

    w->StartCoroutine(w->Forever());
    Destroy(w->gameObject());
    StepFrames(1);
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndScaledVersusRealTime) {
    auto*     w = GameObject::Create("w")->AddComponent<Walker>();
    Coroutine forever = w->StartCoroutine(w->Forever());
    w->StartCoroutine(w->Realtime());
    EXPECT_TRUE(forever.IsRunning());
    w->StopCoroutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    Time::set_timeScale(0);
    // The default frame is 1/60 s, so 61 frames pass the one-second mark with a frame to spare.
    // Game time stands still, which shows that the wait follows real time.
    StepFrames(61);
    // The single tick was logged when the routine started, before it was stopped.
    EXPECT_THAT(w->log, ElementsAre("tick", "real"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAnError) {
    auto* w = GameObject::Create("w")->AddComponent<Walker>();
    w->gameObject()->SetActive(false);
    LogCapture capture;
    Coroutine  c = w->StartCoroutine(w->Forever());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Coroutine couldn't be started"));
}

// A component flow awaiting a delay on its destroy token unwinds while the component exists.
class Waiter : public Behaviour {
    ENGINE_COMPONENT("Waiter")
public:
    static inline std::vector<std::string> s_log;
    Task<void>                             Run() {
                                    try {
                                        // The token ties the delay to the component's life:
                                        // destroying the component makes the await throw instead
                                        // of leaving the task waiting for an owner that has gone.
                                        co_await Delay(1000, destroyCancellationToken());
                                        s_log.push_back("done");
        } catch (const OperationCanceledException&) {
                                        // Reads the component and its object during the unwinding,
                                        // so cancellation has to come before either is freed.
                                        s_log.push_back("cancelled, alive=" + std::string(IsAlive() ? "yes" : "no") +
                                                        " name=" + gameObject()->name());
        }
    }
};

TEST_F(RoutineTest, DelaysResumeOnTheFrameClockAndDestroyCancelsBeforeFreeing) {
    Waiter::s_log.clear();
    auto* a = GameObject::Create("a")->AddComponent<Waiter>();
    auto* b = GameObject::Create("b")->AddComponent<Waiter>();
    // Nobody awaits the task. It runs up to its delay and is later resumed by the frame steps.
    a->Run().Forget();
    b->Run().Forget();
    StepFrames(30);  // 0.5 s
    EXPECT_TRUE(Waiter::s_log.empty());
    Destroy(b->gameObject());
    StepFrames(1);
    EXPECT_THAT(Waiter::s_log, ElementsAre("cancelled, alive=yes name=b"));
    // Another 30 frames complete the 1000 ms for the surviving waiter, which must be untouched by
    // the other's cancellation.
    StepFrames(30);
    EXPECT_THAT(Waiter::s_log, ElementsAre("cancelled, alive=yes name=b", "done"));
}

}  // namespace

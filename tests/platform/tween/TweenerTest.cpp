/*
 * Covers the life of a single tween: values over time, loops, delays and clocks, control through
 * its handle, and awaiting it. Tests start a tween on a fresh object or on local variables, step
 * frames with Advance, and compare the result with hand-worked numbers. Creating a tween writes
 * nothing; the start value is read and callbacks begin when frames are stepped. Many lambdas
 * capture locals by reference, so those locals must stay alive as long as the tween can call them.
 * Handles may outlive their tween and then have to act as empty.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweening.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Tweening;
using TweenTests::EventLog;
using TweenTests::TweenTest;

class TweenerTest : public TweenTest {};

// ---- values over time ----

struct EaseTimeline {
    // The expected x positions belong to a one-second move from 0 to 10, read at 0.25 and 0.5
    // seconds.
    Ease  ease;
    float atQuarter;
    float atHalf;
};

class TweenerEaseTimeline : public TweenTest, public ::testing::WithParamInterface<EaseTimeline> {};

TEST_P(TweenerEaseTimeline, ValueFollowsTheEaseAndLandsOnTheEnd) {
    const EaseTimeline c = GetParam();
    Engine::Transform* t = NewObject();
    Tweener            tween = DOMoveX(t, 10.0f, 1.0f);
    // Unset means SetEase is not called at all, so that row tests the default ease rather than an
    // explicit choice.
    if (c.ease != Ease::Unset) {
        tween.SetEase(c.ease);
    }
    Advance(0.25f);
    EXPECT_NEAR(t->position().x, c.atQuarter, 1e-4f);
    Advance(0.25f);
    EXPECT_NEAR(t->position().x, c.atHalf, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(t->position().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());  // auto-killed at its end
}

// Each value is the curve times 10. At a quarter, out-quad gives 1 - 0.75^2 = 0.4375, so x is
// 4.375; InCubic gives 0.25^3 = 0.015625, so x is 0.15625. OutBack is already beyond 10 at half
// time and must still land on 10.
INSTANTIATE_TEST_SUITE_P(Eases, TweenerEaseTimeline,
                         ::testing::Values(EaseTimeline{Ease::Linear, 2.5f, 5.0f},
                                           EaseTimeline{Ease::Unset, 4.375f, 7.5f},  // the default: out-quad
                                           EaseTimeline{Ease::InCubic, 0.15625f, 1.25f},
                                           EaseTimeline{Ease::OutBack, 8.17410f, 10.876975f}));

TEST_F(TweenerTest, AxisTweensOfOnePropertyRunSideBySide) {
    Engine::Transform* t = NewObject();
    DOMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    DOMoveY(t, 8.0f, 0.5f).SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 4.0f, 1e-5f);
    // The y tween ended at 0.5 while x went on alone. Both end values survive, so neither tween
    // may write back the component it does not own.
    Advance(0.75f);
    EXPECT_EQ(t->position(), glm::vec3(4.0f, 8.0f, 0.0f));
}

struct LoopCase {
    // One loop lasts a second, so the field names give the time of each sample. There must be at
    // least three loops, since the last sample is taken after 2.5 seconds.
    LoopType type;
    int      loops;
    float    at05, at125, at25, atEnd;  // the end is the total duration
};

class TweenerLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenerLoops, RepeatAsTheirTypeSays) {
    const LoopCase     c = GetParam();
    Engine::Transform* t = NewObject();
    int                completions = 0;
    DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
    });
    Advance(0.5f);
    EXPECT_NEAR(t->position().x, c.at05, 1e-4f);
    Advance(0.75f);
    EXPECT_NEAR(t->position().x, c.at125, 1e-4f);
    Advance(1.25f);
    EXPECT_NEAR(t->position().x, c.at25, 1e-4f);
    // Steps whatever is left of the total: half a second for three loops, one and a half for four.
    Advance(static_cast<float>(c.loops) - 2.5f);
    EXPECT_NEAR(t->position().x, c.atEnd, 1e-4f);
    EXPECT_EQ(completions, 1);  // once, after the last loop
}

// Restart begins each loop at 0 again. Yoyo runs every second loop backwards, so 1.25 seconds
// gives 7.5 and an even count ends at 0. Incremental adds the full distance per loop: 10 + 2.5 =
// 12.5 at 1.25 seconds, and 30 after three loops.
INSTANTIATE_TEST_SUITE_P(Loops, TweenerLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 5.0f, 2.5f, 5.0f, 10.0f},
                                           LoopCase{LoopType::Yoyo, 3, 5.0f, 7.5f, 5.0f, 10.0f},
                                           LoopCase{LoopType::Yoyo, 4, 5.0f, 7.5f, 5.0f, 0.0f},
                                           LoopCase{LoopType::Incremental, 3, 5.0f, 12.5f, 25.0f, 30.0f}));

TEST_F(TweenerTest, TimeAFinishedLoopDidNotUseCarriesIntoTheNextOne) {
    Engine::Transform* t = NewObject();
    DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Advance(1.2f, 0.3f);  // the fourth frame ends 0.2 s into the second loop
    // Three frames reach 0.9, so the fourth spends 0.1 on finishing the first loop and the other
    // 0.2 on the second, giving 0.2 * 10 = 2. Dropping the remainder at the loop boundary would
    // make looped tweens lag.
    EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
}

TEST_F(TweenerTest, EndlessLoopsNeverComplete) {
    Engine::Transform* t = NewObject();
    bool               completed = false;
    Tweener tween = DOMoveX(t, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // Twenty half-second loops go by without OnComplete firing.
    Advance(10.0f);
    tween.Complete();  // no effect on endless loops
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween.IsPlaying());
}

// ---- start, delay and clocks ----

TEST_F(TweenerTest, StartValueIsReadWhenTheDelayEnds) {
    Engine::Transform* t = NewObject();
    EventLog           log;
    DOMoveX(t, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart(log.Record("start"))
        .OnPlay(log.Record("play"));
    Advance(0.25f);
    EXPECT_TRUE(log.events.empty());
    t->set_position(glm::vec3(4.0f, 0.0f, 0.0f));  // moved by something else during the delay
    // This frame uses up the delay exactly, so the tween starts with no time played: it reads 4 as
    // its start, fires OnStart before OnPlay, and leaves x at 4.
    Advance(0.25f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "play"}));
    EXPECT_NEAR(t->position().x, 4.0f, 1e-5f);
    Advance(0.5f);
    EXPECT_NEAR(t->position().x, 7.0f, 1e-5f);  // halfway from 4 to 10
}

TEST_F(TweenerTest, NothingIsReadOrWrittenBeforeTheFirstStep) {
    Engine::Transform* t = NewObject();
    DOMoveX(t, 10.0f, 0.0f);
    // Changing y after the tween was made shows that nothing was captured at creation: the step
    // writes x and keeps the new y of 3.
    t->set_position(glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(t->position().x, 0.0f);
    Advance(0.25f);  // a zero duration lands on the end at the first step
    EXPECT_EQ(t->position(), glm::vec3(10.0f, 3.0f, 0.0f));
}

TEST_F(TweenerTest, ScaledTweensHoldWhileTheTimeScaleIsZeroAndUnscaledOnesGoOn) {
    Engine::Transform* scaled = NewObject("scaled");
    Engine::Transform* unscaled = NewObject("unscaled");
    bool               scaledStarted = false;
    DOMoveX(scaled, 10.0f, 1.0f).SetEase(Ease::Linear).OnStart([&] { scaledStarted = true; });
    DOMoveX(unscaled, 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Engine::Time::set_timeScale(0.0f);
    Advance(0.5f);
    // At a time scale of zero the tween does not even start, so OnStart has not fired either.
    EXPECT_FALSE(scaledStarted);
    EXPECT_EQ(scaled->position().x, 0.0f);
    EXPECT_NEAR(unscaled->position().x, 5.0f, 1e-5f);
    Engine::Time::set_timeScale(0.5f);
    Advance(0.5f);
    // Half a second at half speed counts as 0.25 seconds for the scaled tween, hence 2.5.
    EXPECT_NEAR(scaled->position().x, 2.5f, 1e-5f);
}

TEST_F(TweenerTest, RelativeEndCountsFromTheStart) {
    Engine::Transform* t = NewObject();
    t->set_position(glm::vec3(2.0f, 0.0f, 0.0f));
    DOMoveX(t, 3.0f, 0.5f).SetRelative();
    Advance(0.5f);
    // The end is 2 + 3 = 5; without SetRelative the 3 would be the absolute target.
    EXPECT_EQ(t->position().x, 5.0f);
}

TEST_F(TweenerTest, GetterAndSetterTweensAnimateAnyValue) {
    float         value = 1.0f;
    Engine::Color colour = Engine::Color::white;
    // The getter supplies the start value and the setter receives every new value, so a tween
    // needs no engine object. Both lambdas refer to locals declared before the tweens.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](const Engine::Color& c) { colour = c; }, Engine::Color::clear,
               1.0f)
        .SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_NEAR(value, 2.0f, 1e-5f);
    // From white to clear all channels fade together, so green is halved just like alpha.
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-5f);
}

// ---- control ----

TEST_F(TweenerTest, PauseHoldsAndPlayResumesWithOnPlay) {
    Engine::Transform* t = NewObject();
    int                plays = 0;
    Tweener            tween = DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnPlay([&] { ++plays; });
    Advance(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // The paused half second is not made up later: x holds at 2.5, and the next quarter second
    // brings it to 5.
    Advance(0.5f);
    EXPECT_NEAR(t->position().x, 2.5f, 1e-5f);
    tween.Play();
    // The first OnPlay came with the start, the second from Play() itself, before another frame is
    // stepped.
    EXPECT_EQ(plays, 2);
    Advance(0.25f);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-5f);
}

TEST_F(TweenerTest, AutoKillOffKeepsAFinishedTweenForRestartAndRewind) {
    Engine::Transform* t = NewObject();
    int                completions = 0;
    Tweener            tween =
        DOMoveX(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
    Advance(0.75f);
    // The 0.75 seconds run past the end, yet the handle stays usable because auto-kill is off. The
    // tween is then active and complete but no longer playing.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());

    // Moves the object away so that a start value read again would show up as -3. Restart has to
    // use the start kept from the first run, 0.
    t->set_position(glm::vec3(-3.0f, 0.0f, 0.0f));
    tween.Restart();
    EXPECT_EQ(t->position().x, 0.0f);  // the first run's start, shown at once
    Advance(0.25f);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-5f);
    Advance(0.25f);
    EXPECT_EQ(completions, 2);

    // Rewind also returns to the kept start, but unlike Restart it does not play on: half a second
    // later x is still 0.
    tween.Rewind();
    EXPECT_EQ(t->position().x, 0.0f);
    Advance(0.5f);
    EXPECT_EQ(t->position().x, 0.0f);  // rewound tweens wait paused
}

TEST_F(TweenerTest, KillStopsWhereItStandsUnlessAskedToComplete) {
    Engine::Transform* a = NewObject("a");
    Engine::Transform* b = NewObject("b");
    EventLog           log;
    Tweener            first = DOMoveX(a, 10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete(log.Record("a complete"))
                        .OnKill(log.Record("a kill"));
    Tweener second =
        DOMoveX(b, 10.0f, 1.0f).OnComplete(log.Record("b complete")).OnKill(log.Record("b kill"));
    Advance(0.25f);
    // A plain kill leaves x at 2.5 and skips OnComplete. Kill(true) first jumps to the end value
    // and fires OnComplete, then OnKill.
    first.Kill();
    second.Kill(true);
    EXPECT_NEAR(a->position().x, 2.5f, 1e-5f);
    EXPECT_EQ(b->position().x, 10.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    // After the kill a handle compares equal to nullptr and converts to false.
    EXPECT_TRUE(first == nullptr);
    EXPECT_FALSE(second);
}

TEST_F(TweenerTest, HandleOfAKilledTweenNeverReachesTheTweenThatReusedItsStorage) {
    Engine::Transform* t = NewObject();
    Tweener            old = DOMoveX(t, 10.0f, 1.0f);
    old.Kill();
    std::vector<Tweener> fresh;
    // Several tweens are made so that one of them can take over the storage given back by the
    // kill.
    for (int i = 0; i < 4; ++i) {
        fresh.push_back(DOMoveY(t, 10.0f, 1.0f));
    }
    old.Kill();
    // Calls through a stale handle have to be ignored, yet still return something that can be
    // chained.
    old.SetLoops(3).OnComplete([] { FAIL() << "a stale handle changed a live tween"; });
    for (const Tweener& tween : fresh) {
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FALSE(tween == old);
    }
    Advance(1.0f);
}

TEST_F(TweenerTest, CallbacksMayKillTheirOwnTweenAndStartNewOnesForTheNextStep) {
    Engine::Transform* t = NewObject();
    int                kills = 0;
    bool               followerDone = false;
    // Declared before it is assigned because the OnUpdate lambda captures it by reference and
    // needs the finished handle when the first step runs.
    Tweener            tween;
    tween = DOMoveX(t, 10.0f, 1.0f).OnUpdate([&] { tween.Kill(); }).OnKill([&] {
        ++kills;
        DOMoveY(t, 5.0f, 0.0f).OnComplete([&] { followerDone = true; });
    });
    Advance(0.25f);
    // The tween kills itself from within its own update, and OnKill must still fire exactly once.
    // The follower has zero duration, so it would have completed already had the current step
    // picked it up.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(followerDone);  // created during the step: it runs at the next one
    Advance(0.25f);
    EXPECT_TRUE(followerDone);
    EXPECT_EQ(t->position().y, 5.0f);
}

TEST_F(TweenerTest, AnExceptionInACallbackIsLoggedAndTheTweenGoesOn) {
    Engine::LogCapture capture;
    Engine::Transform* t = NewObject();
    DOMoveX(t, 10.0f, 0.5f).OnStart([] { throw Engine::InvalidOperationException("boom"); });
    // The throw happens in the first of two frames. It must not escape the step or stop the tween,
    // which still reaches 10 in the second.
    Advance(0.5f);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Exception, "boom"));
    EXPECT_EQ(t->position().x, 10.0f);
}

// ---- awaiting ----

Engine::Task<void> AwaitTween(Tween tween, std::vector<std::string>* log) {
    // The coroutine runs up to the co_await as soon as it is called. It holds its own copy of the
    // handle, while log is a plain pointer and must outlive the task.
    Engine::Task<void> completion = tween.AsyncWaitForCompletion();
    co_await completion;
    log->push_back("resumed");
}

TEST_F(TweenerTest, AwaitingResumesWhenTheTweenCompletesOrIsKilled) {
    Engine::Transform*       t = NewObject();
    std::vector<std::string> completedLog;
    std::vector<std::string> killedLog;
    std::vector<std::string> goneLog;
    Tweener                  completing = DOMoveX(t, 1.0f, 0.5f);
    Tweener                  killed = DOMoveY(t, 1.0f, 5.0f);
    Engine::Task<void>       first = AwaitTween(completing, &completedLog);
    Engine::Task<void>       second = AwaitTween(killed, &killedLog);
    Advance(0.25f);
    EXPECT_TRUE(completedLog.empty());
    killed.Kill();
    // The waiting coroutine is resumed inside Kill(), with no frame in between. A kill ends the
    // wait normally, just as completion does, rather than with an exception.
    EXPECT_EQ(killedLog, std::vector<std::string>{"resumed"});
    // Reaches the 0.5 seconds of the first tween, whose waiter resumes within that step.
    Advance(0.25f);
    EXPECT_EQ(completedLog, std::vector<std::string>{"resumed"});
    Engine::Task<void> third = AwaitTween(killed, &goneLog);  // already gone: at once
    EXPECT_EQ(goneLog, std::vector<std::string>{"resumed"});
    EXPECT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully() && third.IsCompleted());
}

}  // namespace

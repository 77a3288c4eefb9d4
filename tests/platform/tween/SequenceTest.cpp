/*
 * Drives sequences through whole engine frames and checks the values written, the callback order
 * and the lifetime of the tweens inside. SequenceTest builds one shared timeline that is played
 * first in small steps, then in one jump; the other tests make their own short sequences. Expected
 * positions come from linear eases, so they can be worked out from the elapsed time. Callbacks
 * write into a log or local counters, which have to outlive the tweens that hold them.
 */
#include "platform/engine/Log.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweening.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using namespace Tweening;
using TweenTests::EventLog;
using TweenTests::TweenTest;

// a moves x 0 -> 10 over [0, 1], b scales x 1 -> 2 over [0, 0.5] alongside, a half-second interval,
// then a moves x on to 20 over [1.5, 2.5]; callbacks at 0.25 and 1.5.
class SequenceTest : public TweenTest {
protected:
    // Needs the engine world of the fixture, and fills a and b before the callbacks read them. The
    // recorders keep a pointer to log, so the fixture must stay alive while the sequence can still
    // run.
    Sequence Build() {
        a = NewObject("a");
        b = NewObject("b");
        // Append adds at the current end, while Join starts together with the tween appended
        // before it, so b does not lengthen the timeline: 1 + 0.5 + 1 = 2.5 seconds.
        // InsertCallback takes an absolute time and may therefore come last in the chain.
        return Tweens::Sequence()
            .Append(DOMoveX(a, 10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnStart(log.Record("a start"))
                        .OnComplete(log.Record("a complete")))
            .Join(DOScaleX(b, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(log.Record("b complete")))
            .AppendInterval(0.5f)
            .AppendCallback(log.Record("callback at 1.5"))
            .Append(DOMoveX(a, 20.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnStart(
                            [this] { log.events.push_back(fmt::format("c start at x={}", a->position().x)); })
                        .OnComplete(log.Record("c complete")))
            .InsertCallback(0.25f, log.Record("callback at 0.25"))
            .OnComplete(log.Record("sequence complete"));
    }

    Engine::Transform* a = nullptr;
    Engine::Transform* b = nullptr;
    EventLog           log;
};

TEST_F(SequenceTest, PlaysItsTimelineStepByStep) {
    const Sequence sequence = Build();
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Advance(0.25f);
    EXPECT_NEAR(a->position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(b->localScale().x, 1.5f, 1e-5f);
    // The clock is now at 0.75: a is three quarters of the way to 10, while b ended at 0.5 and
    // must hold exactly 2.
    Advance(0.5f);
    EXPECT_NEAR(a->position().x, 7.5f, 1e-5f);
    EXPECT_EQ(b->localScale().x, 2.0f);
    Advance(0.5f);
    EXPECT_EQ(a->position().x, 10.0f);  // inside the interval
    // This reaches 2.0 seconds, half a second into the last move, so x is halfway from 10 to 20.
    Advance(0.75f);
    EXPECT_NEAR(a->position().x, 15.0f, 1e-5f);
    Advance(0.5f);
    EXPECT_EQ(a->position().x, 20.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a start", "callback at 0.25", "b complete", "a complete",
                                                    "callback at 1.5", "c start at x=10", "c complete",
                                                    "sequence complete"}));
    EXPECT_FALSE(sequence.IsActive());
}

// The parameter picks the way to the end: true takes a single 3-second frame, false calls
// Complete().
class SequenceJumpedOver : public SequenceTest, public ::testing::WithParamInterface<bool> {};

// One long frame, or Complete(), passes every segment in order: each applies its final value and
// fires its callbacks before the next one starts (the last segment starts from the first one's end).
TEST_P(SequenceJumpedOver, AppliesEverySegmentAndCallbackInOrder) {
    const Sequence sequence = Build().SetUpdate(true);
    if (GetParam()) {
        Engine::Runtime::Step(3.0f);
    } else {
        sequence.Complete();
    }
    EXPECT_EQ(a->position().x, 20.0f);
    EXPECT_EQ(b->localScale().x, 2.0f);
    // Unlike in the stepped run, "a complete" precedes "b complete" and the 0.25 callback:
    // segments are passed whole in order of their start, not interleaved by the time they end.
    EXPECT_EQ(log.events, (std::vector<std::string>{"a start", "a complete", "b complete", "callback at 0.25",
                                                    "callback at 1.5", "c start at x=10", "c complete",
                                                    "sequence complete"}));
}

INSTANTIATE_TEST_SUITE_P(ByLongFrameOrComplete, SequenceJumpedOver, ::testing::Bool());

struct SequenceLoopCase {
    LoopType type;
    float    at125;
    float    atEnd;
    int      callbacks;
};

class SequenceLoops : public TweenTest, public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoops, RestartRewindsItsTweensAndYoyoPlaysThemBack) {
    const SequenceLoopCase c = GetParam();
    Engine::Transform*     t = NewObject();
    int                    callbacks = 0;
    Tweens::Sequence()
        .Append(DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2, c.type);
    // A quarter second into the second loop, Restart is at 2.5 going forward again, while Yoyo has
    // come back from 10 to 7.5.
    Advance(1.25f);
    EXPECT_NEAR(t->position().x, c.at125, 1e-5f);
    Advance(0.75f);
    EXPECT_NEAR(t->position().x, c.atEnd, 1e-5f);
    EXPECT_EQ(callbacks, c.callbacks);  // placed callbacks fire going forward only
}

INSTANTIATE_TEST_SUITE_P(Loops, SequenceLoops,
                         ::testing::Values(SequenceLoopCase{LoopType::Restart, 2.5f, 10.0f, 2},
                                           SequenceLoopCase{LoopType::Yoyo, 7.5f, 0.0f, 1}));

TEST_F(SequenceTest, DelayAndPrependedIntervalComeBeforeTheContents) {
    Engine::Transform* t = NewObject();
    Tweens::Sequence()
        .SetDelay(0.5f)
        .Append(DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear))
        .PrependInterval(0.5f);
    // The delay and the prepended interval add up, so the move starts at 1.0. At 0.75 nothing has
    // moved, and at 1.5 the move is half done.
    Advance(0.75f);
    EXPECT_EQ(t->position().x, 0.0f);
    Advance(0.75f);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-5f);
}

// Runs up to its co_await as soon as it is called and bumps the counter once the tween has ended.
// The handle is copied into the coroutine, but resumed is a plain pointer and must outlive the
// task.
Engine::Task<void> Await(Tween tween, int* resumed) {
    Engine::Task<void> completion = tween.AsyncWaitForCompletion();
    co_await completion;
    ++*resumed;
}

TEST_F(SequenceTest, NestedTweensEndWithTheirSequence) {
    Engine::LogCapture capture;
    Engine::Transform* t = NewObject();
    int                resumed = 0;
    int                nestedKills = 0;
    const Tweener      nested = DOMoveX(t, 10.0f, 1.0f).OnKill([&] { ++nestedKills; });
    const Sequence     sequence = Tweens::Sequence().Append(nested);
    Engine::Task<void> waitNested = Await(nested, &resumed);
    Engine::Task<void> waitSequence = Await(sequence, &resumed);
    Advance(0.25f);

    nested.Kill();  // not on its own
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "kill its sequence"));

    // Killing the sequence ends the nested tween too: its OnKill fires once and both waiting
    // coroutines resume, without a further frame.
    sequence.Kill();
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(nestedKills, 1);
    EXPECT_EQ(resumed, 2);
}

TEST_F(SequenceTest, ContentsAreFixedOnceItPlaysAndNestedTweensCannotLoopForEver) {
    Engine::LogCapture capture;
    Engine::Transform* t = NewObject();
    const Sequence     sequence = Tweens::Sequence().Append(DOMoveX(t, 1.0f, 1.0f).SetLoops(-1));
    // The endless nested tween is cut to one pass, so the sequence still has a finite length.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "cannot loop without end"));
    // One frame starts the sequence; from then on Append leaves the contents and the duration as
    // they are and logs a warning.
    Advance(0.25f);
    sequence.Append(DOMoveY(t, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "already started playing"));
}

TEST_F(SequenceTest, KillByTargetStopsTheSequenceHoldingATweenOfIt) {
    Engine::Transform* target = NewObject("target");
    Engine::Transform* other = NewObject("other");
    bool               completed = false;
    const Sequence     sequence = Tweens::Sequence()
                                  .Append(DOMoveX(other, 5.0f, 0.5f))
                                  .Append(DOMoveX(target, 5.0f, 0.5f))
                                  .OnComplete([&] { completed = true; });
    const Tweener alone = DOMoveY(other, 5.0f, 1.0f);
    Advance(0.25f);
    // The match is a nested tween that has not begun yet, and the count is 1 because its sequence
    // is killed as a single unit. The separate tween on other survives, although the same sequence
    // also moved other.
    EXPECT_EQ(Tweens::Kill(target), 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(alone.IsActive());
    Advance(1.0f);
    EXPECT_FALSE(completed);
}

}  // namespace

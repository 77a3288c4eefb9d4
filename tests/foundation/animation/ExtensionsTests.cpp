/*
 * Tests the helper functions for tweened moves, polling waits, pitched sounds, transforms,
 * vectors, lists, UI and scene lookup. Timed helpers are started by a call and then driven by
 * stepping frames by hand, so what has happened at a given moment is exact. Random helpers are
 * checked by replay: the generator is seeded, the expected numbers are drawn, the same seed is set
 * again and the helper is called, which pins both the number and the order of its draws. The
 * generator, the sound switch and the audio history are shared by the whole process, so tests set
 * them before relying on them.
 */
#include "foundation/animation/AnimationExtensions.h"
#include "foundation/animation/ArrayExtensions.h"
#include "foundation/animation/GeneralExtensions.h"
#include "foundation/animation/SceneObjectFinder.h"
#include "foundation/animation/SoundExtensions.h"
#include "foundation/animation/TaskExtensions.h"
#include "foundation/animation/TransformExtensions.h"
#include "foundation/animation/UIExtensions.h"
#include "foundation/animation/VectorExtensions.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/media/audio/AudioClip.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using namespace QuorVella::Extensions;
using Engine::Transform;

// Expected and actual values come from the same stream only if the generator is set to this seed
// before each of the two runs.
constexpr std::uint32_t kSeed = 1234;

// Compares per axis with an absolute tolerance, so callers that work with large coordinates pass a
// wider one.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same turn, whichever way the angles were written down.
void ExpectSameRotation(const glm::quat& actual, const glm::vec3& eulerDegrees) {
    // The reference has no parent, so its world rotation is exactly the given angles, combined in
    // the engine's own axis order.
    Transform* reference = Engine::GameObject::Create("reference")->transform();
    reference->set_eulerAngles(eulerDegrees);
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(actual, reference->rotation())), 1.0f, 1e-4f);
}

// The three draws x, y, z that a builder makes for one random vector, replayed from the seed.
std::vector<glm::vec3> ReplayDraws(const std::vector<glm::vec3>& ranges) {
    // The ranges must be listed in the order in which the code under test draws them, and nothing
    // may draw between this call and that code.
    Engine::Random::InitState(kSeed);
    std::vector<glm::vec3> draws;
    for (const glm::vec3& r : ranges) {
        // Three named values fix the order x, y, z; as arguments of one call they could be
        // evaluated in any order.
        const float x = Engine::Random::Range(-r.x, r.x);
        const float y = Engine::Random::Range(-r.y, r.y);
        const float z = Engine::Random::Range(-r.z, r.z);
        draws.emplace_back(x, y, z);
    }
    // Rewinds the stream, so the code under test, called next, gets the same numbers again.
    Engine::Random::InitState(kSeed);
    return draws;
}

class ExtensionsTest : public TestSupport::EngineFixture {
protected:
    // Hands out the transform, since that is what the helpers take; the object itself is reached
    // through gameObject().
    static Transform* NewObject(const char* name, Transform* parent = nullptr) {
        return Engine::GameObject::Create(name, parent)->transform();
    }

    // Steps frames of a quarter second (exact in binary) until `seconds` have passed.
    static void Advance(float seconds, float frame = 0.25f) {
        // Rounds rather than truncates, so a quotient such as 2.9999998 still gives 3 frames.
        // Advance(0.5f) steps 2 frames of 0.25 s.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        StepFrames(frames, frame);
    }
};

// ---- GeneralExtensions ----

struct FormatCase {
    int         seconds;
    const char* text;
};

class FormatTimeTest : public ::testing::TestWithParam<FormatCase> {};

// The int overload and the TimeSpan overload must give the same text for the same number of
// seconds.
TEST_P(FormatTimeTest, ShowsHoursOnlyWhenTheHoursComponentIsAboveZero) {
    EXPECT_EQ(GeneralExtensions::FormatTime(GetParam().seconds), GetParam().text);
    EXPECT_EQ(GeneralExtensions::FormatTime(Engine::TimeSpan::FromSeconds(GetParam().seconds)),
              GetParam().text);
}

// Whole days are dropped: 86400 s leaves an hours component of 0 and so "00:00", and 90061 = 86400
// + 3661 gives "01:01:01". The sign is dropped too, so -65 reads as 65. The largest int is 24855
// days and 11647 s, which is 3 h 14 min 7 s.
INSTANTIATE_TEST_SUITE_P(Table, FormatTimeTest,
                         ::testing::Values(FormatCase{0, "00:00"}, FormatCase{9, "00:09"},
                                           FormatCase{59, "00:59"}, FormatCase{309, "05:09"},
                                           FormatCase{3599, "59:59"}, FormatCase{3600, "01:00:00"},
                                           FormatCase{3909, "01:05:09"}, FormatCase{86399, "23:59:59"},
                                           FormatCase{86400, "00:00"}, FormatCase{90061, "01:01:01"},
                                           FormatCase{-65, "01:05"}, FormatCase{2147483647, "03:14:07"}));

// ---- AnimationExtensions ----

TEST_F(ExtensionsTest, ScatterMovesByTheOffsetDrawnAtTheCallAndScalesAndTurnsAlongside) {
    Transform* obj = NewObject("coin");
    obj->set_position(glm::vec3(1, 2, 3));
    const glm::vec3              radius(2, 3, 4);
    const glm::vec3              rotationRadius(90, 45, 30);
    // The offset is drawn before the rotation, so draws[0] is the move and draws[1] the turn.
    const std::vector<glm::vec3> draws = ReplayDraws({radius, rotationRadius});
    int                          completed = 0;

    Tweening::Sequence sequence = AnimationExtensions::Scatter(
        obj, radius, 1.0f, Tweening::Ease::OutSine, 0.5f, rotationRadius, [&completed] { ++completed; });
    // Drawn at the call: the next draw is the one after the six the builder made.
    const float next = Engine::Random::value();
    // Replays the same six draws through the vector helper. The seventh number matches only if
    // Scatter took exactly six from the stream.
    Engine::Random::InitState(kSeed);
    (void)VectorExtensions::GetRandomVector3(radius);
    (void)VectorExtensions::GetRandomVector3(rotationRadius);
    EXPECT_EQ(Engine::Random::value(), next);

    // The returned sequence is already running; the caller need not start it.
    EXPECT_TRUE(sequence.IsPlaying());
    // One second in all, not three, because move, scale and turn run side by side.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    Advance(0.5f);
    EXPECT_EQ(completed, 0);
    Advance(0.5f);
    EXPECT_EQ(completed, 1);
    // The draw is an offset added to where the object stood at the call, not a position of its
    // own.
    ExpectNear(obj->position(), glm::vec3(1, 2, 3) + draws[0]);
    ExpectNear(obj->localScale(), glm::vec3(0.5f));
    ExpectSameRotation(obj->rotation(), draws[1]);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(std::abs(draws[0][axis]), radius[axis]);
    }
}

TEST_F(ExtensionsTest, ScatterLocallyMovesFromTheLocalPositionOnEveryAxis) {
    Transform* parent = NewObject("canvas");
    // The parent is away from the origin, so a move made in world space would end about 100 units
    // off on each axis.
    parent->set_position(glm::vec3(100, 100, 100));
    Transform* icon = NewObject("icon", parent);
    icon->set_localPosition(glm::vec3(5, 0, 0));
    const glm::vec3              radius(250, 250, 250);
    const std::vector<glm::vec3> draws = ReplayDraws({radius});

    AnimationExtensions::ScatterLocally(icon, radius, 0.5f, Tweening::Ease::Linear, nullptr);
    Advance(0.5f);

    // Coordinates here can reach 255, where float rounding is coarser than in the small cases,
    // hence the wider tolerance.
    ExpectNear(icon->localPosition(), glm::vec3(5, 0, 0) + draws[0], 1e-3f);
    // The icon started at z = 0, so a depth other than 0 can come only from the third draw.
    EXPECT_NE(icon->localPosition().z, 0.0f);
    ExpectNear(icon->localScale(), glm::vec3(1));  // no scale step in the plain form
}

TEST_F(ExtensionsTest, ScatterLocallyWithRotationTurnsLocally) {
    Transform* parent = NewObject("canvas");
    // Under a parent turned by 90 degrees, a world turn and a local turn by the same angles give
    // different local rotations.
    parent->set_eulerAngles(glm::vec3(0, 90, 0));
    Transform*                   icon = NewObject("icon", parent);
    const glm::vec3              radius(1, 1, 1);
    const glm::vec3              rotationRadius(0, 0, 120);
    const std::vector<glm::vec3> draws = ReplayDraws({radius, rotationRadius});

    AnimationExtensions::ScatterLocally(icon, radius, 0.5f, Tweening::Ease::Linear, 2.0f, rotationRadius,
                                        nullptr);
    Advance(0.5f);

    // The icon started at the local origin, so the drawn offset is also its final local position.
    ExpectNear(icon->localPosition(), draws[0]);
    ExpectNear(icon->localScale(), glm::vec3(2));
    ExpectSameRotation(icon->localRotation(), draws[1]);
}

TEST_F(ExtensionsTest, GoToTargetEndsOnTheTargetAndLetsTheCallerAppendSteps) {
    Transform* obj = NewObject("coin");
    obj->set_position(glm::vec3(-4, 0, 2));
    std::vector<std::string> events;

    // The completion callback belongs to the whole sequence and not to the first move, so steps
    // appended by the caller delay it.
    Tweening::Sequence sequence =
        AnimationExtensions::GoToTarget(obj, glm::vec3(10, 5, 0), 0.5f, Tweening::Ease::InSine, 0.25f,
                                        [&events] { events.push_back("complete"); });
    // Appended after the move, so it runs at 0.5 s, when the object already stands on the first
    // target.
    sequence.AppendCallback([&events, obj] {
        events.push_back("appended");
        EXPECT_NEAR(obj->position().x, 10.0f, 1e-4f);
    });
    // Makes the sequence 0.5 + 0.5 = 1 s long; it is added before the first frame is stepped.
    sequence.Append(Tweening::DOMove(obj, glm::vec3(0, 0, 0), 0.5f));
    Advance(0.5f);
    ExpectNear(obj->position(), glm::vec3(10, 5, 0));
    ExpectNear(obj->localScale(), glm::vec3(0.25f));
    // Half way through only the appended callback has run; "complete" waits for the second move.
    EXPECT_EQ(events, std::vector<std::string>{"appended"});

    Advance(0.5f);
    ExpectNear(obj->position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"appended", "complete"}));
}

TEST_F(ExtensionsTest, GoToTargetPlainAndWithRotation) {
    Transform* plain = NewObject("plain");
    Transform* turning = NewObject("turning");
    int        completed = 0;
    AnimationExtensions::GoToTarget(plain, glm::vec3(3, 3, 3), 0.25f, Tweening::Ease::Linear,
                                    [&completed] { ++completed; });
    const glm::vec3              rotationRadius(10, 200, 10);
    // Seeds after the plain call, so that call cannot shift the numbers the turning one gets.
    const std::vector<glm::vec3> draws = ReplayDraws({rotationRadius});
    AnimationExtensions::GoToTarget(turning, glm::vec3(-1, 0, 0), 0.25f, Tweening::Ease::Linear, 3.0f,
                                    rotationRadius, nullptr);
    // One frame as long as both moves, so they start and finish within the same step.
    Advance(0.25f);

    EXPECT_EQ(completed, 1);
    ExpectNear(plain->position(), glm::vec3(3, 3, 3));
    ExpectNear(plain->localScale(), glm::vec3(1));
    ExpectNear(turning->position(), glm::vec3(-1, 0, 0));
    ExpectNear(turning->localScale(), glm::vec3(3));
    ExpectSameRotation(turning->rotation(), draws[0]);
}

TEST_F(ExtensionsTest, ChaseFollowsAMovingTargetLinearlyWithoutSnappingOntoIt) {
    Transform* obj = NewObject("icon");
    Transform* target = NewObject("target");
    target->set_position(glm::vec3(10, 0, 0));
    int completed = 0;

    // No handle comes back; the chase then runs on its own as frames are stepped.
    AnimationExtensions::ChaseTargetSmoothly(obj, target, 1.0f, [&completed] { ++completed; });
    ExpectNear(obj->position(), glm::vec3(0, 0, 0));  // the first step puts it at progress 0
    Advance(0.5f);
    // Each step lands at the progress reached before the frame that follows it.
    EXPECT_NEAR(obj->position().x, 5.0f, 1e-4f);

    // A new target in mid-chase: the position is worked out again from the start point and the
    // target's current place, not from where the object is now.
    target->set_position(glm::vec3(0, 20, 0));
    Advance(0.25f);
    // Progress 0.75 between the start (0, 0, 0) and the new target (0, 20, 0) gives y = 15. The x
    // of 5 reached before is gone, which a step from the current position would not do.
    ExpectNear(obj->position(), glm::vec3(0, 15, 0));
    EXPECT_EQ(completed, 0);

    Advance(0.5f);
    EXPECT_EQ(completed, 1);
    ExpectNear(obj->position(), glm::vec3(0, 15, 0));  // the last step was at 0.75, not on the target
}

TEST_F(ExtensionsTest, ChaseEndsQuietlyWhenItsObjectIsDestroyed) {
    Transform* obj = NewObject("icon");
    Transform* target = NewObject("target");
    int        completed = 0;
    // The callback must stay silent once the object is gone, so callers cannot count on it for
    // clean-up.
    AnimationExtensions::ChaseTargetSmoothly(obj, target, 1.0f, [&completed] { ++completed; });
    Engine::LogCapture log;
    Engine::Destroy(obj->gameObject());
    // Twice the length of the chase, so a late completion would show up in the count.
    Advance(2.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

// ---- TaskExtensions ----

TEST_F(ExtensionsTest, WaitWhileFalseAtTheCallCompletesBeforeReturning) {
    int                calls = 0;
    // The arguments are the condition, a cancellation token and the pause between checks in
    // milliseconds. A condition that is false at once leaves nothing to wait for, so no frame has
    // to be stepped.
    Engine::Task<void> task = TaskExtensions::WaitWhile(
        [&calls] {
            ++calls;
            return false;
        },
        {}, 250);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The condition is asked once, during the call itself.
    EXPECT_EQ(calls, 1);

    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // This condition never turns false, so only the cancelled token can end the wait, and it ends
    // as a success and not as a cancellation.
    Engine::Task<void> onCancelled = TaskExtensions::WaitWhile([] { return true; }, cancelled.Token(), 250);
    EXPECT_TRUE(onCancelled.IsCompletedSuccessfully());
}

TEST_F(ExtensionsTest, WaitWhileCompletesAtTheFirstCheckAfterTheConditionTurns) {
    Engine::Scheduler&   scheduler = Engine::Scheduler::Main();
    const std::int64_t   start = scheduler.NowMs();
    std::vector<int64_t> checks;
    Engine::Task<void>   task = TaskExtensions::WaitWhile(
        [&scheduler, &checks, start] {
            checks.push_back(scheduler.NowMs() - start);
            // Turns false from 600 ms on. With checks about every 250 ms, the one near 500 still
            // holds and the one near 750 is the first to fail.
            return scheduler.NowMs() - start < 600;
        },
        {}, 250);
    StepFrames(120);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Checks near 0, 250, 500 and 750 ms; the wait does not notice the change at 600 until the
    // next check. ASSERT, since checks[3] is read below.
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0], 0);
    EXPECT_GE(checks[3], 750);
    EXPECT_LT(checks[3], 800);  // each wait may overrun its due time by up to a frame
}

TEST_F(ExtensionsTest, WaitWhileNeverFaults) {
    Engine::CancellationTokenSource source;
    Engine::Task<void> waiting = TaskExtensions::WaitWhile([] { return true; }, source.Token(), 1000);
    StepFrames(3);
    EXPECT_FALSE(waiting.IsCompleted());
    source.Cancel();  // ends the wait early
    // Cancelling completes the task inside Cancel(), with no further frame needed.
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());

    int                throwingCalls = 0;
    Engine::Task<void> throwing = TaskExtensions::WaitWhile(
        [&throwingCalls]() -> bool {
            // The first call is made by WaitWhile itself and the second after the first pause, so
            // the throw happens during a later frame and not in the caller's stack.
            if (++throwingCalls == 2) {
                throw std::runtime_error("broken condition");
            }
            return true;
        },
        {}, 100);
    StepFrames(12);
    // The exception ends the wait and is not passed on; whoever awaits the task sees a normal end.
    EXPECT_TRUE(throwing.IsCompletedSuccessfully());
    // Still two after 12 frames: a condition that threw is not asked again.
    EXPECT_EQ(throwingCalls, 2);
}

// ---- SoundExtensions ----

struct PitchCase {
    float pitch;
    float step;
    float cap;
    float expected;
};

// Combines the engine fixture with a parameter; WithParamInterface is needed because the fixture
// already derives from a test class.
class PitchSoundTest : public ExtensionsTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchSoundTest, RisesByTheStepUpToTheCap) {
    auto* source = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
    source->set_pitch(GetParam().pitch);
    SoundExtensions::PitchSound(source, GetParam().step, GetParam().cap);
    EXPECT_FLOAT_EQ(source->pitch(), GetParam().expected);
}

// 0.8 + 0.02 = 0.82 stays under the cap, 1.19 + 0.02 = 1.21 is cut to 1.2, and a pitch already at
// the cap stays there.
INSTANTIATE_TEST_SUITE_P(Table, PitchSoundTest,
                         ::testing::Values(PitchCase{1.19f, 0.02f, 1.2f, 1.2f},
                                           PitchCase{1.2f, 0.02f, 1.2f, 1.2f},
                                           PitchCase{0.8f, 0.02f, 1.2f, 0.82f},
                                           PitchCase{1.0f, 0.5f, 1.2f, 1.2f}));

// A pitcher as a money area would keep one.
class RecordingPitcher : public ISoundPitcher {
public:
    SoundPitchData            GetSoundPitchData() const override { return data; }
    void                      SetSoundPitchData(const SoundPitchData& value) override { data = value; }
    // Each pitcher owns its source, so a test can end just this pitcher's run.
    Engine::CancellationToken GetCancellationToken() const override { return source.Token(); }
    void                      OnSoundOver() override { ++over; }

    // In the tests below these act as the gap between plays in seconds, the highest pitch, the
    // pitch of the first play and the rise per play.
    SoundPitchData                  data{0.11f, 0.84f, 0.8f, 0.02f};
    Engine::CancellationTokenSource source;
    int                             over = 0;
};

class PitchContinuouslyTest : public ExtensionsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the lines after it create engine objects.
        ExtensionsTest::SetUp();
        // The history outlives a test, so plays left by an earlier one would spoil the counts.
        Engine::AudioHistory::Clear();
        Quorvella::Systems::Sound::SoundManager::IsSoundsActive = true;
        speaker = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
        speaker->set_clip(Engine::AudioClip::Create("Collect", 0.05f));
    }
    // Turns the static sound switch back on, since a test may have left it off for those that
    // follow.
    void TearDown() override {
        Quorvella::Systems::Sound::SoundManager::IsSoundsActive = true;
        ExtensionsTest::TearDown();
    }

    Engine::AudioSource* speaker = nullptr;
    // A member and not a local, because the run is given its address and uses it over later
    // frames.
    RecordingPitcher     pitcher;
};

TEST_F(PitchContinuouslyTest, PlaysWithRisingCappedPitchWhileTheConditionHolds) {
    int plays = 0;
    // The condition is true for plays 0 to 3 and false on the fifth check, so four sounds are
    // heard.
    SoundExtensions::PitchSoundContinuously(
        speaker, [&plays] { return plays++ < 4; }, &pitcher);
    StepFrames(60);

    // ASSERT, because the entries are indexed right after this.
    ASSERT_EQ(Engine::AudioHistory::Count("Collect"), 4u);
    const auto&              entries = Engine::AudioHistory::Entries();
    // 0.8, then 0.82, then 0.84; the next step would give 0.86 and is held at 0.84.
    const std::vector<float> pitches{0.8f, 0.82f, 0.84f, 0.84f};
    for (size_t i = 0; i < pitches.size(); ++i) {
        EXPECT_NEAR(entries[i].pitch, pitches[i], 1e-5f);
    }
    // 110 ms apart on the real-time clock, give or take a frame.
    EXPECT_NEAR(entries[1].time - entries[0].time, 0.11, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(pitcher.over, 1);
}

TEST_F(PitchContinuouslyTest, DoesNothingWithSoundsOff) {
    Quorvella::Systems::Sound::SoundManager::IsSoundsActive = false;
    int checks = 0;
    SoundExtensions::PitchSoundContinuously(
        speaker, [&checks] { return ++checks < 3; }, &pitcher);
    StepFrames(30);
    // With sounds off even the condition is not asked, so side effects placed in it do not happen.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(Engine::AudioHistory::TotalCount(), 0u);
    // A run that never began does not report an end either.
    EXPECT_EQ(pitcher.over, 0);
}

TEST_F(PitchContinuouslyTest, CancellingEndsTheRunWithoutSoundOver) {
    Engine::LogCapture log;
    // The condition always holds, so the token is the only way out.
    SoundExtensions::PitchSoundContinuously(
        speaker, [] { return true; }, &pitcher);
    StepFrames(3);
    // Comes before the 0.11 s gap is over, so the second sound is never played.
    pitcher.source.Cancel();
    StepFrames(30);
    EXPECT_EQ(Engine::AudioHistory::Count("Collect"), 1u);
    // OnSoundOver marks a run that ended by its condition; cancelling skips it.
    EXPECT_EQ(pitcher.over, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);  // a cancelled background run is not an error
}

// ---- TransformExtensions ----

TEST_F(ExtensionsTest, ResetPutsTheWorldPlacementBackAndSetsPlacements) {
    Transform* parent = NewObject("parent");
    parent->set_position(glm::vec3(5, 5, 5));
    // The parent is both moved and turned, so a world reset and a local reset leave the child in
    // different places.
    parent->set_eulerAngles(glm::vec3(0, 90, 0));
    Transform* child = NewObject("child", parent);
    child->set_localPosition(glm::vec3(1, 2, 3));
    child->set_localScale(glm::vec3(4));

    // Position and rotation are reset in world space, but the scale is the local one.
    TransformExtensions::Reset(child);
    ExpectNear(child->position(), glm::vec3(0));
    ExpectSameRotation(child->rotation(), glm::vec3(0));
    ExpectNear(child->localScale(), glm::vec3(1));
    ExpectNear(child->localPosition(),
               parent->InverseTransformPoint(glm::vec3(0)));  // under the turned parent

    TransformExtensions::ResetLocal(child);
    ExpectNear(child->localPosition(), glm::vec3(0));
    // At the local origin the child sits exactly on its parent.
    ExpectNear(child->position(), glm::vec3(5, 5, 5));

    TransformExtensions::SetPositionAndRotation(child, glm::vec3(1, 1, 1), glm::vec3(0, 0, 45));
    ExpectNear(child->position(), glm::vec3(1, 1, 1));
    ExpectSameRotation(child->rotation(), glm::vec3(0, 0, 45));
    TransformExtensions::SetLocalPositionAndRotation(child, glm::vec3(0, 2, 0), glm::vec3(30, 0, 0));
    ExpectNear(child->localPosition(), glm::vec3(0, 2, 0));
    ExpectSameRotation(child->localRotation(), glm::vec3(30, 0, 0));
}

TEST_F(ExtensionsTest, ClosestAndFarthestTransformsPreferTheEarliestOfEqualDistances) {
    Transform* target = NewObject("target");
    target->set_position(glm::vec3(1, 0, 0));
    Transform* a = NewObject("a");
    a->set_position(glm::vec3(3, 0, 0));  // 2 away
    Transform* b = NewObject("b");
    b->set_position(glm::vec3(1, 2, 0));  // 2 away
    Transform* c = NewObject("c");
    c->set_position(glm::vec3(1, 0, 5));  // 5 away
    Transform* d = NewObject("d");
    d->set_position(glm::vec3(-4, 0, 0));  // 5 away

    // a and b are both 2 away, so the order in the list decides; the next check swaps them and
    // gets b.
    EXPECT_EQ(TransformExtensions::GetClosest({c, a, b, d}, target), a);
    EXPECT_EQ(TransformExtensions::GetClosest({c, b, a}, target), b);
    EXPECT_EQ(TransformExtensions::GetFarthest({a, c, d, b}, target), c);
    EXPECT_EQ(TransformExtensions::GetFarthest({d, c}, target), d);
    EXPECT_EQ(TransformExtensions::GetClosest({}, target), nullptr);
    EXPECT_EQ(TransformExtensions::GetFarthest({}, target), nullptr);

    Transform* on1 = NewObject("on1");
    Transform* on2 = NewObject("on2");
    on1->set_position(target->position());
    on2->set_position(target->position());
    // A farthest object must lie more than zero away, so a list entirely on the target gives null,
    // while the closest search takes its first entry.
    EXPECT_EQ(TransformExtensions::GetFarthest({on1, on2}, target), nullptr);
    EXPECT_EQ(TransformExtensions::GetClosest({on1, on2}, target), on1);
}

// ---- VectorExtensions ----

TEST_F(ExtensionsTest, ClosestAndFarthestVectors) {
    const glm::vec3 target(0, 0, 0);
    // The second and third vectors are both 1 away; the earlier one wins, as with transforms.
    EXPECT_EQ(VectorExtensions::GetClosest({{3, 0, 0}, {0, 1, 0}, {0, 0, -1}}, target), glm::vec3(0, 1, 0));
    EXPECT_EQ(VectorExtensions::GetFarthest({{3, 0, 0}, {0, 1, 0}, {0, 0, -3}}, target), glm::vec3(3, 0, 0));
    EXPECT_EQ(VectorExtensions::GetFarthest({{0, 1, 0}, {0, 0, 4}, {4, 0, 0}}, target), glm::vec3(0, 0, 4));
    // Vectors have no null to return: when none lies away from the target, the result equals the
    // target.
    EXPECT_EQ(VectorExtensions::GetFarthest({target, target}, target), target);
    // Even a distance of 0.001 counts as farther than zero.
    EXPECT_EQ(VectorExtensions::GetFarthest({target, {0, 0, 1e-3f}}, target), glm::vec3(0, 0, 1e-3f));
}

TEST_F(ExtensionsTest, EmptyInputs) {
    // No vectors: the origin, for the nearest and the farthest alike.
    const std::vector<glm::vec3> noVectors;
    // The target is not the origin here, so the zero result cannot be mistaken for the target
    // itself.
    EXPECT_EQ(VectorExtensions::GetClosest(noVectors, glm::vec3(5, 1, 2)), glm::vec3(0, 0, 0));
    EXPECT_EQ(VectorExtensions::GetFarthest(noVectors, glm::vec3(5, 1, 2)), glm::vec3(0, 0, 0));

    const std::vector<int> noItems;
    // Runs the call and requires an ArgumentException with exactly this message. An exception of
    // another type is not caught here and fails the test through GoogleTest.
    auto                   expectArgument = [](auto call, const char* message) {
        try {
            call();
            ADD_FAILURE() << "no exception for: " << message;
        } catch (const Engine::ArgumentException& error) {
            EXPECT_STREQ(error.what(), message);
        }
    };
    expectArgument([&] { (void)ArrayExtensions::GetRandom(noItems); },
                   "Cannot pick a random element from an empty list.");
}

TEST_F(ExtensionsTest, RandomVectorsDrawEachAxisInItsOwnRangeInOrder) {
    // Each overload is called from a fresh seed, so all of them are compared with the same first
    // numbers.
    Engine::Random::InitState(kSeed);
    const float x = Engine::Random::Range(-1.0f, 1.0f);
    const float y = Engine::Random::Range(-2.0f, 2.0f);
    const float z = Engine::Random::Range(-3.0f, 3.0f);
    Engine::Random::InitState(kSeed);
    EXPECT_EQ(VectorExtensions::GetRandomVector3(1, 2, 3), glm::vec3(x, y, z));
    Engine::Random::InitState(kSeed);
    EXPECT_EQ(VectorExtensions::GetRandomVector3(glm::vec3(1, 2, 3)), glm::vec3(x, y, z));
    Engine::Random::InitState(kSeed);
    // The 2D form takes only the first two draws, which are the same x and y as in the 3D form.
    EXPECT_EQ(VectorExtensions::GetRandomVector2(1, 2), glm::vec2(x, y));
    Engine::Random::InitState(kSeed);
    EXPECT_EQ(VectorExtensions::GetRandomVector2(glm::vec2(1, 2)), glm::vec2(x, y));

    for (int i = 0; i < 200; ++i) {
        // A single number sets the same range on each axis, from -0.5 to 0.5 here.
        const glm::vec3 v = VectorExtensions::GetRandomVector3(0.5f);
        const glm::vec2 w = VectorExtensions::GetRandomVector2(2.0f);
        EXPECT_LE(std::abs(v.x), 0.5f);
        EXPECT_LE(std::abs(v.y), 0.5f);
        EXPECT_LE(std::abs(v.z), 0.5f);
        EXPECT_LE(std::abs(w.x), 2.0f);
        EXPECT_LE(std::abs(w.y), 2.0f);
    }
}

TEST_F(ExtensionsTest, ComponentwiseArithmeticAndConversions) {
    EXPECT_EQ(VectorExtensions::Multiply(glm::vec3(1, 2, 3), glm::vec3(4, -5, 0.5f)),
              glm::vec3(4, -10, 1.5f));
    // The quotients 2, -3 and 0.25 are exact in binary, so they can be compared without a
    // tolerance.
    EXPECT_EQ(VectorExtensions::Divide(glm::vec3(4, 9, 1), glm::vec3(2, -3, 4)), glm::vec3(2, -3, 0.25f));
    EXPECT_EQ(VectorExtensions::Multiply(glm::vec2(2, 3), glm::vec2(5, 7)), glm::vec2(10, 21));
    EXPECT_EQ(VectorExtensions::Divide(glm::vec2(1, 9), glm::vec2(4, 3)), glm::vec2(0.25f, 3));
    EXPECT_EQ(VectorExtensions::ToVector3(1.5f), glm::vec3(1.5f));
    EXPECT_EQ(VectorExtensions::ToVector3(-2), glm::vec3(-2));
    // The Int variants take an int, and their result is compared with a float vector.
    EXPECT_EQ(VectorExtensions::ToVector3Int(7), glm::vec3(7));
    EXPECT_EQ(VectorExtensions::ToVector2(0.25f), glm::vec2(0.25f));
    EXPECT_EQ(VectorExtensions::ToVector2(3), glm::vec2(3));
    EXPECT_EQ(VectorExtensions::ToVector2Int(-1), glm::vec2(-1));
}

// ---- ArrayExtensions ----

TEST_F(ExtensionsTest, GetRandomTakesTheElementAtAnIntegerDraw) {
    const std::vector<std::string> items{"a", "b", "c", "d", "e"};
    Engine::Random::InitState(kSeed);
    std::vector<int> indices;
    for (int i = 0; i < 20; ++i) {
        // The upper end must be exclusive, giving 0 to 4 for five items; a 5 would index past the
        // end.
        indices.push_back(Engine::Random::Range(0, 5));
    }
    Engine::Random::InitState(kSeed);
    for (int index : indices) {
        EXPECT_EQ(ArrayExtensions::GetRandom(items), items[static_cast<size_t>(index)]);
    }
}

TEST_F(ExtensionsTest, ShuffleIsFisherYatesFromTheLastIndexDown) {
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};
    Engine::Random::InitState(kSeed);
    // Stops at 1, since index 0 could only swap with itself. Eight items therefore take seven
    // draws.
    for (int i = 7; i > 0; --i) {
        // The upper bound i + 1 lets an item stay where it is, which an even shuffle needs.
        std::swap(expected[static_cast<size_t>(i)],
                  expected[static_cast<size_t>(Engine::Random::Range(0, i + 1))]);
    }
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    Engine::Random::InitState(kSeed);
    ArrayExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);
}

TEST_F(ExtensionsTest, ShuffleOfOneOrNoElementDrawsNothing) {
    Engine::Random::InitState(kSeed);
    // The first number after the seed. Had a shuffle below drawn anything, the last check would
    // see a later number.
    const float first = Engine::Random::value();
    Engine::Random::InitState(kSeed);
    std::vector<int> one{42};
    std::vector<int> none;
    ArrayExtensions::Shuffle(one);
    ArrayExtensions::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Engine::Random::value(), first);
}

TEST_F(ExtensionsTest, ReverseArrayReturnsANewReversedList) {
    const std::vector<int> input{1, 2, 3};
    EXPECT_EQ(ArrayExtensions::ReverseArray(input), (std::vector<int>{3, 2, 1}));
    // The input keeps its order; the reversal is made in a separate list.
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ArrayExtensions::ReverseArray(std::vector<int>{}).empty());
}

// ---- UIExtensions and SceneObjectFinder ----

TEST_F(ExtensionsTest, SetAlphaKeepsTheColourAndSetTopSetsTheUpperOffset) {
    Engine::GameObject* panel = Engine::GameObject::Create("panel");
    auto*               rect = panel->AddComponent<Engine::RectTransform>();
    auto*               image = panel->AddComponent<Engine::Image>();
    auto* label = Engine::GameObject::Create("label", panel->transform())->AddComponent<Engine::TextLabel>();
    image->set_color(Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    label->set_color(Engine::Color(1.0f, 0.5f, 0.0f, 0.1f));

    UIExtensions::SetAlpha(image, 0.25f);
    UIExtensions::SetAlpha(label, 0.75f);
    EXPECT_EQ(image->color(), Engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(label->color(), Engine::Color(1.0f, 0.5f, 0.0f, 0.75f));

    rect->set_offsetMax(glm::vec2(12.0f, 30.0f));
    UIExtensions::SetTop(rect, 40.0f);
    // The top margin is stored negated in offsetMax.y, so 40 becomes -40, and x stays at 12.
    EXPECT_EQ(rect->offsetMax(), glm::vec2(12.0f, -40.0f));
}

TEST_F(ExtensionsTest, FindObjectByTypeSkipsInactiveObjects) {
    // Nothing found gives null, so callers have to check the result.
    EXPECT_EQ(SceneObjectFinder::FindObjectByType<Engine::AudioSource>(), nullptr);
    Engine::GameObject* hidden = Engine::GameObject::Create("hidden");
    hidden->AddComponent<Engine::AudioSource>();
    // The component still exists, but the search passes over it while its object is inactive.
    hidden->SetActive(false);
    EXPECT_EQ(SceneObjectFinder::FindObjectByType<Engine::AudioSource>(), nullptr);
    auto* shown = Engine::GameObject::Create("shown")->AddComponent<Engine::AudioSource>();
    EXPECT_EQ(SceneObjectFinder::FindObjectByType<Engine::AudioSource>(), shown);
}

}  // namespace

/*
 * Runs the animation helpers on real engine objects with fixed frames of 1/16 s and checks where
 * position, rotation, scale and colour stand at chosen moments, and when callbacks run. A typical
 * test starts a helper, advances to just before the expected end, checks that nothing has
 * completed, then steps over the end. Helpers with the same contract share one parameterised test
 * whose case table holds the call and the expected end. Random helpers are checked by seeding the
 * generator twice, once to work out the draws and once for the helper to make them.
 */
#include "foundation/animation/Animations.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::Transform;
using QuorVella::Extensions::Animations;
using Tweening::Ease;

// Setting the generator back to one seed replays the same draws, which is how tests know the
// values a helper will pick.
constexpr std::uint32_t kSeed = 4242;
constexpr float         kFrame = 0.0625f;  // exact in binary, so frame counts land on the timings

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same turn as the Euler angles, however they were written down.
bool SameRotation(const glm::quat& actual, const glm::vec3& eulerDegrees) {
    const glm::quat expected(glm::radians(eulerDegrees));
    // q and -q are the same turn, so the sign of the dot product is dropped. The dot is the cosine
    // of half the angle between the two, so the limit lets through about half a degree.
    return std::abs(glm::dot(actual, expected)) > 1.0f - 1e-5f;
}

class AnimationsTest : public TestSupport::EngineFixture {
protected:
    static Transform* NewObject(const char* name = "token") {
        return Engine::GameObject::Create(name)->transform();
    }

    static void Advance(float seconds) {
        // 16 frames make a second. A time that is not a multiple of 0.0625 is rounded to the
        // nearest whole frame, so tests use multiples such as 0.4375 (7 frames) to stop one frame
        // before an end.
        StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }
};

// ---- Kill first ----

// Helpers that stop whatever runs on the transform before they start. Each is started half way
// through an earlier local jump (with its final snap pending) and a grow with a completion callback.
struct KillFirstCase {
    const char*                     name;
    std::function<void(Transform*)> start;
    bool                            moves;  // the new tween moves the transform (else it scales)
    glm::vec3                       end;    // where a moving helper lands
};

class AnimationsKillFirstTest : public AnimationsTest, public ::testing::WithParamInterface<KillFirstCase> {};

TEST_P(AnimationsKillFirstTest, StopsEarlierTweensWhereTheyStandWithoutTheirCallbacksOrFinalSnap) {
    Transform* const token = NewObject();
    int              earlierCompleted = 0;
    // Both earlier tweens last a second and are linked to the same transform, one on position and
    // rotation, one on scale, so a helper that stops only its own kind of tween is found out.
    Animations::LocalJumpWithRotate(token, glm::vec3(5, 0, 0), 2.0f, 1.0f, glm::vec3(0, 90, 0));
    Animations::GrowInAnimation(token, 3.0f, 1.0f, Ease::Linear, 0.0f, 1, Tweening::LoopType::Restart,
                                [&earlierCompleted] { ++earlierCompleted; });
    Advance(0.5f);
    const glm::vec3 stoppedAt = token->localPosition();
    const glm::vec3 stoppedScale = token->localScale();
    // Makes sure the token is still well away from its slot; otherwise a late final snap to (5, 0,
    // 0) could not be told from standing still.
    ASSERT_GT(glm::distance(stoppedAt, glm::vec3(5, 0, 0)), 0.5f);

    GetParam().start(token);
    // Two seconds outlast what was left of the earlier tweens as well as the new one, so any
    // survivor would have moved the token or run its callback by now.
    Advance(2.0f);

    EXPECT_EQ(earlierCompleted, 0);
    if (GetParam().moves) {
        // The token has no parent, so its world position and the local point given to
        // LocalJumpWithRotate are the same.
        ExpectNear(token->position(), GetParam().end);
        // The jump does not touch the scale, so it must stay where the grow was cut off. The other
        // branch checks the reverse: a rescale leaves the position where the jump was cut off.
        ExpectNear(token->localScale(), stoppedScale);
    } else {
        ExpectNear(token->localPosition(), stoppedAt);
        ExpectNear(token->localScale(), glm::vec3(0.5f));
    }
    EXPECT_FALSE(Tweening::Tweens::IsTweening(token));
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, AnimationsKillFirstTest,
    ::testing::Values(
        KillFirstCase{"LocalJumpWithRotate",
                      [](Transform* t) {
                          Animations::LocalJumpWithRotate(t, glm::vec3(1, 1, 1), 1.0f, 0.5f, glm::vec3(0));
                      },
                      true, glm::vec3(1, 1, 1)},
        KillFirstCase{"JumpWithRotateAndAction",
                      [](Transform* t) {
                          // The target is created inside the lambda, which runs in the test body
                          // with the engine up, and not while the case table is being built.
                          Transform* const target = Engine::GameObject::Create("exchanger")->transform();
                          target->set_position(glm::vec3(-4, 0, 2));
                          Animations::JumpWithRotateAndAction(t, target, 1.0f, 0.5f, glm::vec3(0));
                      },
                      true, glm::vec3(-4, 0, 2)},
        KillFirstCase{"RescaleWithEase",
                      [](Transform* t) { Animations::RescaleWithEase(t, 0.5f, 0.5f, Ease::OutBack); }, false,
                      glm::vec3(0)}),
    [](const ::testing::TestParamInfo<KillFirstCase>& info) { return std::string(info.param.name); });

// Without kill first, two tweens of one property run together; each completes, the later one is
// written last in every frame, so it decides where the object ends.
TEST_F(AnimationsTest, HelpersWithoutKillFirstLetEarlierTweensRunToTheirEnd) {
    Transform* const         cash = NewObject("cash");
    std::vector<std::string> done;
    Animations::MoveWithEaseAndDelay(cash, glm::vec3(10, 0, 0), 1.0f, Ease::Linear, 0.0f,
                                     [&done] { done.push_back("first move"); });
    // Same length and same start as the first move but the opposite end, so the final position
    // tells which of the two wrote last.
    Animations::MoveWithEaseAndDelay(cash, glm::vec3(-10, 0, 0), 1.0f, Ease::Linear, 0.0f,
                                     [&done] { done.push_back("second move"); });
    Advance(1.0f);
    ExpectNear(cash->position(), glm::vec3(-10, 0, 0));

    Animations::JumpWithRandomRotateY(cash, glm::vec3(3, 0, 0), 1.0f, 1.0f, 10.0f, 80.0f,
                                      [&done] { done.push_back("first jump"); });
    Animations::JumpWithRandomRotateY(cash, glm::vec3(0, 0, 3), 1.0f, 1.0f, 10.0f, 80.0f,
                                      [&done] { done.push_back("second jump"); });
    Advance(1.0f);
    ExpectNear(cash->position(), glm::vec3(0, 0, 3));
    // The list covers both halves: tweens that end in the same frame complete in the order they
    // were started.
    EXPECT_EQ(done, (std::vector<std::string>{"first move", "second move", "first jump", "second jump"}));
}

// ---- Jumps ----

TEST_F(AnimationsTest, LocalJumpWithRotateArcsAboveTheWayAndRestsExactlyOnItsPoint) {
    Transform* const collector = NewObject("collector");
    // The parent stands 100 units away, so a helper that mixed up local and world space would miss
    // the slot by that much.
    collector->set_position(glm::vec3(100, 0, 0));
    Transform* const token = Engine::GameObject::Create("token", collector)->transform();
    // Values for which start + (end - start) misses end by a rounding step, so only the final
    // snap puts the token exactly on its slot.
    token->set_localPosition(glm::vec3(0.2f, 1.1f, -0.3f));
    const glm::vec3 slot(-0.1f, 0.35f, 0.9f);
    Animations::LocalJumpWithRotate(token, slot, 2.0f, 1.0f, glm::vec3(0, 90, 0));

    Advance(0.5f);
    EXPECT_GT(token->localPosition().y, 1.5f);  // lifted well above the straight way (0.54 here)
    Advance(0.5f);
    // Compared exactly on purpose: a tolerance would hide the rounding step that the final snap
    // removes.
    EXPECT_EQ(token->localPosition(), slot);
    EXPECT_TRUE(SameRotation(token->rotation(), glm::vec3(0, 90, 0)));
}

struct JumpActionCase {
    const char* name;
    bool        withCallback;
};

class AnimationsJumpActionTest : public AnimationsTest,
                                 public ::testing::WithParamInterface<JumpActionCase> {};

TEST_P(AnimationsJumpActionTest, JumpsToWhereTheTargetStoodAtTheCallAndCallsBackAfterBoth) {
    Transform* const token = NewObject();
    Transform* const machine = NewObject("machine");
    machine->set_position(glm::vec3(2, 0, 6));
    int                  calls = 0;
    glm::vec3            positionAtCallback(0);
    glm::quat            rotationAtCallback(1, 0, 0, 0);
    Animations::Callback onComplete;
    // Without a callback onComplete stays empty, and the helper has to finish the jump and the
    // turn without calling it.
    if (GetParam().withCallback) {
        onComplete = [&] {
            // The pose is read inside the callback, because a later look could not show whether
            // jump and turn were both finished when it ran.
            ++calls;
            positionAtCallback = token->position();
            rotationAtCallback = token->rotation();
        };
    }
    Animations::JumpWithRotateAndAction(token, machine, 1.5f, 1.0f, glm::vec3(0, 0, 45), onComplete);
    machine->set_position(glm::vec3(-9, 9, -9));  // read at the call, not followed

    // 15 of the 16 frames of the one-second jump: the callback must still be waiting here and run
    // on the next frame.
    Advance(0.9375f);
    EXPECT_EQ(calls, 0);
    Advance(0.0625f);
    ExpectNear(token->position(), glm::vec3(2, 0, 6));
    EXPECT_TRUE(SameRotation(token->rotation(), glm::vec3(0, 0, 45)));
    if (GetParam().withCallback) {
        EXPECT_EQ(calls, 1);
        ExpectNear(positionAtCallback, glm::vec3(2, 0, 6));
        EXPECT_TRUE(SameRotation(rotationAtCallback, glm::vec3(0, 0, 45)));
    }
    Advance(1.0f);
    EXPECT_EQ(calls, GetParam().withCallback ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, AnimationsJumpActionTest,
                         ::testing::Values(JumpActionCase{"WithOnComplete", true},
                                           JumpActionCase{"WithoutOnComplete", false}),
                         [](const ::testing::TestParamInfo<JumpActionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AnimationsTest, JumpWithRandomRotateYDrawsItsTurnWhenTheJumpStartsAndTurnsInAFraction) {
    Transform* const cash = NewObject("cash");
    Engine::Random::InitState(kSeed);
    // This draw is thrown away. It stands for the one made between the call and the first frame
    // below, so y is the second draw of the sequence. A helper that drew inside the call would get
    // the first value and turn by another angle.
    Engine::Random::Range(0.0f, 1.0f);
    const float y = Engine::Random::Range(10.0f, 80.0f);
    Engine::Random::InitState(kSeed);
    Animations::JumpWithRandomRotateY(cash, glm::vec3(0, 0, 4), 1.0f, 1.0f, 10.0f, 80.0f);
    // A draw made between the call and the first frame: the turn takes the one after it.
    Engine::Random::Range(0.0f, 1.0f);

    Advance(0.25f);  // the 0.15 s turn is over, the jump is not
    EXPECT_TRUE(SameRotation(cash->rotation(), glm::vec3(0, y, 0))) << "expected y " << y;
    EXPECT_GT(glm::distance(cash->position(), glm::vec3(0, 0, 4)), 0.5f);
}

TEST_F(AnimationsTest, JumpWithDestroyLeavesTheObjectInactiveAtItsTargetForAPool) {
    Transform* const             cash = NewObject("cash");
    // The reference tests false once its object is destroyed, which is how the test tells
    // deactivating from destroying.
    const Engine::Ref<Transform> kept(cash);
    bool                         activeAtCallback = true;
    int                          calls = 0;
    Animations::JumpWithDestroy(cash, glm::vec3(1, 2, 3), 1.0f, 0.5f, [&] {
        ++calls;
        // Records the state at callback time: the object is already inactive when the callback
        // runs, so a callback that needs it active has to switch it on.
        activeAtCallback = cash->gameObject()->activeSelf();
    });
    // Seven of the eight frames of the 0.5 s jump; the object must stay visible until it lands.
    Advance(0.4375f);
    EXPECT_TRUE(cash->gameObject()->activeSelf());
    Advance(1.0f);

    ASSERT_TRUE(kept);  // deactivated, not destroyed
    EXPECT_FALSE(cash->gameObject()->activeSelf());
    EXPECT_FALSE(activeAtCallback);
    EXPECT_EQ(calls, 1);
    ExpectNear(cash->position(), glm::vec3(1, 2, 3));
}

// ---- Endless motions ----

// A full turn shows whether the turn goes past 360 degrees; a quarter turn shows whether each loop
// goes on from where the last ended instead of starting over.
class AnimationsInfiniteRotateTest : public AnimationsTest, public ::testing::WithParamInterface<float> {};

TEST_P(AnimationsInfiniteRotateTest, TurnsSteadilyAcrossLoopBoundariesUntilKilled) {
    Transform* const      glow = NewObject("glow");
    const float           degreesPerSecond = GetParam();
    const Tweening::Tween spin =
        Animations::InfiniteLinearFastRotate(glow, glm::vec3(0, degreesPerSecond, 0), 1.0f);
    for (int frame = 1; frame <= 48; ++frame) {  // three loops
        StepFrames(1, kFrame);
        // The expected angle keeps growing across loops. At 90 degrees a loop, frame 24 (1.5 s)
        // expects 135; a loop that started over would stand at 45. ASSERT stops at the first wrong
        // frame instead of repeating the failure.
        const float expected = degreesPerSecond * kFrame * static_cast<float>(frame);
        ASSERT_TRUE(SameRotation(glow->rotation(), glm::vec3(0, expected, 0))) << "frame " << frame;
    }
    ASSERT_TRUE(spin.IsPlaying());

    spin.Kill();
    // The rotation is taken after Kill and must then stay exactly the same, so killing neither
    // finishes the loop nor turns the object back.
    const glm::quat stopped = glow->rotation();
    Advance(0.5f);
    EXPECT_EQ(glow->rotation(), stopped);
}

INSTANTIATE_TEST_SUITE_P(Angles, AnimationsInfiniteRotateTest, ::testing::Values(360.0f, 90.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 360.0f ? std::string("FullTurn")
                                                         : std::string("QuarterTurn");
                         });

TEST_F(AnimationsTest, InfiniteInOutSineMoveYBobsBetweenStartAndEndForEver) {
    Transform* const booster = NewObject("booster");
    booster->set_position(glm::vec3(1, 0, 1));
    const Tweening::Tween bob = Animations::InfiniteInOutSineMoveY(booster, 0.5f, 1.0f);
    Advance(0.25f);
    // A quarter of the way through the in-out sine is about 0.146, so y is about 0.073 here. A
    // linear move would be at 0.125.
    EXPECT_NEAR(booster->position().y, 0.5f * Tweening::EvaluateEase(Ease::InOutSine, 0.25f), 1e-4f);
    // The turning points at whole seconds: up at 1 s, back down at 2 s, and so on. Each direction
    // takes the full second, so one bob lasts two.
    const float expectedY[] = {0.5f, 0.0f, 0.5f, 0.0f};
    Advance(0.75f);
    for (const float y : expectedY) {
        EXPECT_NEAR(booster->position().y, y, 1e-4f);
        Advance(1.0f);
    }
    EXPECT_TRUE(bob.IsPlaying());
    // Only y is driven; x keeps its value to the last bit.
    EXPECT_EQ(booster->position().x, 1.0f);
}

// ---- Single tweens ----

// Helpers that pass their ease, delay and callback through to one tween: each is started with a
// linear ease, so half way through its time the value is half way to the end.
struct SingleTweenCase {
    const char*                                                    name;
    // Has to equal the delay passed inside start, or 0 where the helper is given none; the test
    // waits this long and expects the value not to have moved.
    float                                                          delay;
    float                                                          end;
    // Has to start a linear tween of one second, because the test looks at the value 0.5 s and 1 s
    // after the delay.
    std::function<void(Engine::GameObject*, Animations::Callback)> start;
    std::function<float(Engine::GameObject*)>                      read;
};

class AnimationsSingleTweenTest : public AnimationsTest,
                                  public ::testing::WithParamInterface<SingleTweenCase> {};

TEST_P(AnimationsSingleTweenTest, ReachesTheEndAtItsEaseAfterItsDelayAndCallsBackOnce) {
    Engine::GameObject* const widget = Engine::GameObject::Create("widget");
    // One widget carries every component the cases need, so the same body serves them all and each
    // case picks its own through read and start.
    widget->AddComponent<Engine::RectTransform>();
    widget->AddComponent<Engine::CanvasGroup>();
    widget->AddComponent<Engine::Image>();
    auto* const slider = widget->AddComponent<Engine::Slider>();
    // The slider case ends at 7.3, so the slider's range has to reach beyond that.
    slider->set_maxValue(10.0f);
    // Read rather than assumed, since the helpers start from the current value, which differs
    // between a scale, a position and an alpha.
    const float start = GetParam().read(widget);
    int         calls = 0;
    GetParam().start(widget, [&calls] { ++calls; });

    Advance(GetParam().delay);
    EXPECT_NEAR(GetParam().read(widget), start, 1e-4f);
    Advance(0.5f);
    // For example, a scale going from 1 to 3 must read 2 here. Another ease or a wrong duration
    // would miss the midpoint.
    EXPECT_NEAR(GetParam().read(widget), (start + GetParam().end) / 2.0f, 1e-3f);
    EXPECT_EQ(calls, 0);
    Advance(0.5f);
    EXPECT_NEAR(GetParam().read(widget), GetParam().end, 1e-4f);
    EXPECT_EQ(calls, 1);
    // A second beyond the end, to catch a callback that runs again.
    Advance(1.0f);
    EXPECT_EQ(calls, 1);
}

float ScaleX(Engine::GameObject* o) {
    return o->transform()->localScale().x;
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, AnimationsSingleTweenTest,
    ::testing::Values(
        SingleTweenCase{"RescaleWithEase", 0.0f, 3.0f,
                        [](Engine::GameObject* o, Animations::Callback done) {
                            Animations::RescaleWithEase(o->transform(), 3.0f, 1.0f, Ease::Linear, done);
                        },
                        ScaleX},
        SingleTweenCase{"MoveWithEaseAndDelay", 0.5f, 4.0f,
                        [](Engine::GameObject* o, Animations::Callback done) {
                            Animations::MoveWithEaseAndDelay(o->transform(), glm::vec3(4, 0, 0), 1.0f,
                                                             Ease::Linear, 0.5f, done);
                        },
                        [](Engine::GameObject* o) { return o->transform()->position().x; }},
        SingleTweenCase{
            "CanvasGroupFadeAnimation", 0.0f, 0.0f,
            [](Engine::GameObject* o, Animations::Callback done) {
                Animations::CanvasGroupFadeAnimation(o->GetComponent<Engine::CanvasGroup>(), 0.0f, 1.0f,
                                                     Ease::Linear, done);
            },
            [](Engine::GameObject* o) { return o->GetComponent<Engine::CanvasGroup>()->alpha(); }},
        SingleTweenCase{"CanvasGroupScaleAnimation", 0.0f, 0.0f,
                        [](Engine::GameObject* o, Animations::Callback done) {
                            Animations::CanvasGroupScaleAnimation(o, 0.0f, 1.0f, Ease::Linear, done);
                        },
                        ScaleX},
        SingleTweenCase{"ImageFadeAnimation", 0.75f, 0.2f,
                        [](Engine::GameObject* o, Animations::Callback done) {
                            Animations::ImageFadeAnimation(o->GetComponent<Engine::Image>(), 0.2f, 1.0f,
                                                           Ease::Linear, 0.75f, done);
                        },
                        [](Engine::GameObject* o) { return o->GetComponent<Engine::Image>()->color().a; }},
        SingleTweenCase{"UISlideOnXAnimation", 0.5f, -300.0f,
                        [](Engine::GameObject* o, Animations::Callback done) {
                            // The empty braces leave out the start callback, which comes before
                            // the completion callback in this helper.
                            Animations::UISlideOnXAnimation(o->GetComponent<Engine::RectTransform>(), -300.0f,
                                                            1.0f, Ease::Linear, 0.5f, {}, done);
                        },
                        [](Engine::GameObject* o) {
                            return o->GetComponent<Engine::RectTransform>()->anchoredPosition().x;
                        }},
        SingleTweenCase{"SliderValueAnimation", 0.0f, 7.3f,
                        [](Engine::GameObject* o, Animations::Callback done) {
                            Animations::SliderValueAnimation(o->GetComponent<Engine::Slider>(), 7.3f, 1.0f,
                                                             Ease::Linear, done);
                        },
                        [](Engine::GameObject* o) { return o->GetComponent<Engine::Slider>()->value(); }}),
    [](const ::testing::TestParamInfo<SingleTweenCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationsTest, StartCallbacksRunWhenTheTweenStartsPlayingAfterItsDelay) {
    Engine::GameObject* const panel = Engine::GameObject::Create("panel");
    auto* const               rect = panel->AddComponent<Engine::RectTransform>();
    Transform* const          ball = NewObject("ball");
    std::vector<std::string>  events;
    // The two helpers take their callbacks in opposite order: the slide has start before
    // completion, the rescale completion before start. Swapped arguments would compile and show up
    // only in the order of events.
    Animations::UISlideOnXAnimation(
        rect, 50.0f, 0.5f, Ease::OutQuad, 0.25f, [&events] { events.push_back("slide plays"); },
        [&events] { events.push_back("slide done"); });
    Animations::RescaleWithEase(
        ball, 1.2f, 0.5f, Ease::OutBack, [&events] { events.push_back("grow done"); },
        [&events] { events.push_back("grow plays"); });
    EXPECT_TRUE(events.empty());  // nothing runs inside the call
    StepFrames(1, kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"grow plays"}));
    // The slide waits 0.25 s, so its start callback comes four frames after the first frame, while
    // the undelayed grow has already started.
    Advance(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"grow plays", "slide plays"}));
    // The grow lasts 0.5 s without a delay, the slide 0.25 s of delay plus 0.5 s, so the grow is
    // done first.
    Advance(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"grow plays", "slide plays", "grow done", "slide done"}));
}

TEST_F(AnimationsTest, MoveOnPlayScaleGrowsToOneAlongsideTheMoveAndCallsBackWhenTheScaleEnds) {
    Transform* const gift = NewObject("gift");
    // The helper grows from the present scale, so the gift starts at zero to make the growth
    // visible.
    gift->set_localScale(glm::vec3(0));
    Transform* const stack = NewObject("stack");
    stack->set_position(glm::vec3(0, 0, 8));
    int calls = 0;
    Animations::MoveOnPlayScale(gift, stack, 1.0f, [&calls] { ++calls; });
    // Moved after the call: the gift must still land where the stack stood when the helper was
    // called.
    stack->set_position(glm::vec3(5, 5, 5));

    Advance(0.5f);
    EXPECT_GT(gift->localScale().x, 0.25f);
    EXPECT_LT(gift->localScale().x, 1.0f);
    EXPECT_EQ(calls, 0);
    // The scale began a frame after the move (when the move started playing), so it ends later.
    Advance(0.5f);
    ExpectNear(gift->position(), glm::vec3(0, 0, 8));
    EXPECT_LT(gift->localScale().x, 1.0f);
    EXPECT_EQ(calls, 0);
    // The one extra frame that the scale needs. The callback belongs to the scale, so it comes
    // after the gift has already arrived.
    Advance(0.0625f);
    ExpectNear(gift->localScale(), glm::vec3(1));
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationsTest, ShakeAnimationShakesTheScaleWithinItsStrengthAndSettlesBack) {
    Transform* const ball = NewObject("ball");
    // A resting scale other than 1 shows that the shake goes back to the scale it found and not to
    // a fixed size.
    ball->set_localScale(glm::vec3(2));
    int   calls = 0;
    float farthest = 0;
    Animations::ShakeAnimation(ball, 1.0f, 0.3f, 10, Ease::Linear, [&calls] { ++calls; });
    // 15 of 16 frames are checked one by one, each axis against the strength of 0.3; the last
    // frame is left for the check that the scale has settled.
    for (int frame = 0; frame < 15; ++frame) {
        StepFrames(1, kFrame);
        const glm::vec3 offset = ball->localScale() - glm::vec3(2);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(offset[axis]), 0.3f + 1e-4f);
            farthest = std::max(farthest, std::abs(offset[axis]));
        }
    }
    // Guards against a shake that does nothing, which would pass the upper bound above.
    EXPECT_GT(farthest, 0.05f);
    EXPECT_EQ(calls, 0);
    Advance(0.125f);
    ExpectNear(ball->localScale(), glm::vec3(2));
    EXPECT_EQ(calls, 1);
}

// ---- GrowInAnimation ----

TEST_F(AnimationsTest, GrowInAnimationRunsWhileTheGameIsPausedAndYoyosItsLoopsBeforeOneCallback) {
    Transform* const sign = NewObject("warning sign");
    sign->set_localScale(glm::vec3(1));
    int calls = 0;
    Animations::GrowInAnimation(sign, 2.0f, 1.0f, Ease::Linear, 0.5f, 2, Tweening::LoopType::Yoyo,
                                [&calls] { ++calls; });
    // The scale is set to zero after the call and before the first frame, so the delay and both
    // loops have to run on unscaled time.
    Engine::Time::set_timeScale(0.0f);

    struct Sample {
        float seconds;  // since the call
        float scale;
    };
    // The 0.5 s delay applies once, not before each loop. The first loop then goes from 1 to 2 and
    // the second comes back: at 2.4375 s it is 0.9375 s into the second, so the scale is 2 -
    // 0.9375 = 1.0625.
    const Sample samples[] = {{0.5f, 1.0f}, {1.0f, 1.5f}, {1.5f, 2.0f}, {2.0f, 1.5f}, {2.4375f, 1.0625f}};
    float        elapsed = 0;
    for (const Sample& sample : samples) {
        // Sample times count from the call, so only the difference from the last sample is
        // stepped.
        Advance(sample.seconds - elapsed);
        elapsed = sample.seconds;
        EXPECT_NEAR(sign->localScale().x, sample.scale, 1e-4f) << "at " << sample.seconds << " s";
        EXPECT_EQ(calls, 0) << "at " << sample.seconds << " s";
    }
    Advance(0.0625f);
    ExpectNear(sign->localScale(), glm::vec3(1));
    EXPECT_EQ(calls, 1);
    Advance(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Engine::Time::time(), 0.0f);  // game time stood still throughout
}

// ---- CreateImage ----

TEST_F(AnimationsTest, CreateImageShowsTheSpriteScattersWithinTheScreenRangeThenFliesToTheTarget) {
    Engine::Screen::SetResolution(1080, 1920);
    Engine::GameObject* const icon = Engine::GameObject::Create("big icon");
    auto* const               rect = icon->AddComponent<Engine::RectTransform>();
    auto* const               image = icon->AddComponent<Engine::Image>();
    // Inactive, with stretched anchors, so the checks below prove that CreateImage switches the
    // object on and brings the anchors together when it sets the native size.
    icon->SetActive(false);
    rect->set_anchorMax(glm::vec2(1, 1));
    // A starting point other than zero shows that the scatter is added to the present position and
    // does not replace it.
    icon->transform()->set_localPosition(glm::vec3(10, 20, 0));
    // 200 sprite pixels a unit over the reference 100: the native size is half the sprite's rect.
    const auto star = Engine::Sprite::Create("star", Engine::Rect(0, 0, 128, 96), glm::vec2(0.5f), 200.0f);
    int        arrived = 0;

    // Whole-pixel range of a seventh of 1080 (154), and a drop of at most 150 more.
    Engine::Random::InitState(kSeed);
    // The draws must be made in the helper's order, x before y, with the same bounds: 1080 / 7 is
    // 154 in whole pixels, and 154 + 150 = 304 is the farthest drop.
    const float x = Engine::Random::Range(-154.0f, 154.0f);
    const float y = Engine::Random::Range(-304.0f, 0.0f);
    Engine::Random::InitState(kSeed);
    Animations::CreateImage(image, star, glm::vec3(400, 900, 0), [&arrived] { ++arrived; });

    EXPECT_EQ(image->sprite(), star);
    // 128 x 96 pixels at 100/200 of their size give 64 x 48.
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(64, 48));
    EXPECT_EQ(rect->anchorMax(), rect->anchorMin());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(0.8f));

    StepFrames(1, kFrame);
    // The scale is 0.8 right after the call and 1.5 after one frame, so the larger size is set
    // when the motion starts playing.
    EXPECT_EQ(icon->transform()->localScale(), glm::vec3(1.5f));
    // Eight frames in all, 0.5 s: the scatter is over and the flight to the target starts from
    // here.
    Advance(0.4375f);
    ExpectNear(icon->transform()->localPosition(), glm::vec3(10 + x, 20 + y, 0), 1e-3f);

    Advance(0.6875f);  // 1.1875 s: still flying, on the in-sine curve
    EXPECT_EQ(arrived, 0);
    const glm::vec3 flyStart(10 + x, 20 + y, 0);
    // The flight lasts 0.75 s from 0.5 s on, so after another 0.6875 s it is 11/12 of the way in
    // time. The icon has no parent, so the scattered local position also serves as the world
    // start.
    const float     flown = Tweening::EvaluateEase(Ease::InSine, 0.6875f / 0.75f);
    ExpectNear(icon->transform()->position(), flyStart + (glm::vec3(400, 900, 0) - flyStart) * flown, 1e-2f);
    // The shrink started at 0.5 s and ends at 1.2 s, just after this moment, so the scale must
    // still be a little above its final 0.75.
    EXPECT_GT(icon->transform()->localScale().x, 0.75f);
    Advance(0.0625f);  // 1.25 s: landed, after the 0.7 s shrink
    ExpectNear(icon->transform()->localScale(), glm::vec3(0.75f));
    ExpectNear(icon->transform()->position(), glm::vec3(400, 900, 0), 1e-3f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(AnimationsTest, CreateImageWithoutASpriteIsRefused) {
    auto* const image = Engine::GameObject::Create("big icon")->AddComponent<Engine::Image>();
    // The call has to throw for a null sprite, even with the arrival callback left out.
    EXPECT_THROW(Animations::CreateImage(image, nullptr, glm::vec3(0)), Engine::ArgumentNullException);
}

// ---- EaseInSine ----

TEST(AnimationsEaseInSine, FollowsTheInSineCurve) {
    EXPECT_FLOAT_EQ(Animations::EaseInSine(0.0f), 0.0f);
    // The curve is 1 - cos(t * pi / 2); at 0.5 the cosine is the square root of one half, which
    // gives about 0.293.
    EXPECT_NEAR(Animations::EaseInSine(0.5f), 1.0f - std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(Animations::EaseInSine(1.0f), 1.0f, 1e-6f);
    // Ties the helper to the tween library's own in-sine at points between the ends, so code that
    // mixes the two follows the same curve.
    for (const float t : {0.1f, 0.25f, 0.75f, 0.9f}) {
        EXPECT_NEAR(Animations::EaseInSine(t), Tweening::EvaluateEase(Ease::InSine, t), 1e-5f) << "t " << t;
    }
    // Callers may drive it past the ends; it is the plain curve there, not clamped.
    EXPECT_NEAR(Animations::EaseInSine(2.0f), 2.0f, 1e-6f);
}

}  // namespace

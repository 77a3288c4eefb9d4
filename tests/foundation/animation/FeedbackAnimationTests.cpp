/*
 * Tests animation components by stepping frames by hand and reading the values they animate. A
 * component is added to an inactive object, configured, and then woken by activating the object,
 * which is what starts the animation unless startOnEnable is off. From there the tests follow what
 * happens when the object is disabled, enabled again or destroyed, and whether tweens, completion
 * callbacks, timer tasks and borrowed materials end as they should. The count of active tweens is
 * shared by the whole process and shows whether an animation has left one behind. Coroutine
 * animations for tokens and components built from scene data are checked by the same stepping.
 */
#include "foundation/animation/CanvasGroupAnimation.h"
#include "foundation/animation/FadeOnMoveImage.h"
#include "foundation/animation/FadeOnMoveText.h"
#include "foundation/animation/GatchaTokenGainAnimation.h"
#include "foundation/animation/GrowInAnimation.h"
#include "foundation/animation/MoveAnimation.h"
#include "foundation/animation/SpinAnimation.h"
#include "foundation/animation/TileAnimation.h"
#include "foundation/animation/UpDownEndlessAnimation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace FeedbackAnimationTests {
namespace {

using namespace QuorVella;
using Tweening::Ease;
using Tweening::LoopType;
using Tweening::Tweens;

// A component to start routines on.
class RoutineHost final : public Engine::Behaviour {
    ENGINE_COMPONENT("FeedbackAnimationTests.RoutineHost")
};

// A component on an inactive object, so it is configured before it wakes; `Activate` wakes it.
template <class T>
T* Inactive(const char* name = "Animated") {
    Engine::GameObject* const object = Engine::GameObject::Create(name);
    // Must come before AddComponent; on an active object the component would wake at once and
    // start with its default settings.
    object->SetActive(false);
    return object->AddComponent<T>();
}

template <class T>
T* Activate(T* component) {
    // Wakes the component at once, so the start values can be checked before any frame is stepped.
    component->gameObject()->SetActive(true);
    return component;
}

class FeedbackAnimationTest : public TestSupport::EngineFixture {
protected:
    // Steps frames of `frame` seconds (a quarter second by default, exact in binary) until
    // `seconds` have passed.
    static void Advance(float seconds, float frame = 0.25f) {
        // Rounds to the nearest count: 0.81 s in frames of 0.01 s must be 81 steps, even if the
        // quotient falls just below 81.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::Step(frame);
        }
    }

    // Counts OnComplete invocations.
    int                   completions = 0;
    // The callback holds the fixture's address and adds to one counter, so the count runs on
    // across restarts within a test.
    std::function<void()> CountCompletion() {
        return [this] { ++completions; };
    }
};

TEST_F(FeedbackAnimationTest, AMoveJumpsToItsStartOnEnableAndStopsWhereItIsWhenDisabled) {
    auto* const move = Inactive<MoveAnimation>();
    // A place that is neither the start nor the target, so the jump on enable shows.
    move->transform()->set_localPosition(glm::vec3(9, 9, 9));
    move->startPos = glm::vec3(0, 0, 0);
    move->targetPos = glm::vec3(4, 0, 0);
    move->time = 1.0f;
    move->ease = Ease::Linear;
    move->OnComplete.AddListener(CountCompletion());

    Activate(move);
    // No frame has been stepped yet; enabling alone puts the object at its start.
    EXPECT_EQ(move->transform()->localPosition(), glm::vec3(0, 0, 0));
    Advance(0.5f);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().x, 2.0f);
    Advance(0.5f);
    EXPECT_EQ(move->transform()->localPosition(), glm::vec3(4, 0, 0));
    EXPECT_EQ(completions, 1);

    // Enabled again: back to the start, then disabled halfway.
    move->gameObject()->SetActive(false);
    move->gameObject()->SetActive(true);
    EXPECT_EQ(move->transform()->localPosition(), glm::vec3(0, 0, 0));
    Advance(0.5f);
    // Half way, at x = 2. The move must neither finish later nor report completion.
    move->gameObject()->SetActive(false);
    Advance(2.0f);
    EXPECT_FLOAT_EQ(move->transform()->localPosition().x, 2.0f);
    EXPECT_EQ(completions, 1);
    // Disabling ends the tween altogether instead of pausing it.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(FeedbackAnimationTest, ResetAndStartValuesComeBackAndTheFadesEndOnTheirTargets) {
    Engine::GameObject* const object = Engine::GameObject::Create("Panel");
    object->SetActive(false);
    // The group is in place before the fade wakes and sets its alpha.
    auto* const group = object->AddComponent<Engine::CanvasGroup>();
    auto* const fade = object->AddComponent<CanvasGroupAnimation>();
    fade->startValue = 0.2f;
    fade->targetValue = 0.8f;
    fade->time = 0.5f;
    fade->OnComplete.AddListener(CountCompletion());
    Activate(fade);
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
    EXPECT_EQ(completions, 1);

    fade->StartAnimation();  // resets first
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    Advance(0.25f);
    // Half way through the second run: the alpha goes back to its start value and the tween ends,
    // so the second after it changes nothing.
    fade->ResetAnimations();
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    // Still one, from the first run only; a run that was reset does not count as completed.
    EXPECT_EQ(completions, 1);

    auto* const spin = Inactive<SpinAnimation>();
    spin->StartRotation = glm::quat(glm::radians(glm::vec3(0, 90, 0)));
    // 450 = 360 + 90, so the angle reads 90 at the end just as it did at the start.
    spin->TargetRotation = glm::vec3(0, 450, 0);
    spin->time = 1.0f;
    Activate(spin);
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 90.0f, 1e-3f);
    Advance(1.0f);
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 90.0f, 1e-3f);  // a full turn beyond 360
}

using Factory = std::function<Engine::Behaviour*()>;

struct KindCase {
    const char* name;
    // A function and not a component, because the table is built when tests are registered, while
    // the object has to be created inside a running test.
    Factory     make;  // an endless (or long) animation on an inactive object
};

KindCase MoveCase(bool unscaled) {
    return {unscaled ? "MoveUnscaled" : "MoveScaled", [unscaled]() -> Engine::Behaviour* {
                auto* const move = Inactive<MoveAnimation>();
                move->targetPos = glm::vec3(10, 0, 0);
                move->time = 2.0f;
                // -1 repeats without end, so the tween is still alive whenever a test disables or
                // destroys the object.
                move->loopCount = -1;
                // True runs the move on unscaled time, which goes on while the time scale is 0.
                move->SetUpdate = unscaled;
                return move;
            }};
}

KindCase SpinCase() {
    return {"SpinScaledSetting", []() -> Engine::Behaviour* {
                auto* const spin = Inactive<SpinAnimation>();
                spin->TargetRotation = glm::vec3(0, 180, 0);
                spin->time = 2.0f;
                spin->loopCount = -1;
                spin->SetUpdate = false;  // ignored: a spin always runs on unscaled time
                return spin;
            }};
}

KindCase CanvasCase() {
    return {"CanvasUnscaledSetting", []() -> Engine::Behaviour* {
                Engine::GameObject* const object = Engine::GameObject::Create("Panel");
                object->SetActive(false);
                // Needed by the fade, and also how Reading() recognises this kind.
                object->AddComponent<Engine::CanvasGroup>();
                auto* const fade = object->AddComponent<CanvasGroupAnimation>();
                fade->startValue = 0.0f;
                fade->targetValue = 1.0f;
                fade->time = 2.0f;
                fade->loopCount = -1;
                fade->SetUpdate = true;  // ignored: a canvas fade always runs on game time
                return fade;
            }};
}

KindCase GrowCase(bool unscaled) {
    return {unscaled ? "GrowUnscaled" : "GrowScaled", [unscaled]() -> Engine::Behaviour* {
                auto* const grow = Inactive<GrowInAnimation>();
                grow->startScale = glm::vec3(0.0f);
                grow->endScale = glm::vec3(1.0f);
                grow->time = 2.0f;
                grow->loopCount = -1;
                grow->SetUpdate = unscaled;
                return grow;
            }};
}

// What the animation animates, read as one number.
float Reading(Engine::Behaviour* component) {
    // A canvas fade changes nothing on its transform, so its alpha is read instead.
    if (auto* const group = component->GetComponent<Engine::CanvasGroup>()) {
        return group->alpha();
    }
    const Engine::Transform* const t = component->transform();
    // The other kinds each change one of these three numbers while the other two stand still, so a
    // change in the sum means that the animation moved.
    return t->localPosition().x + t->localScale().x + t->localEulerAngles().y;
}

class FeedbackLoopTest : public FeedbackAnimationTest, public ::testing::WithParamInterface<KindCase> {};

// The same steps are run for a move, a spin, a canvas fade and a grow.
TEST_P(FeedbackLoopTest, EndlessLoopsStopWhenDisabledAndWhenDestroyed) {
    Engine::Behaviour* const component = Activate(GetParam().make());
    Advance(0.5f);
    EXPECT_GE(Tweens::TotalActiveTweens(), 1);
    const float reading = Reading(component);
    component->gameObject()->SetActive(false);
    // Checked with no frame in between: the tween is gone as soon as the object is disabled.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    Advance(0.5f);
    // Exact equality is right here, as nothing may write to the object any more.
    EXPECT_EQ(Reading(component), reading);

    // Enabling starts a new tween, which the destruction below then has to end.
    component->gameObject()->SetActive(true);
    Advance(0.5f);
    EXPECT_GE(Tweens::TotalActiveTweens(), 1);
    Engine::DestroyImmediate(component->gameObject());
    Advance(0.5f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FeedbackLoopTest,
                         ::testing::Values(MoveCase(false), SpinCase(), CanvasCase(), GrowCase(false)),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

struct TimeScaleCase {
    KindCase kind;
    // The expected outcome follows the clock a kind really uses, which for a spin and a canvas
    // fade is not what SetUpdate says.
    bool     movesWhilePaused;
};

class FeedbackTimeScaleTest : public FeedbackAnimationTest,
                              public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(FeedbackTimeScaleTest, OnlyUnscaledAnimationsGoOnWhileTheGameIsFrozen) {
    Engine::Behaviour* const component = Activate(GetParam().kind.make());
    // Set once the animation is running, so a start on enable is not part of what is measured.
    Engine::Time::set_timeScale(0.0f);
    const float before = Reading(component);
    // Frames still pass with their full unscaled length, while game time stands still.
    Advance(0.5f);
    // Compares two booleans, so an animation that moves when it should not fails just like one
    // that stands still when it should move.
    EXPECT_EQ(Reading(component) != before, GetParam().movesWhilePaused);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FeedbackTimeScaleTest,
    ::testing::Values(TimeScaleCase{MoveCase(false), false}, TimeScaleCase{MoveCase(true), true},
                      TimeScaleCase{SpinCase(), true}, TimeScaleCase{CanvasCase(), false},
                      TimeScaleCase{GrowCase(false), false}, TimeScaleCase{GrowCase(true), true}),
    [](const ::testing::TestParamInfo<TimeScaleCase>& info) { return std::string(info.param.kind.name); });

// Animation()'s task is a timer only: of `delay` + `time` for a spin, of `time` for the others.
TEST_F(FeedbackAnimationTest, AnimationTasksAreTimersOfTheirOwnLength) {
    auto* const spin = Inactive<SpinAnimation>();
    auto* const move = Inactive<MoveAnimation>();
    auto* const grow = Inactive<GrowInAnimation>();
    // Otherwise activating the objects would already start the animations, before the calls to
    // Animation() below.
    spin->startOnEnable = move->startOnEnable = grow->startOnEnable = false;
    spin->delay = move->delay = grow->delay = 0.5f;
    spin->time = move->time = grow->time = 1.0f;
    move->targetPos = glm::vec3(1, 0, 0);
    move->ease = Ease::Linear;
    Activate(spin);
    Activate(move);
    Activate(grow);

    // The timers start together. With a delay of 0.5 and a time of 1, the spin's ends at 1.5 s and
    // the other two at 1 s.
    Engine::Task<void> spinTask = spin->Animation();
    Engine::Task<void> moveTask = move->Animation();
    Engine::Task<void> growTask = grow->Animation();
    Advance(0.75f);
    EXPECT_FALSE(moveTask.IsCompleted());
    Advance(0.25f);
    EXPECT_TRUE(moveTask.IsCompletedSuccessfully());
    EXPECT_TRUE(growTask.IsCompletedSuccessfully());
    // At 1 s the spin's timer still has its delay of 0.5 s to make up.
    EXPECT_FALSE(spinTask.IsCompleted());
    // The tween does wait for its delay: (1.0 - 0.5) / 1.0 = 0.5 of the way. Code that awaits this
    // task therefore goes on before a delayed move has arrived.
    EXPECT_FLOAT_EQ(move->transform()->localPosition().x, 0.5f);  // the move is half way
    Advance(0.25f);
    EXPECT_FALSE(spinTask.IsCompleted());
    Advance(0.25f);
    EXPECT_TRUE(spinTask.IsCompletedSuccessfully());
    // At 1.5 s, delay plus time, the move is done, half a second after its task.
    EXPECT_FLOAT_EQ(move->transform()->localPosition().x, 1.0f);
}

TEST_F(FeedbackAnimationTest, ATimerOfADestroyedAnimationIsCancelled) {
    auto* const move = Activate(Inactive<MoveAnimation>());
    // The time is set before Animation() is called, so the timer still has a second to run when
    // the object goes.
    move->time = 1.0f;
    Engine::Task<void> task = move->Animation();
    Engine::DestroyImmediate(move->gameObject());
    // Cancelled during the destruction itself, so a waiting caller is released and does not see a
    // success.
    EXPECT_TRUE(task.IsCanceled());
}

struct GrowCompletionCase {
    const char* name;
    float       onCompleteDelay;
    float       disableAt;    // seconds after enabling; < 0: never
    bool        destroy;      // destroyed instead of disabled
    // Measured from enabling, in whole quarter seconds, and compared exactly with the time the
    // loop records.
    float       completesAt;  // < 0: never
};

class GrowInCompletionTest : public FeedbackAnimationTest,
                             public ::testing::WithParamInterface<GrowCompletionCase> {};

TEST_P(GrowInCompletionTest, OnCompleteFollowsTheTweenAfterItsDelay) {
    const GrowCompletionCase& c = GetParam();
    auto* const               grow = Inactive<GrowInAnimation>();
    // Differs from both the start and the end scale, so the check after activation proves that the
    // start scale was applied.
    grow->transform()->set_localScale(glm::vec3(5.0f));
    grow->startScale = glm::vec3(0.25f);
    grow->endScale = glm::vec3(1.0f);
    grow->time = 1.0f;
    grow->onCompleteDelay = c.onCompleteDelay;
    grow->OnComplete.AddListener(CountCompletion());
    Activate(grow);
    EXPECT_EQ(grow->transform()->localScale(), glm::vec3(0.25f));

    float elapsed = 0.0f;
    // The same -1 that the table uses for never, so one comparison covers both outcomes.
    float completedAt = -1.0f;
    while (elapsed < 3.0f) {
        // Exact comparison works because elapsed grows in steps of 0.25, which binary floats hold
        // without rounding.
        if (c.disableAt >= 0.0f && elapsed == c.disableAt) {
            if (c.destroy) {
                Engine::DestroyImmediate(grow->gameObject());
            } else {
                grow->gameObject()->SetActive(false);
            }
        }
        Advance(0.25f);
        elapsed += 0.25f;
        // Keeps only the first completion time; a second completion would show in the count below.
        if (completions > 0 && completedAt < 0.0f) {
            completedAt = elapsed;
        }
    }
    EXPECT_EQ(completedAt, c.completesAt);
    EXPECT_EQ(completions, c.completesAt < 0.0f ? 0 : 1);
    // Rows with a disable time are left out: their tween may have stopped early, or the object may
    // no longer exist.
    if (c.disableAt < 0.0f) {
        EXPECT_EQ(grow->transform()->localScale(), glm::vec3(1.0f));
    }
}

// The tween ends at 1 s and the delay follows. Disabled at 1.25 s, during the wait, the callback
// still comes at 1 + 0.5 = 1.5 s; destroyed at that moment, it never comes. Disabled at 0.5 s, the
// tween does not finish, so there is no wait at all.
INSTANTIATE_TEST_SUITE_P(
    Delays, GrowInCompletionTest,
    ::testing::Values(GrowCompletionCase{"AtOnce", 0.0f, -1.0f, false, 1.0f},
                      GrowCompletionCase{"QuarterSecondLater", 0.25f, -1.0f, false, 1.25f},
                      GrowCompletionCase{"DisabledDuringTheWait", 0.5f, 1.25f, false, 1.5f},
                      GrowCompletionCase{"DisabledBeforeTheEnd", 0.0f, 0.5f, false, -1.0f},
                      GrowCompletionCase{"DestroyedDuringTheWait", 0.5f, 1.25f, true, -1.0f}),
    [](const ::testing::TestParamInfo<GrowCompletionCase>& info) { return std::string(info.param.name); });

TEST_F(FeedbackAnimationTest, AMarkerBobsForEverPausesWhenDisabledAndRestartsWhenEnabled) {
    auto* const marker = Inactive<UpDownEndlessAnimation>();
    marker->transform()->set_localPosition(glm::vec3(0, 1, 0));
    marker->targetYAxis = 3.0f;
    marker->animationTime = 1.0f;
    marker->ease = Ease::Linear;
    // Yoyo runs each second loop backwards: y goes from 1 to 3 in the first second and back to 1
    // in the next.
    marker->loopType = LoopType::Yoyo;
    Activate(marker);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 3.0f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 1.0f);
    Advance(0.5f);
    // At 2.5 s the third loop is half way up: 1 + 0.5 * 2 = 2.
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 2.0f);

    marker->gameObject()->SetActive(false);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 2.0f);
    // Here disabling only pauses: the tween stays alive, unlike that of a move.
    EXPECT_TRUE(marker->tween.IsActive());

    // Enabling rewinds the kept tween instead of letting it go on from y = 2.
    marker->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 1.0f);  // from its beginning
    Advance(0.75f);
    // 1 + 0.75 * 2 = 2.5, counted from the restart.
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 2.5f);

    Engine::DestroyImmediate(marker->gameObject());
    // A paused or endless tween does not end by itself, so destruction has to remove it.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

struct FadeCase {
    const char*                                           name;
    // Adds the graphic and its fade to the given object and returns the graphic through its base
    // class.
    std::function<Engine::Graphic*(Engine::GameObject*)>  addGraphic;
    std::function<void(Engine::GameObject*, bool moving)> tell;  // the player starts or stops
};

class FadeOnMoveTest : public FeedbackAnimationTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeOnMoveTest, TheGraphicFadesWhileThePlayerMovesAndEndsAtItsOwnAlpha) {
    Engine::GameObject* const object = Engine::GameObject::Create("Hud");
    object->SetActive(false);
    Engine::Graphic* const graphic = GetParam().addGraphic(object);
    // This alpha is what the fade must return to; it is set while the object is inactive, before
    // the fade wakes.
    graphic->set_color(Engine::Color(1, 1, 1, 0.8f));
    object->SetActive(true);

    GetParam().tell(object, true);
    Advance(0.25f);
    // fadePercentage is the alpha itself and not a share of the graphic's own: 0.25, not 0.8 *
    // 0.25 = 0.2.
    EXPECT_FLOAT_EQ(graphic->color().a, 0.25f);
    GetParam().tell(object, false);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(graphic->color().a, 0.8f);

    // Started and stopped within 0.2 s: the later fade has the last word.
    GetParam().tell(object, true);
    // Two frames of 0.05 s, so the fade out is still under way when the player stops.
    Advance(0.1f, 0.05f);
    EXPECT_LT(graphic->color().a, 0.8f);
    GetParam().tell(object, false);
    // Long enough for both fades to have ended, so an earlier fade still writing would leave the
    // alpha away from 0.8.
    Advance(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(graphic->color().a, 0.8f);
}

// Binds one pair of concrete types into the two functions, so a single test body serves images and
// text. Inside, Graphic is the concrete class and Engine::Graphic the common base.
template <class Fade, class Graphic>
FadeCase MakeFadeCase(const char* name) {
    return {name,
            [](Engine::GameObject* object) -> Engine::Graphic* {
                Engine::Graphic* const graphic = object->AddComponent<Graphic>();
                // The graphic is added first, so the fade finds it on the object.
                object->AddComponent<Fade>()->fadePercentage = 0.25f;
                return graphic;
            },
            [](Engine::GameObject* object, bool moving) {
                Fade* const fade = object->GetComponent<Fade>();
                if (moving) {
                    fade->OnPlayerMove();
                } else {
                    fade->OnPlayerStop();
                }
            }};
}

// The graphic is added inactive with the fade; its alpha is set before the object wakes.
INSTANTIATE_TEST_SUITE_P(Graphics, FadeOnMoveTest,
                         ::testing::Values(MakeFadeCase<FadeOnMoveImage, Engine::Image>("Image"),
                                           MakeFadeCase<FadeOnMoveText, Engine::TextLabel>("Text")),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                             return std::string(info.param.name);
                         });

class TileAnimationTest : public FeedbackAnimationTest {
protected:
    void SetUp() override {
        FeedbackAnimationTest::SetUp();
        shared = Engine::Material::Create("Tile");
        // The shared material starts black, so a glow written to it by mistake would show up at
        // the end.
        shared->SetColor(TileAnimation::EmissionProperty, Engine::Color(0, 0, 0, 1));
        Engine::GameObject* const object = Engine::GameObject::Create("Tile");
        // Left inactive, so that each test decides when the glow begins.
        object->SetActive(false);
        renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->set_sharedMaterial(shared);
        tile = object->AddComponent<TileAnimation>();
        tile->targetRenderer.Reset(renderer);
    }

    std::shared_ptr<Engine::Material> shared;
    Engine::MeshRenderer*             renderer = nullptr;
    TileAnimation*                    tile = nullptr;
};

TEST_F(TileAnimationTest, AGlowRampsACopyThreeTimesAndGivesTheSharedMaterialBack) {
    tile->gameObject()->SetActive(true);
    EXPECT_TRUE(tile->IsGlowing());
    // Owning the copy keeps it alive after the renderer has dropped it, so its final colour can
    // still be read.
    const std::shared_ptr<Engine::Material> copy = renderer->sharedMaterial();
    EXPECT_NE(copy, shared);

    float brightest = 0.0f;
    int   frames = 0;
    int   peaks = 0;
    bool  rising = true;
    float last = 0.0f;
    // The frame limit of 600, ten seconds, turns a glow that never ends into a failed check
    // instead of a hang.
    while (tile->IsGlowing() && frames < 600) {
        Engine::Runtime::Step(1.0f / 60.0f);
        ++frames;
        const float red = copy->GetColor(TileAnimation::EmissionProperty).r;
        brightest = std::max(brightest, red);
        // Only the first fall after a rise counts, so each ramp down adds one peak however many
        // frames it lasts.
        if (rising && red < last) {
            ++peaks;
        }
        // An unchanged value counts as rising, so a frame that repeats the peak does not end it
        // early.
        rising = red >= last;
        last = red;
    }
    // Exactly 1: the ramp has to land on full brightness, not just near it.
    EXPECT_EQ(brightest, 1.0f);
    EXPECT_EQ(peaks, 3);
    // Three cycles of up and down make six ramps: 6 * 0.3 = 1.8 s, or 108 frames. The tolerance
    // leaves about nine frames for ramps that end late.
    EXPECT_NEAR(frames / 60.0f, 1.8f, 0.15f);  // six ramps of 0.3 s, each ending on a frame
    EXPECT_EQ(renderer->sharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor(TileAnimation::EmissionProperty), Engine::Color(0, 0, 0, 1));
    // The glow fades its copy back to black before letting go of it.
    EXPECT_EQ(copy->GetColor(TileAnimation::EmissionProperty), Engine::Color(0, 0, 0, 1));
    EXPECT_EQ(tile->remainingCycles, 0);
}

TEST_F(TileAnimationTest, AGlowCutShortOrRestartedLeavesNoCopyBehind) {
    tile->gameObject()->SetActive(true);
    Advance(0.5f, 0.05f);
    // Cut off 0.5 s into a glow of 1.8 s; the shared material must be back at once, with no frame
    // stepped.
    tile->gameObject()->SetActive(false);
    EXPECT_FALSE(tile->IsGlowing());
    EXPECT_EQ(renderer->sharedMaterial(), shared);

    tile->gameObject()->SetActive(true);
    Advance(0.5f, 0.05f);
    // Called while a glow is running, so the renderer holds a copy at this moment. That copy must
    // not be taken for the shared material to give back later.
    tile->Animate();  // a new glow from black
    EXPECT_EQ(tile->remainingCycles, 3);
    // Longer than a whole new glow of 1.8 s.
    Advance(3.0f, 0.05f);
    EXPECT_FALSE(tile->IsGlowing());
    EXPECT_EQ(renderer->sharedMaterial(), shared);

    tile->remainingCycles = 0;
    // Only refills the cycle count; it does not start a glow.
    tile->ResetVariables();
    EXPECT_EQ(tile->remainingCycles, 3);
    EXPECT_FALSE(tile->IsGlowing());
}

TEST_F(FeedbackAnimationTest, GachaTokensRiseToTheirBandAndLandOnTheTarget) {
    // A fixed seed makes the random pop-up places the same on every run.
    Engine::Random::InitState(7);
    Engine::Transform* const spawn = Engine::GameObject::Create("Machine")->transform();
    // High above the band checked below, so the tokens' height after the pop-up cannot simply be
    // the spawn height.
    spawn->set_position(glm::vec3(10, 50, -5));
    Engine::Transform* const target = Engine::GameObject::Create("Player")->transform();
    target->set_position(glm::vec3(11, 2, -4));
    auto* const                    host = Engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    const GatchaTokenGainAnimation animation(spawn, target);

    constexpr int                   TokenCount = 12;
    std::vector<Engine::Transform*> tokens;
    int                             landed = 0;
    // One const animation object serves all twelve tokens, so the progress of each has to live in
    // its own routine.
    for (int i = 0; i < TokenCount; ++i) {
        tokens.push_back(Engine::GameObject::Create("Token")->transform());
        host->StartCoroutine(animation.GatchaTokenAnimation(tokens.back(), [&landed] { ++landed; }));
    }
    for (Engine::Transform* token : tokens) {
        // Holds before the first frame: starting the routine already puts the token at the spawn
        // point.
        EXPECT_EQ(token->position(), glm::vec3(10, 50, -5));
    }

    // At the end of the pop-up (one 1/100 s frame into the homing, which barely moves them).
    Advance(0.81f, 0.01f);
    for (Engine::Transform* token : tokens) {
        const glm::vec3 p = token->position();
        EXPECT_GE(p.y, 1.0f - 0.01f);
        EXPECT_LE(p.y, 4.0f + 0.01f);
        // Sideways the tokens scatter around the spawn point at x = 10 and z = -5, by at most 3 on
        // each axis.
        EXPECT_LE(std::abs(p.x - 10.0f), 3.0f + 0.01f);
        EXPECT_LE(std::abs(p.z + 5.0f), 3.0f + 0.01f);
        // Grown to 1.25; the shrink back to 1 has just begun.
        EXPECT_GT(token->localScale().x, 1.2f);
        EXPECT_LE(token->localScale().x, 1.25f);
    }
    EXPECT_EQ(landed, 0);

    Advance(0.5f, 0.01f);
    // One callback for each token, and none before the homing ended.
    EXPECT_EQ(landed, TokenCount);
    for (Engine::Transform* token : tokens) {
        // A last frame short of the target.
        EXPECT_NEAR(glm::distance(token->position(), target->position()), 0.0f, 0.05f);
        EXPECT_FLOAT_EQ(token->localScale().x, 1.0f);
    }
}

TEST_F(FeedbackAnimationTest, AGachaTokenHomesOnAMovingTargetAndAVanishedTargetStillCompletes) {
    Engine::Transform* const       target = Engine::GameObject::Create("Player")->transform();
    auto* const                    host = Engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    Engine::Transform* const       token = Engine::GameObject::Create("Token")->transform();
    // The spawn point is null here, and both routines started below are still expected to run to
    // their end.
    const GatchaTokenGainAnimation animation(nullptr, target);

    host->StartCoroutine(animation.MoveToPlayer(1.0f, token));
    Advance(0.5f);
    // Token and target both stood at the origin until now, so all of the distance checked next
    // comes from this change.
    target->set_position(glm::vec3(0, 0, 10));
    Advance(0.25f);
    // Three frames in: e = 1 - cos(0.75 * pi / 2) of the way to where the target is now.
    EXPECT_NEAR(token->position().z, 10.0f * (1.0f - std::cos(0.75f * 3.14159265f / 2.0f)), 1e-4f);
    Advance(0.5f);
    EXPECT_LT(token->position().z, 10.0f);  // stops a last frame short

    int done = 0;
    host->StartCoroutine(animation.GatchaTokenAnimation(token, [&done] { ++done; }));
    // The routine has started but no frame has passed, so it loses its target early on.
    Engine::DestroyImmediate(target->gameObject());
    Advance(1.5f);
    // The callback still comes once, so code that waits for it to book the token is not left
    // hanging.
    EXPECT_EQ(done, 1);
}

// The components come from scene data by their type names, with their settings.
TEST_F(FeedbackAnimationTest, SceneDataBuildsTheComponentsWithTheirSettings) {
    // Fields are matched by name and enums are stored as numbers: ease 1 must load as Linear and
    // loopType 1 as Yoyo, so reordering those enums would change existing scenes.
    WriteContent("scenes/hud.json", R"({"objects": [
        {"name": "Panel", "transform": {"position": [5, 5, 5]}, "components": [
            {"type": "MoveAnimation", "fields": {"startPos": [1, 0, 0], "targetPos": [3, 0, 0], "time": 0.5,
                                                 "ease": 1, "loopCount": 1, "delay": 0.25}}]},
        {"name": "Marker", "components": [
            {"type": "UpDownEndlessAnimation", "fields": {"targetYAxis": 2, "animationTime": 0.5, "ease": 1,
                                                          "loopType": 1}}]},
        {"name": "Badge", "transform": {"scale": [3, 3, 3]}, "components": [
            {"type": "GrowInAnimation", "fields": {"startScale": [0, 0, 0], "endScale": [2, 2, 2], "time": 0.5,
                                                   "onCompleteDelay": 0.25, "startOnEnable": false}}]}]})");
    // The name matches scenes/hud.json, and the objects can be found as soon as the call returns.
    Engine::SceneManager::LoadSceneNow("hud");
    auto* const move = Engine::GameObject::Find("Panel")->GetComponent<MoveAnimation>();
    auto* const marker = Engine::GameObject::Find("Marker")->GetComponent<UpDownEndlessAnimation>();
    auto* const grow = Engine::GameObject::Find("Badge")->GetComponent<GrowInAnimation>();
    // ASSERT, because the pointers are dereferenced from here on; a null means the type name was
    // not resolved.
    ASSERT_NE(move, nullptr);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(move->ease, Ease::Linear);
    EXPECT_FLOAT_EQ(move->delay, 0.25f);
    // The start position is applied at once, in spite of the delay of 0.25 s, and replaces the (5,
    // 5, 5) from the scene.
    EXPECT_EQ(move->transform()->localPosition(), glm::vec3(1, 0, 0));  // started on enable
    EXPECT_EQ(marker->loopType, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(grow->onCompleteDelay, 0.25f);
    // With startOnEnable off the badge keeps the scale from its transform instead of taking
    // startScale.
    EXPECT_EQ(grow->transform()->localScale(), glm::vec3(3.0f));  // not started
    // The marker's first loop of 0.5 s ends here, at the top.
    Advance(0.5f);
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().y, 2.0f);
    // Brings the total to 0.75 s, the move's delay of 0.25 plus its time of 0.5.
    Advance(0.25f);
    EXPECT_EQ(move->transform()->localPosition(), glm::vec3(3, 0, 0));
}

}  // namespace
}  // namespace FeedbackAnimationTests

/*
 * Checks the animator as a state machine moved on by time: parameters and triggers open
 * transitions, state time passes clip events, and the events go to a receiver on the object.
 * AnimatorTest builds a character controller, an EventRecorder and an Animator, and some tests
 * swap in a smaller controller. Calling Update directly gives times that can be worked out by
 * hand, while StepFrames brings in the frame loop and its clock. The last two tests load
 * controllers from JSON, one that works and several that must be refused.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/animation/IAnimationEventReceiver.h"
#include "tests/platform/engine/media/MediaFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Records the "AnimationEvent" calls it receives, as a model's event forwarder would.
class EventRecorder : public Behaviour, public IAnimationEventReceiver {
    // The scene JSON in the content test adds the component by this string, which differs from the
    // class name, so the two places must stay in step.
    ENGINE_COMPONENT("AnimationEventRecorder")

public:
    std::vector<std::string>              calls;
    std::function<void(std::string_view)> onEvent;

    // The return value tells the caller whether the event was taken. Method names other than
    // "AnimationEvent" are refused, which the test for events without a receiver relies on.
    bool OnAnimationEvent(std::string_view method, std::string_view argument) override {
        if (method != "AnimationEvent") {
            return false;
        }
        // Recorded before the callback runs, so the call is on the list even when the callback
        // moves the animator to another state. The argument is copied because a string_view owns
        // no text.
        calls.emplace_back(argument);
        // Calling an empty std::function would throw, and most tests set no callback.
        if (onEvent) {
            onEvent(argument);
        }
        return true;
    }
};

ENGINE_REGISTER_COMPONENT(EventRecorder);

AnimationEvent Event(float time, std::string argument) {
    return {time, "AnimationEvent", std::move(argument)};
}

// Builds a transition driven by conditions alone, leaving the exit time fields at their defaults.
// An empty from lets it start in whichever state is current, which is how the swing can interrupt
// a run.
AnimatorStateTransition When(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
    AnimatorStateTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    return transition;
}

// Builds a transition with no conditions: reaching the exit time is enough to take it.
AnimatorStateTransition AfterExit(std::string from, std::string to, float exitTime) {
    AnimatorStateTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.hasExitTime = true;
    transition.exitTime = exitTime;
    return transition;
}

class AnimatorTest : public TestSupport::MediaFixture {
protected:
    // A character: idle and run loop, a one-second swing that calls events, back to idle at its end.
    void SetUp() override {
        MediaFixture::SetUp();
        idle = AnimationClip::Create("Idle", 2.0f, true);
        run = AnimationClip::Create("Run", 0.5f, true);
        swing = AnimationClip::Create("Swing", 1.0f, false,
                                      {Event(0.0f, "Start"), Event(0.5f, "Hit"), Event(1.0f, "End")});
        // Run, Idle and Swing each name both a parameter and a state, and the two kinds do not
        // clash. Idle is an Int whose default is 1, and SwingSpeed scales the speed of the Swing
        // state with a neutral default of 1.
        controller = RuntimeAnimatorController::Create(
            "Character",
            {{"Run", Type::Bool},
             {"Velocity", Type::Float},
             {"Idle", Type::Int, 0, 1},
             {"Swing", Type::Trigger},
             {"SwingSpeed", Type::Float, 1.0f}},
            {{"Idle", idle}, {"Run", run}, {"Swing", swing, 1.0f, "SwingSpeed"}},
            {When("Idle", "Run", {{"Run", Mode::If}}), When("Run", "Idle", {{"Run", Mode::IfNot}}),
             When("", "Swing", {{"Swing", Mode::If}}), AfterExit("Swing", "Idle", 1.0f)},
            "Idle");
        object = GameObject::Create("Model");
        recorder = object->AddComponent<EventRecorder>();
        animator = object->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(controller);
    }

    // Looks at layer 0 only. The state may be given by its short name or with its layer, as in
    // "Base Layer.Run".
    bool In(std::string_view state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    // The controller's states use these same clip objects, so an event added to a clip during a
    // test is seen by the animator.
    std::shared_ptr<AnimationClip>             idle, run, swing;
    std::shared_ptr<RuntimeAnimatorController> controller;
    GameObject*                                object = nullptr;
    EventRecorder*                             recorder = nullptr;
    Animator*                                  animator = nullptr;
};

// These checks run at compile time, so StringToHash must stay constexpr. Both constants lie above
// the largest int and become negative in the cast, so a negative hash is a valid id and not a sign
// of failure.
static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u), "FNV-1a offset basis");
static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu), "FNV-1a of \"a\"");

TEST_F(AnimatorTest, ParametersReadBackByNameAndByHashWithTheirDefaults) {
    EXPECT_EQ(animator->parameterCount(), 5);
    EXPECT_EQ(animator->GetInteger("Idle"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("SwingSpeed"), 1.0f);

    // Values are written by hash and read by name, and the other way round, to show that both
    // forms reach the same parameter.
    const int velocity = Animator::StringToHash("Velocity");
    animator->SetFloat(velocity, 2.5f);
    animator->SetBool("Run", true);
    animator->SetInteger(Animator::StringToHash("Idle"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 2.5f);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Run")));
    EXPECT_EQ(animator->GetInteger("Idle"), 3);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    LogCapture log;
    // A parameter of the wrong type is reported with the same words as one that is absent, and its
    // value stays at 0.
    animator->SetBool("Velocity", true);  // a float
    animator->SetFloat("Speed", 1.0f);
    // Given only a hash, the warning cannot name the parameter, so it prints the number instead.
    animator->SetInteger(Animator::StringToHash("Nope"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Parameter 'Velocity' does not exist."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Parameter 'Speed' does not exist."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Parameter 'Hash " +
                                                    std::to_string(Animator::StringToHash("Nope")) +
                                                    "' does not exist."));

    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    // Drops the earlier warnings, so the count below covers just the two calls on the animator
    // without a controller.
    log.Clear();
    bare->SetBool("Run", true);
    bare->Play("Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator is not playing an AnimatorController"));
}

TEST_F(AnimatorTest, TransitionsFollowBoolsAndTriggersAndATriggerIsUsedUp) {
    EXPECT_TRUE(In("Idle"));
    animator->SetBool("Run", true);
    // A single Update is enough to take the transition, and the new state is reported right after
    // it.
    animator->Update(0.1f);
    EXPECT_TRUE(In("Run"));
    EXPECT_TRUE(In("Base Layer.Run"));

    animator->SetTrigger("Swing");
    animator->Update(0.1f);
    EXPECT_TRUE(In("Swing"));
    EXPECT_TRUE(animator->GetBool("Run")) << "a bool stays as set";
    animator->Update(0.1f);
    EXPECT_TRUE(In("Swing")) << "the trigger was used up by the transition it fired";

    // Cleared before the swing ends; otherwise Idle's transition to Run would be open again as
    // soon as Idle is reached.
    animator->SetBool("Run", false);
    animator->Update(1.0f);  // the swing reaches its exit time
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, AnUnusedTriggerStaysSetUntilReset) {
    // This controller has no transitions, so nothing can use up the trigger.
    auto calm = RuntimeAnimatorController::Create("Calm", {{"Wave", Type::Trigger}}, {{"Idle", idle}});
    animator->set_runtimeAnimatorController(calm);
    animator->SetTrigger("Wave");
    animator->Update(0.5f);
    // GetBool reads triggers too, which is how the tests see whether one is still set.
    EXPECT_TRUE(animator->GetBool("Wave"));
    animator->ResetTrigger("Wave");
    EXPECT_FALSE(animator->GetBool("Wave"));
}

TEST_F(AnimatorTest, ConditionsCompareNumbersAgainstTheirThresholds) {
    struct Case {
        Mode  mode;
        float threshold;
        float velocity;
        int   idle;
        bool  moves;
    };
    // Each row runs one condition from Idle to Run. The second shows that Greater is strict: 0.1
    // against a threshold of 0.1 does not move.
    const Case cases[] = {
        {Mode::Greater, 0.1f, 0.2f, 0, true}, {Mode::Greater, 0.1f, 0.1f, 0, false},
        {Mode::Less, 0.1f, 0.05f, 0, true},   {Mode::Equals, 2, 0, 2, true},
        {Mode::Equals, 2, 0, 3, false},       {Mode::NotEqual, 2, 0, 3, true},
    };
    for (const Case& c : cases) {
        // Equals and NotEqual are tried on the Int parameter, Greater and Less on the Float one.
        const bool onInt = c.mode == Mode::Equals || c.mode == Mode::NotEqual;
        auto       numbers = RuntimeAnimatorController::Create(
                  "Numbers", {{"Velocity", Type::Float}, {"Idle", Type::Int}}, {{"Idle", idle}, {"Run", run}},
                  {When("Idle", "Run", {{onInt ? "Idle" : "Velocity", c.mode, c.threshold}})});
        // Setting a new controller puts the animator back into Idle, so a case that moved to Run
        // cannot affect the next.
        animator->set_runtimeAnimatorController(numbers);
        animator->SetFloat("Velocity", c.velocity);
        animator->SetInteger("Idle", c.idle);
        animator->Update(0.1f);
        EXPECT_EQ(In("Run"), c.moves) << ToString(c.mode) << " " << c.threshold;
    }
}

TEST_F(AnimatorTest, EventsFireOnceEachAtTheirTimeInTheFrameLoop) {
    animator->Play("Swing");
    // Keeps the frame number beside each argument, so the comparison checks order, timing and that
    // nothing fires twice.
    std::vector<std::pair<std::string, int>> fired;
    recorder->onEvent = [&](std::string_view argument) { fired.emplace_back(argument, Time::frameCount()); };
    StepFrames(12, 0.1f);
    // Updates cover [0, 0.1), [0.1, 0.2), ...; the end event fires on arriving at the end.
    const std::vector<std::pair<std::string, int>> expected = {{"Start", 1}, {"Hit", 5}, {"End", 10}};
    EXPECT_EQ(fired, expected);
    // Twelve steps make 1.2 s, past the end of the one-second swing, so the exit transition has
    // been taken as well.
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsOnEveryLoopEvenInOneLongUpdate) {
    run->AddEvent(Event(0.25f, "Step"));
    animator->SetBool("Run", true);
    // Only takes the transition: this 0.01 s is not added to the time spent in Run, as the final
    // check shows.
    animator->Update(0.01f);
    ASSERT_TRUE(In("Run"));
    animator->Update(0.3f);  // passes 0.25
    EXPECT_EQ(recorder->calls.size(), 1u);
    animator->Update(1.0f);  // 0.31 .. 1.31 passes 0.75 and 1.25
    EXPECT_EQ(recorder->calls.size(), 3u);
    // Normalized time keeps counting whole loops instead of wrapping at 1: 0.3 + 1.0 = 1.3 s in a
    // clip of 0.5 s is 2.6 loops.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.6f, 1e-4);
}

TEST_F(AnimatorTest, AnEventNobodyTakesIsLoggedAsTheEngineDoes) {
    // An event at time 0 fires in the first Update. The recorder is on the object but returns
    // false for this method, so the event counts as having no receiver.
    idle->AddEvent({0.0f, "Footstep", ""});
    LogCapture log;
    animator->Update(0.1f);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "'Model' AnimationEvent 'Footstep' on animation 'Idle' has no receiver! Are you missing a "
        "component?"));
}

TEST_F(AnimatorTest, AReceiverThatMovesTheAnimatorOnStopsTheRestOfThatClipsEvents) {
    // The callback changes the state while the animator is still delivering the swing's events.
    // Hit and End, which the same Update would have reached, must then be dropped.
    recorder->onEvent = [&](std::string_view argument) {
        if (argument == "Start") {
            animator->Play("Run");
        }
    };
    animator->Play("Swing");
    animator->Update(1.0f);  // would pass all three events
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Start"});
    EXPECT_TRUE(In("Run"));
}

TEST_F(AnimatorTest, ASpeedParameterScalesTheStateSoTheClipLoopsAsOftenAsAsked) {
    // The farming tools' rule: multiplier = clip length x actions per second.
    animator->SetFloat("SwingSpeed", swing->length() * 4.0f);
    // The multiplier is 1 s x 4 = 4, so 0.125 s of time plays 0.5 of the clip.
    animator->Play("Swing");
    animator->Update(0.125f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, 4.0f);
    // The animator's own speed multiplies the state's: 4 x 0.5 = 2. The next 0.25 s therefore
    // plays another 0.5 of the clip, which together with the first half reaches the exit time of
    // 1.
    animator->set_speed(0.5f);
    animator->Update(0.25f);
    EXPECT_TRUE(In("Idle")) << "the swing reached its end after a quarter second in all";
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessATimeIsGiven) {
    animator->Play("Swing");
    animator->Update(0.4f);
    // Naming the state that is already playing, without a time, leaves it where it is; passing a
    // time of 0, as below, restarts it.
    animator->Play("Swing");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-6);
    animator->Play("Swing", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // A hash of the full path with the layer name finds the state too.
    animator->Play(Animator::StringToHash("Base Layer.Run"));
    EXPECT_TRUE(In("Run"));

    LogCapture log;
    // An unknown state gives a warning and the current state goes on.
    animator->Play("Dance");
    EXPECT_TRUE(In("Run"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator.GotoState: State could not be found"));
}

TEST_F(AnimatorTest, SwappingTheControllerStartsOverWithItsDefaults) {
    animator->SetBool("Run", true);
    animator->Update(0.1f);
    // Run and Velocity also exist in the old controller, so a value carried over by name would
    // show up. No default state is named, and the first one listed, Sit, is entered.
    auto vehicle = RuntimeAnimatorController::Create(
        "Vehicle", {{"Run", Type::Bool}, {"Velocity", Type::Float, 0.5f}}, {{"Sit", idle}, {"Drive", idle}});
    animator->set_runtimeAnimatorController(vehicle);
    EXPECT_TRUE(In("Sit"));
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Velocity"), 0.5f);
    EXPECT_EQ(animator->runtimeAnimatorController(), vehicle);
    EXPECT_EQ(animator->runtimeAnimatorController()->animationClips().size(), 1u) << "one clip used twice";
}

TEST_F(AnimatorTest, DisablingPutsTheDefaultsBackUnlessAskedToKeepThem) {
    animator->SetBool("Run", true);
    animator->Update(0.1f);
    // Switching the whole object off is tried here, and disabling just the component further down.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(In("Idle"));
    EXPECT_FALSE(animator->GetBool("Run"));

    animator->set_keepAnimatorStateOnDisable(true);
    animator->SetBool("Run", true);
    animator->Update(0.1f);
    animator->set_enabled(false);
    animator->set_enabled(true);
    EXPECT_TRUE(In("Run"));
}

TEST_F(AnimatorTest, TheUpdateModeChoosesTheClock) {
    animator->Play("Swing");
    // Frames still run at time scale 0, but scaled time stands still, so the swing does not
    // advance.
    Time::set_timeScale(0);
    StepFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    animator->set_updateMode(AnimatorUpdateMode::UnscaledTime);
    // Unscaled time ignores the zero scale: three steps of 0.1 s are 0.3 of the one-second swing.
    StepFrames(3, 0.1f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5);
    // The time scale is static and outlives the animator, so it is put back. A failed EXPECT does
    // not leave the function, so this line is still reached.
    Time::set_timeScale(1);
}

TEST_F(AnimatorTest, AControllerLoadsFromContentWithItsClipsAndASceneNamesIt) {
    WriteContent("resources/Clips/Chop.json", R"({"type": "AnimationClip", "fields": {"length": 0.8,
        "events": [{"time": 0.4, "functionName": "AnimationEvent", "stringParameter": "FarmingCriticalMoment"}]}})");
    WriteContent("resources/Clips/Stand.json",
                 R"({"type": "AnimationClip", "fields": {"length": 1.5, "loop": true}})");
    // Clips are named by their path under resources, without the extension. The default state is
    // the second in the list, so starting in Stand shows that the field is read.
    WriteContent("resources/Worker.json", R"({"type": "RuntimeAnimatorController", "fields": {
        "parameters": [{"name": "IsFarming", "type": "Bool"}],
        "defaultState": "Stand",
        "states": [{"name": "Chop", "motion": "Clips/Chop"}, {"name": "Stand", "motion": "Clips/Stand"}],
        "transitions": [{"from": "Stand", "to": "Chop", "conditions": [{"parameter": "IsFarming", "mode": "If"}]}]}})");
    WriteContent("scenes/farm.json", R"({"objects": [{"name": "Worker", "components": [
        {"type": "AnimationEventRecorder"}, {"type": "Animator", "fields": {"runtimeAnimatorController": "Worker"}}]}]})");
    SceneManager::LoadSceneNow("farm");

    auto*       worker = GameObject::Find("Worker")->GetComponent<Animator>();
    const auto& clips = worker->runtimeAnimatorController()->animationClips();
    // Stops here on a wrong count, since the lines below index the list. The clips follow the
    // order of the states, with Chop first although Stand is the default.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name(), "Chop");
    EXPECT_FLOAT_EQ(clips[0]->length(), 0.8f);
    EXPECT_TRUE(clips[1]->isLooping());
    EXPECT_TRUE(worker->GetCurrentAnimatorStateInfo(0).IsName("Stand"));

    worker->SetBool("IsFarming", true);
    // The first step takes the transition to Chop. The five after it add 0.5 s, which passes the
    // event at 0.4 s but stays short of the clip's 0.8 s.
    StepFrames(1, 0.1f);
    StepFrames(5, 0.1f);
    EXPECT_EQ(GameObject::Find("Worker")->GetComponent<EventRecorder>()->calls,
              std::vector<std::string>{"FarmingCriticalMoment"});
}

TEST_F(AnimatorTest, ControllersThatDoNotHoldTogetherFailToLoad) {
    // Each pair holds the JSON fields of a faulty controller and a part of the message that must
    // explain the refusal.
    const std::pair<std::string, std::string> cases[] = {
        {R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}])",
         "names an unknown state 'B'"},
        {R"("parameters": [{"name": "Go", "type": "Float"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go", "mode": "If"}]}])",
         "'If' cannot test the Float parameter 'Go'"},
        {R"("states": [{"name": "A"}], "transitions": [{"to": "A"}])", "neither conditions nor an exit time"},
        {R"("parameters": [{"name": "Go", "type": "Boolean"}])", "'Boolean' is not a known type"},
        {R"("states": [{"name": "A"}], "defaultState": "Z")", "the default state 'Z' is not a state"},
    };
    int index = 0;
    for (const auto& [fields, message] : cases) {
        // Each case is written under its own name, Broken0 to Broken4, so a failure report shows
        // which one it was.
        const std::string name = "Broken" + std::to_string(index++);
        WriteContent("resources/" + name + ".json",
                     R"({"type": "RuntimeAnimatorController", "fields": {)" + fields + "}}");
        // Uses try and catch so that the message can be searched, not just the exception type.
        // ADD_FAILURE does not end the test, so the remaining cases still run after one loads by
        // mistake.
        try {
            Resources::LoadAsset(name);
            ADD_FAILURE() << "loaded " << name;
        } catch (const ContentException& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace

/*
 * Drives the tutorial runner with scripted tutorials and steps, and checks the records it leaves
 * in a run, the calls it makes and the errors it logs. MakeTutorial builds a tutorial whose steps
 * share the fixture's journal; a test then sets answers, failures, hooks or gates, starts the
 * runner and acts as the player through Complete, Skip or Abandon. The runner continues inside
 * those calls, so results can be read right after them. Anything that concerns the offer or the
 * first Show must be set before Run, which makes those calls before it returns. Describe turns
 * records into short texts for comparison.
 */
#include "foundation/utils/tutorials/AbstractTutorial.h"
#include "foundation/utils/tutorials/AbstractTutorialStep.h"
#include "foundation/utils/tutorials/TutorialRun.h"
#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/Tutorials.h"
#include "foundation/utils/tutorials/states/TutorialAbandoned.h"
#include "foundation/utils/tutorials/states/TutorialCompleted.h"
#include "foundation/utils/tutorials/states/TutorialError.h"
#include "foundation/utils/tutorials/states/TutorialStepCompleted.h"
#include "foundation/utils/tutorials/states/TutorialStepSkipped.h"
#include "foundation/utils/tutorials/states/TutorialStepStarted.h"
#include "foundation/utils/tutorials/states/TutorialUnstarted.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"
#include "tests/support/TextShapes.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace TutorialsTests {
namespace {

namespace Tut = MetaKit::Tembu::UI::Tutorials;
namespace States = MetaKit::Tembu::UI::Tutorials::States;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Tut::TutorialOfferResponse;
using Tut::TutorialRun;
using Tut::TutorialStateType;

// Spells flags with a capital letter, as the expected journal and record texts do.
const char* Bool(bool value) {
    return value ? "True" : "False";
}

// Takes the gate by value, so the suspended coroutine holds its own copy and does not depend on
// the caller's variable. Copies share one completion: a test calls SetResult on its own gate and
// the task made here finishes.
Engine::Task<void> WaitAt(Engine::TaskCompletionSource<> gate) {
    co_await gate.Task();
}

// Builds the task that a scripted call returns. The hook runs first, inside the runner's call, so
// an Abandon made there arrives before the runner has a task to wait for. A failure takes
// precedence over a gate and comes back as a faulted task, not as a throw. With neither, the task
// is already complete and the runner goes on without a frame in between.
Engine::Task<void> Done(std::function<void()>                                during,
                        const std::optional<Engine::TaskCompletionSource<>>& gate,
                        std::exception_ptr                                   failure) {
    if (during) {
        during();
    }
    if (failure) {
        return Engine::Task<void>::FromException(failure);
    }
    if (gate) {
        return WaitAt(*gate);
    }
    return Engine::Task<void>::CompletedTask();
}

// A step that writes "<name>.Show(<animate>)" / "<name>.Hide(<animate>)" into the shared journal.
// Each call may run a hook, fail, or wait at a gate the test opens.
class ScriptedStep final : public Tut::AbstractTutorialStep {
    // Scene data refers to the class by this text, as the Lesson scene in a later test does, so
    // both must be changed together.
    ENGINE_COMPONENT("TutorialsTestStep")

public:
    // Borrowed from the fixture. Show and Hide write through it unchecked, so it must be set
    // before a run reaches the step.
    std::vector<std::string>*                     journal = nullptr;
    std::string                                   name;
    std::function<void()>                         duringShow, duringHide;
    // When empty, Show finishes at once. Waiting for the player's Complete or Skip is a separate
    // wait that comes after it.
    std::optional<Engine::TaskCompletionSource<>> showGate;
    std::exception_ptr                            showFailure;

    Engine::Task<void> Show(bool animate) override {
        // Written before the hook runs, so this entry precedes whatever the hook causes, such as
        // the tutorial's Hide after an Abandon.
        journal->push_back(name + ".Show(" + Bool(animate) + ")");
        return Done(duringShow, showGate, showFailure);
    }
    Engine::Task<void> Hide(bool animate) override {
        journal->push_back(name + ".Hide(" + Bool(animate) + ")");
        return Done(duringHide, std::nullopt, nullptr);
    }
};

// A tutorial that writes "Offer", "Tutorial.Show(..)" and "Tutorial.Hide(..)" into the journal.
class ScriptedTutorial final : public Tut::AbstractTutorial {
    ENGINE_COMPONENT("TutorialsTestTutorial")

public:
    std::vector<std::string>*                     journal = nullptr;
    std::optional<TutorialOfferResponse>          answer;  // none: the base's Offer
    std::exception_ptr                            offerFailure, showFailure, hideFailure;
    std::function<void()>                         duringOffer, duringShow;
    std::optional<Engine::TaskCompletionSource<>> showGate;

    // Fills the same two base class fields that scene data fills. Clearing first allows a second
    // call, which the cases for an empty id and for no steps make after MakeTutorial. The list
    // does not keep plain pointers: an entry whose step is destroyed later reads as null.
    void Set(std::string id, const std::vector<ScriptedStep*>& steps) {
        _id = std::move(id);
        _steps.clear();
        for (ScriptedStep* step : steps) {
            _steps.emplace_back(step);
        }
    }

    // The hook runs before a failure or answer is chosen, and a failure wins over an answer. Tests
    // that leave the answer unset get the base class's reply and expect the run to be accepted.
    Engine::Task<TutorialOfferResponse> Offer() override {
        journal->push_back("Offer");
        if (duringOffer) {
            duringOffer();
        }
        if (offerFailure) {
            return Engine::Task<TutorialOfferResponse>::FromException(offerFailure);
        }
        return answer ? Engine::Task<TutorialOfferResponse>::FromResult(*answer) : AbstractTutorial::Offer();
    }
    Engine::Task<void> Show(bool animate) override {
        journal->push_back(std::string("Tutorial.Show(") + Bool(animate) + ")");
        return Done(duringShow, showGate, showFailure);
    }
    Engine::Task<void> Hide(bool animate) override {
        journal->push_back(std::string("Tutorial.Hide(") + Bool(animate) + ")");
        return Done(nullptr, std::nullopt, hideFailure);
    }
};

ENGINE_REGISTER_COMPONENT(ScriptedStep);
ENGINE_REGISTER_COMPONENT(ScriptedTutorial);

// A state of the runner's type list that is none of the runner's records.
class ForeignState final : public States::ITutorialState {
public:
    // The cast keeps the number although no declared type has it, so its text form is "42" and the
    // runner cannot match it to a state it knows.
    TutorialStateType  Type() const override { return static_cast<TutorialStateType>(42); }
    const std::string& Id() const override { return _id; }
    const std::string& TutorialId() const override { return _tutorialId; }

private:
    // The getters return references, so the texts have to be members that live as long as the
    // state.
    std::string _id = "foreign";
    std::string _tutorialId = "intro";
};

// "StepStarted(1)", "Abandoned(1, False)", "Error(boom)", "Error(null)", "Completed", ...
std::string Describe(const States::ITutorialState& state) {
    // The name comes from the enum value, the extra data from the class that the casts below find.
    // A record without extra data, such as Accepted, matches none of them and gives its name
    // alone.
    const std::string type = Tut::ToString(state.Type());
    if (const auto* started = dynamic_cast<const States::TutorialStepStarted*>(&state)) {
        return type + "(" + std::to_string(started->StepIndex()) + ")";
    }
    if (const auto* skipped = dynamic_cast<const States::TutorialStepSkipped*>(&state)) {
        return type + "(" + std::to_string(skipped->StepIndex()) + ")";
    }
    if (const auto* completed = dynamic_cast<const States::TutorialStepCompleted*>(&state)) {
        return type + "(" + std::to_string(completed->StepIndex()) + ")";
    }
    if (const auto* abandoned = dynamic_cast<const States::TutorialAbandoned*>(&state)) {
        return type + "(" + std::to_string(abandoned->StepIndex()) + ", " + Bool(abandoned->Animate()) + ")";
    }
    if (const auto* error = dynamic_cast<const States::TutorialError*>(&state)) {
        // rethrow_exception must not be given a null pointer, so the empty case is answered first.
        if (!error->Exception()) {
            return type + "(null)";
        }
        // The message can only be reached by rethrowing. An exception not derived from
        // std::exception would leave this function.
        try {
            std::rethrow_exception(error->Exception());
        } catch (const std::exception& failure) {
            return type + "(" + failure.what() + ")";
        }
    }
    return type;
}

// Keeps the order of the run and gives one text per record, so a single matcher can check a whole
// run.
std::vector<std::string> Describe(const TutorialRun& run) {
    std::vector<std::string> described;
    for (const TutorialRun::State& state : run.States()) {
        described.push_back(Describe(*state));
    }
    return described;
}

// Holds the runner, its logger and the journal that the tutorial and its steps write into. The
// tutorial and step pointers are borrowed from game objects, so a test that destroys such an
// object must not use the matching pointer again.
class TutorialsTest : public TestSupport::EngineFixture {
protected:
    // A tutorial "intro" with `stepCount` steps named Step0, Step1, ...
    ScriptedTutorial* MakeTutorial(int stepCount, std::string id = "intro") {
        Engine::GameObject* const root = Engine::GameObject::Create("Tutorial");
        tutorial = root->AddComponent<ScriptedTutorial>();
        tutorial->journal = &journal;
        // The tests address steps by index from 0, so steps of an earlier call must not stay at
        // the front of the list.
        steps.clear();
        for (int i = 0; i < stepCount; ++i) {
            Engine::GameObject* const child =
                Engine::GameObject::Create("Step" + std::to_string(i), root->transform());
            ScriptedStep* const step = child->AddComponent<ScriptedStep>();
            step->journal = &journal;
            step->name = "Step" + std::to_string(i);
            steps.push_back(step);
        }
        // Called after the loop, because Set takes over the entries present at that moment. The
        // fixture keeps its own list for acting on the steps.
        tutorial->Set(std::move(id), steps);
        return tutorial;
    }

    // Plays the steps in order: 'C' completes, 'S' skips the step then waiting.
    void Play(const std::string& actions) {
        // Action i goes to step i, so the text may not be longer than the step list. With "CSC",
        // Step0 completes, Step1 is skipped and Step2 completes. No waiting is needed, since each
        // call takes the runner on to the next step before it returns. A letter other than C
        // skips.
        for (size_t i = 0; i < actions.size(); ++i) {
            if (actions[i] == 'C') {
                steps[i]->Complete();
            } else {
                steps[i]->Skip();
            }
        }
    }

    std::shared_ptr<MetaKit::MemoryLogger> logger = std::make_shared<MetaKit::MemoryLogger>();
    // Built from logger, which must therefore stay declared above it: members are initialised in
    // the order of declaration.
    Tut::Tutorials                         runner{logger};
    std::vector<std::string>               journal;
    ScriptedTutorial*                      tutorial = nullptr;
    std::vector<ScriptedStep*>             steps;
};

TEST(TutorialStateTypeTest, EndStatesAreDeclinedAbandonedCompletedAndErrorOnly) {
    std::set<int> ends;
    // The loop starts below zero and goes beyond 8, the highest end state, so that neighbouring
    // numbers must be refused as well.
    for (int value = -2; value <= 12; ++value) {
        if (Tut::IsEndState(static_cast<TutorialStateType>(value))) {
            ends.insert(value);
        }
    }
    // The set holds raw numbers, so renumbering the enum breaks this check even if IsEndState
    // still agrees with the names.
    EXPECT_EQ(ends, (std::set<int>{2, 6, 7, 8}));
    EXPECT_EQ(Tut::ToString(TutorialStateType::StepCompleted), "StepCompleted");
    EXPECT_EQ(Tut::ToString(static_cast<TutorialStateType>(42)), "42");
}

TEST_F(TutorialsTest, DeclinedOfferEndsTheRunWithoutShowingOrLogging) {
    MakeTutorial(2)->answer = TutorialOfferResponse::Declined;
    TutorialRun run = TestSupport::Await(runner.Run(tutorial));
    EXPECT_THAT(Describe(run), ElementsAre("Unstarted", "Declined"));
    // No Hide is expected either, since nothing was shown.
    EXPECT_THAT(journal, ElementsAre("Offer"));
    EXPECT_THAT(logger->Entries(), IsEmpty());
}

TEST_F(TutorialsTest, OneStepTutorialShowsWaitsForTheStepAndHidesWithAnimation) {
    MakeTutorial(1);
    // The offer, the tutorial's Show and the step's Show all finish at once here, so Run comes
    // back only when it has to wait for the player.
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    // The step is on show and waits for the player.
    EXPECT_FALSE(running.IsCompleted());
    EXPECT_THAT(journal, ElementsAre("Offer", "Tutorial.Show(True)", "Step0.Show(True)"));
    // Passing frames must not move the run on; that takes an action on the step.
    StepFrames(3);
    EXPECT_FALSE(running.IsCompleted());

    // The rest of the run happens inside this call: the step is hidden, the records are added and
    // the tutorial is hidden.
    steps[0]->Complete();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    const TutorialRun& run = running.Result();
    EXPECT_THAT(Describe(run),
                ElementsAre("Unstarted", "Accepted", "StepStarted(0)", "StepCompleted(0)", "Completed"));
    EXPECT_THAT(journal, ElementsAre("Offer", "Tutorial.Show(True)", "Step0.Show(True)", "Step0.Hide(True)",
                                     "Tutorial.Hide(True)"));
    // Every record and the run carry their own GUID text and the tutorial's id.
    std::set<std::string> ids{run.Id()};
    EXPECT_TRUE(TestSupport::IsGuidText(run.Id()));
    EXPECT_EQ(run.TutorialId(), "intro");
    for (const TutorialRun::State& state : run.States()) {
        EXPECT_TRUE(TestSupport::IsGuidText(state->Id())) << state->Id();
        EXPECT_EQ(state->TutorialId(), "intro");
        ids.insert(state->Id());
    }
    // The set began with the run's id and gained one per record. Five records must give 6 entries;
    // a repeated id would give fewer.
    EXPECT_EQ(ids.size(), run.States().size() + 1);
    // Compares the shared pointers, so the current state has to be the last record itself and not
    // an equal one.
    EXPECT_EQ(run.CurrentState(), run.States().back());
    // The step's and the tutorial's handlers are let go of.
    EXPECT_EQ(steps[0]->OnComplete().Count(), 0);
    EXPECT_EQ(steps[0]->OnSkip().Count(), 0);
    EXPECT_EQ(tutorial->OnAbandon().Count(), 0);
}

// The name becomes the ending of the test's name, actions holds one letter for each of the three
// steps, and expected is the complete list of records.
struct PlayCase {
    const char*              name;
    const char*              actions;
    std::vector<std::string> expected;
};

class TutorialsPlayTest : public TutorialsTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(TutorialsPlayTest, EveryStepCompletedOrSkippedEndsInCompleted) {
    const PlayCase& play = GetParam();
    MakeTutorial(3);
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    Play(play.actions);
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_THAT(Describe(running.Result()), ElementsAreArray(play.expected));
    // Checks just the last call; the one-step test above covers the full order.
    EXPECT_EQ(journal.back(), "Tutorial.Hide(True)");
}

// A skip changes the step's second record and nothing else. Three steps give 2 opening records, 3
// * 2 for the steps and 1 closing record, 9 in total.
INSTANTIATE_TEST_SUITE_P(
    Plays, TutorialsPlayTest,
    ::testing::Values(PlayCase{"AllSkipped",
                               "SSS",
                               {"Unstarted", "Accepted", "StepStarted(0)", "StepSkipped(0)", "StepStarted(1)",
                                "StepSkipped(1)", "StepStarted(2)", "StepSkipped(2)", "Completed"}},
                      PlayCase{"Mixed",
                               "CSC",
                               {"Unstarted", "Accepted", "StepStarted(0)", "StepCompleted(0)",
                                "StepStarted(1)", "StepSkipped(1)", "StepStarted(2)", "StepCompleted(2)",
                                "Completed"}}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialsTest, AbandonDuringAStepHidesTheTutorialButNotTheStep) {
    MakeTutorial(3);
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    steps[0]->Complete();
    // Step1 is already on show here, so clearing leaves only what Abandon causes in the journal.
    journal.clear();

    // The runner waits at Step1, so the record carries index 1. The flag given here goes into the
    // record and on to the tutorial's Hide.
    tutorial->Abandon(false);
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_THAT(Describe(running.Result()),
                ElementsAre("Unstarted", "Accepted", "StepStarted(0)", "StepCompleted(0)", "StepStarted(1)",
                            "Abandoned(1, False)"));
    EXPECT_THAT(journal, ElementsAre("Tutorial.Hide(False)"));
    // Counts of 0 show that this way out also releases the handlers on the step that was waiting
    // and on the tutorial.
    EXPECT_EQ(steps[1]->OnComplete().Count(), 0);
    EXPECT_EQ(steps[1]->OnSkip().Count(), 0);
    EXPECT_EQ(tutorial->OnAbandon().Count(), 0);

    // The player's later actions on the abandoned step change nothing.
    steps[1]->Complete();
    EXPECT_EQ(running.Result().States().size(), 6u);
}

// In both cases Abandon comes from inside a scripted call of the step, not while the runner waits
// for the player. The journal lists the expected calls from the offer on.
struct AbandonCase {
    const char*              name;
    bool                     duringStepShow;  // else during the step's hide
    std::vector<std::string> journal;
};

class TutorialsAbandonTest : public TutorialsTest, public ::testing::WithParamInterface<AbandonCase> {};

// An abandonment that comes while the step is still showing or already hiding ends the run too.
TEST_P(TutorialsAbandonTest, AbandonWhileTheStepShowsOrHidesEndsTheRun) {
    const AbandonCase& abandon = GetParam();
    MakeTutorial(2);
    // The conditional on the next line yields one of the two hooks itself, so the assignment sets
    // that hook and leaves the other empty.
    std::function<void()> leave = [this] { tutorial->Abandon(true); };
    (abandon.duringStepShow ? steps[0]->duringShow : steps[0]->duringHide) = leave;
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    // In the show case the run has already ended inside Run. In the hide case the step must first
    // be completed, or its Hide would not be called.
    if (!abandon.duringStepShow) {
        steps[0]->Complete();
    }
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    // The records are the same for both moments: a step abandoned while it hides gets no
    // StepCompleted(0), although the player had completed it.
    EXPECT_THAT(Describe(running.Result()),
                ElementsAre("Unstarted", "Accepted", "StepStarted(0)", "Abandoned(0, True)"));
    EXPECT_THAT(journal, ElementsAreArray(abandon.journal));
}

INSTANTIATE_TEST_SUITE_P(Moments, TutorialsAbandonTest,
                         ::testing::Values(AbandonCase{"DuringStepShow",
                                                       true,
                                                       {"Offer", "Tutorial.Show(True)", "Step0.Show(True)",
                                                        "Tutorial.Hide(True)"}},
                                           AbandonCase{"DuringStepHide",
                                                       false,
                                                       {"Offer", "Tutorial.Show(True)", "Step0.Show(True)",
                                                        "Step0.Hide(True)", "Tutorial.Hide(True)"}}),
                         [](const ::testing::TestParamInfo<AbandonCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TutorialsTest, AbandonWhileNoStepWaitsHasNoEffect) {
    MakeTutorial(1);
    // Abandon is tried during the offer, during the tutorial's Show and before the run. No step is
    // on show at those moments, and the request must not be remembered either: the run still has
    // to stop and wait at Step0.
    tutorial->duringOffer = [this] { tutorial->Abandon(false); };
    tutorial->duringShow = [this] { tutorial->Abandon(false); };
    tutorial->Abandon(false);
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    EXPECT_FALSE(running.IsCompleted());
    steps[0]->Complete();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(running.Result().CurrentState()->Type(), TutorialStateType::Completed);
}

TEST_F(TutorialsTest, RepeatedOrLateInteractionsOfAStepCountOnce) {
    MakeTutorial(2);
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    steps[0]->Complete();
    // The first Complete has already moved the runner to Step1. This repeat and the Skip after it
    // belong to Step0 and must not be taken as an answer for Step1.
    steps[0]->Complete();
    steps[0]->Skip();
    EXPECT_FALSE(running.IsCompleted());
    EXPECT_THAT(journal, ElementsAre("Offer", "Tutorial.Show(True)", "Step0.Show(True)", "Step0.Hide(True)",
                                     "Step1.Show(True)"));
    steps[1]->Skip();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_THAT(Describe(running.Result()),
                ElementsAre("Unstarted", "Accepted", "StepStarted(0)", "StepCompleted(0)", "StepStarted(1)",
                            "StepSkipped(1)", "Completed"));
}

// The arrange function puts one failure on the tutorial or its step before the run starts;
// expected lists all records that the run must then hold.
struct FailureCase {
    const char*                                                           name;
    std::function<void(TutorialsTest&, ScriptedTutorial&, ScriptedStep&)> arrange;
    std::vector<std::string>                                              expected;
};

class TutorialsFailureTest : public TutorialsTest, public ::testing::WithParamInterface<FailureCase> {
public:
    void Arrange(ScriptedTutorial& t, ScriptedStep& s) { GetParam().arrange(*this, t, s); }
};

// make_exception_ptr builds the exception without letting it escape, so it can be stored on a
// scripted object and handed out later in a faulted task.
std::exception_ptr Boom() {
    return std::make_exception_ptr(Engine::InvalidOperationException("boom"));
}

// Errors are recorded and logged; the task itself succeeds with the run.
TEST_P(TutorialsFailureTest, ErrorsInsideTheRunAreRecordedAndLogged) {
    MakeTutorial(1);
    GetParam().arrange(*this, *tutorial, *steps[0]);
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    // Only the TutorialHide case is still running here. The other three fail before the step waits
    // for the player, so they have nothing left to complete.
    if (!running.IsCompleted()) {
        steps[0]->Complete();
    }
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_THAT(Describe(running.Result()), ElementsAreArray(GetParam().expected));
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Error running tutorial: boom"));
    // One failure gives one log entry, also where the run had already recorded Completed.
    EXPECT_EQ(logger->Entries().size(), 1u);
}

// The lists show how far a run gets before each failure. A failing Show of the step leaves
// StepStarted(0) without a result. A failing Hide of the tutorial comes after Completed was
// recorded, so Error follows it.
INSTANTIATE_TEST_SUITE_P(
    Failures, TutorialsFailureTest,
    ::testing::Values(
        FailureCase{"Offer",
                    [](TutorialsTest&, ScriptedTutorial& t, ScriptedStep&) { t.offerFailure = Boom(); },
                    {"Unstarted", "Error(boom)"}},
        FailureCase{"TutorialShow",
                    [](TutorialsTest&, ScriptedTutorial& t, ScriptedStep&) { t.showFailure = Boom(); },
                    {"Unstarted", "Accepted", "Error(boom)"}},
        FailureCase{"StepShow",
                    [](TutorialsTest&, ScriptedTutorial&, ScriptedStep& s) { s.showFailure = Boom(); },
                    {"Unstarted", "Accepted", "StepStarted(0)", "Error(boom)"}},
        FailureCase{
            "TutorialHide",
            [](TutorialsTest&, ScriptedTutorial& t, ScriptedStep&) { t.hideFailure = Boom(); },
            {"Unstarted", "Accepted", "StepStarted(0)", "StepCompleted(0)", "Completed", "Error(boom)"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialsTest, AStepThatThrowsACancellationOfItsOwnIsAnErrorNotAnAbandonment) {
    MakeTutorial(1);
    // Nobody calls Abandon in this test, so the cancellation comes from the step alone. It has to
    // be recorded with its own message, like other failures.
    steps[0]->showFailure = std::make_exception_ptr(Engine::OperationCanceledException("step gave up"));
    TutorialRun run = TestSupport::Await(runner.Run(tutorial));
    EXPECT_THAT(Describe(run), ElementsAre("Unstarted", "Accepted", "StepStarted(0)", "Error(step gave up)"));
    // The journal ends with the step's Show: after the error neither the step nor the tutorial is
    // hidden.
    EXPECT_THAT(journal, ElementsAre("Offer", "Tutorial.Show(True)", "Step0.Show(True)"));
}

TEST_F(TutorialsTest, AStepDestroyedWhileItShowsEndsTheRunWithAnErrorInsteadOfReachingIt) {
    MakeTutorial(1);
    Engine::TaskCompletionSource<> gate;
    // Holds the runner inside Step0's Show, which gives the test a moment to destroy the step
    // while the runner depends on it.
    steps[0]->showGate = gate;
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    // DestroyImmediate acts at once, so the step is gone before the gate opens. Opening the gate
    // then resumes the runner, which has to notice the missing step.
    Engine::DestroyImmediate(steps[0]->gameObject());
    gate.SetResult();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(running.Result().CurrentState()->Type(), TutorialStateType::Error);
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "The tutorial step has been destroyed"));
}

TEST_F(TutorialsTest, ATutorialDestroyedWhileItShowsEndsTheRunWithAnError) {
    MakeTutorial(1);
    Engine::TaskCompletionSource<> gate;
    // Here the gate holds the tutorial's own Show, so no step has started when the object is
    // destroyed.
    tutorial->showGate = gate;
    Engine::Task<TutorialRun> running = runner.Run(tutorial);
    Engine::DestroyImmediate(tutorial->gameObject());
    gate.SetResult();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    const TutorialRun& run = running.Result();
    // The step's record is added once the tutorial has shown; the step then finds it gone.
    EXPECT_THAT(Describe(run),
                ElementsAre("Unstarted", "Accepted", "StepStarted(0)",
                            "Error(The tutorial has been destroyed but the tutorial runner is still "
                            "using it.)"));
    // The error record still carries the tutorial's id, although the component that supplied it no
    // longer exists.
    EXPECT_EQ(run.CurrentState()->TutorialId(), "intro");
}

TEST_F(TutorialsTest, RunningAnEndedRunRestartsAFreshRun) {
    MakeTutorial(1)->answer = TutorialOfferResponse::Declined;
    const TutorialRun declined = TestSupport::Await(runner.Run(tutorial));
    // A restart makes the offer again, so without this change the second run would be declined
    // too.
    tutorial->answer = TutorialOfferResponse::Accepted;
    journal.clear();

    Engine::Task<TutorialRun> running = runner.Run(tutorial, declined);
    EXPECT_TRUE(logger->Contains(
        MetaKit::LogSeverity::Warning,
        "Tried running a tutorial that has already reached its end state. Restarting tutorial."));
    steps[0]->Skip();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    const TutorialRun& fresh = running.Result();
    EXPECT_THAT(Describe(fresh),
                ElementsAre("Unstarted", "Accepted", "StepStarted(0)", "StepSkipped(0)", "Completed"));
    EXPECT_NE(fresh.Id(), declined.Id());
    // The first record is a new one as well, so the fresh run does not start from the ended run's
    // Unstarted record.
    EXPECT_NE(fresh.States().front()->Id(), declined.States().front()->Id());
    EXPECT_EQ(journal.front(), "Offer");
}

TEST_F(TutorialsTest, ResumingAStoredRunContinuesFromItsCurrentStateAsANewRun) {
    MakeTutorial(5);
    TutorialRun stored(*tutorial, std::make_shared<States::TutorialUnstarted>(*tutorial));
    // The last record decides where a run continues: StepCompleted(2) in a tutorial of five steps
    // leads to step 3. The steps before it need no records. The journal shows that neither the
    // offer nor the tutorial's Show is repeated.
    stored.Add(std::make_shared<States::TutorialStepCompleted>(*tutorial, 2));
    // A copy of the list taken before the run, so that a later change to the stored run would
    // show.
    const std::vector<TutorialRun::State> storedStates = stored.States();

    Engine::Task<TutorialRun> running = runner.Run(tutorial, stored);
    EXPECT_THAT(journal, ElementsAre("Step3.Show(True)"));
    steps[3]->Complete();
    steps[4]->Complete();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    const TutorialRun& resumed = running.Result();
    EXPECT_THAT(Describe(resumed),
                ElementsAre("Unstarted", "StepCompleted(2)", "StepStarted(3)", "StepCompleted(3)",
                            "StepStarted(4)", "StepCompleted(4)", "Completed"));
    EXPECT_NE(resumed.Id(), stored.Id());
    EXPECT_EQ(resumed.TutorialId(), stored.TutorialId());
    // The given run is left as it was; the new one shares its records.
    EXPECT_EQ(stored.States(), storedStates);
    // Both are shared pointers, so equality means the same record object and not a copy of its
    // content.
    EXPECT_EQ(resumed.States()[1], storedStates[1]);
}

TEST_F(TutorialsTest, ResumingAtAStepTheTutorialNoLongerHasIsRecordedAsAnError) {
    MakeTutorial(2);
    // Two steps allow the indices 0 and 1, so 7 is past the end. The index is refused before a
    // step is called, and the run ends with an error instead of a failed task.
    TutorialRun stored(*tutorial, std::make_shared<States::TutorialStepStarted>(*tutorial, 7));
    TutorialRun run = TestSupport::Await(runner.Run(tutorial, stored));
    EXPECT_EQ(run.CurrentState()->Type(), TutorialStateType::Error);
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Step 7 is out of range"));
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(TutorialsTest, AStateOfAnUnknownTypeEndsTheRunWithAnErrorWithoutException) {
    MakeTutorial(1);
    // The run's tutorial id must be "intro", or Run would refuse the run before looking at its
    // state.
    TutorialRun stored("stored", "intro", {std::make_shared<ForeignState>()});
    TutorialRun run = TestSupport::Await(runner.Run(tutorial, stored));
    // There was no exception to store, so the record has none. The reason appears only in the log.
    EXPECT_THAT(Describe(run), ElementsAre("42", "Error(null)"));
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Unrecognized tutorial state type: 42"));
}

// The start function gets the runner and a valid one-step tutorial, spoils what its case needs and
// returns the task from Run. The message is compared in full.
struct InvalidCase {
    const char*                                                                  name;
    std::function<Engine::Task<TutorialRun>(Tut::Tutorials&, ScriptedTutorial&)> start;
    const char*                                                                  message;
};

class TutorialsInvalidTest : public TutorialsTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(TutorialsInvalidTest, InvalidTutorialsAndRunsFailTheTaskAndRecordNothing) {
    MakeTutorial(1);
    Engine::Task<TutorialRun> running = GetParam().start(runner, *tutorial);
    // Bad arguments are not thrown by Run itself. They sit in the returned task and come out when
    // Result() is called.
    ASSERT_TRUE(running.IsFaulted());
    try {
        // An exception of another type would pass the handler below and fail the test.
        running.Result();
        FAIL() << "the task should have failed";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // The refusal comes before the offer, so the tutorial is never called. Unlike an error during
    // a run, it is also not logged.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(logger->Entries(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Invalid, TutorialsInvalidTest,
    ::testing::Values(InvalidCase{"NullTutorial",
                                  [](Tut::Tutorials& r, ScriptedTutorial&) { return r.Run(nullptr); },
                                  "Null tutorial."},
                      InvalidCase{"EmptyId",
                                  [](Tut::Tutorials& r, ScriptedTutorial& t) {
                                      // The step list is emptied too, yet the expected message is
                                      // about the id, so the id has to be checked first.
                                      t.Set("", {});
                                      return r.Run(&t);
                                  },
                                  "Tutorial cannot have a null or empty ID."},
                      InvalidCase{"NoSteps",
                                  [](Tut::Tutorials& r, ScriptedTutorial& t) {
                                      t.Set("intro", {});
                                      return r.Run(&t);
                                  },
                                  "Tutorial cannot have null or zero steps."},
                      InvalidCase{"OtherTutorialsRun",
                                  [](Tut::Tutorials& r, ScriptedTutorial& t) {
                                      // The tutorial is valid here; what must not match is "outro"
                                      // in the run against "intro" in the tutorial.
                                      TutorialRun other(
                                          "run", "outro",
                                          {std::make_shared<States::TutorialUnstarted>("s", "outro")});
                                      return r.Run(&t, other);
                                  },
                                  "IDs of current tutorial and current run do not match."}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialsTest, ATutorialReadsItsIdAndStepsFromSceneData) {
    // The references list Second before First while the children stand the other way round, so the
    // check below can tell that the order comes from _steps and not from the hierarchy.
    WriteContent("scenes/Lesson.json", R"({"objects": [{"name": "Tutorial",
        "components": [{"type": "TutorialsTestTutorial", "fields": {"_id": "intro", "_steps": [
            {"ref": "Tutorial/Second", "component": "TutorialsTestStep"},
            {"ref": "Tutorial/First", "component": "TutorialsTestStep"}]}}],
        "children": [{"name": "First", "components": [{"type": "TutorialsTestStep"}]},
                     {"name": "Second", "components": [{"type": "TutorialsTestStep"}]}]}]})");
    Engine::SceneManager::LoadSceneNow("Lesson");
    auto* const loaded = Engine::GameObject::Find("Tutorial")->GetComponent<ScriptedTutorial>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Id(), "intro");
    auto* const first = Engine::GameObject::Find("Tutorial/First")->GetComponent<ScriptedStep>();
    auto* const second = Engine::GameObject::Find("Tutorial/Second")->GetComponent<ScriptedStep>();
    EXPECT_THAT(loaded->Steps(), ElementsAre(second, first));

    // A step whose object is gone reads as missing, and running into it is an error.
    Engine::DestroyImmediate(second->gameObject());
    // The destroyed step leaves a null in its place, so the steps after it keep their index.
    EXPECT_THAT(loaded->Steps(), ElementsAre(nullptr, first));
    // Scene data does not set this pointer, and Offer and Show write through it. The remaining
    // step has none, which is harmless because the run stops at step 0.
    loaded->journal = &journal;
    TutorialRun run = TestSupport::Await(runner.Run(loaded));
    EXPECT_EQ(run.CurrentState()->Type(), TutorialStateType::Error);
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Step 0 of tutorial intro is missing"));
}

TEST_F(TutorialsTest, RunsRefuseNullStatesAndCopiesGetANewId) {
    MakeTutorial(1);
    // Caught by hand, because the message is checked as well as the type.
    try {
        TutorialRun run(*tutorial, nullptr);
        FAIL() << "a run without an initial state was made";
    } catch (const Engine::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Cannot initialize a tutorial run with a null initial state.");
    }
    TutorialRun run(*tutorial, std::make_shared<States::TutorialUnstarted>(*tutorial));
    EXPECT_THROW(run.Add(nullptr), Engine::ArgumentNullException);
    // The refused null must not leave an entry behind.
    EXPECT_EQ(run.States().size(), 1u);

    const TutorialRun copy = TutorialRun::CopyOf(run);
    EXPECT_NE(copy.Id(), run.Id());
    EXPECT_TRUE(TestSupport::IsGuidText(copy.Id()));
    // The copy holds the same record pointers in the same order.
    EXPECT_EQ(copy.States(), run.States());
    // Adding after the copy shows that the lists are separate: the original now has 2 records and
    // the copy still has 1.
    run.Add(std::make_shared<States::TutorialCompleted>(*tutorial));
    EXPECT_EQ(copy.States().size(), 1u);
}

}  // namespace
}  // namespace TutorialsTests

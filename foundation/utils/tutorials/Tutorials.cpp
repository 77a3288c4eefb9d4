/*
 * Runs a tutorial as a state machine whose position is the last record of its run. Both public
 * entry points validate their input and hand a run of their own to one loop, which acts on the
 * current state, appends the next record and repeats until an end state is handled. A running step
 * is delegated to TutorialSteps, while a subscription to the tutorial's abandon event can cut it
 * short. Failures inside the loop become an error record on the run; validation failures come
 * before it and reach the caller.
 */
#include "foundation/utils/tutorials/Tutorials.h"

#include "foundation/utils/tutorials/ITutorial.h"
#include "foundation/utils/tutorials/ITutorialStep.h"
#include "foundation/utils/tutorials/TutorialOfferResponse.h"
#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialAbandoned.h"
#include "foundation/utils/tutorials/states/TutorialAccepted.h"
#include "foundation/utils/tutorials/states/TutorialCompleted.h"
#include "foundation/utils/tutorials/states/TutorialDeclined.h"
#include "foundation/utils/tutorials/states/TutorialError.h"
#include "foundation/utils/tutorials/states/TutorialStepCompleted.h"
#include "foundation/utils/tutorials/states/TutorialStepSkipped.h"
#include "foundation/utils/tutorials/states/TutorialStepStarted.h"
#include "foundation/utils/tutorials/states/TutorialUnstarted.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Random.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/kit/core/ILogger.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace MetaKit::Tembu::UI::Tutorials {

namespace {

// The record of the given concrete type, or an error naming what the run found instead. A
// state is read by its Type, so a foreign record claiming a type it is not of is a fault.
template <class Record>
const Record& As(const States::ITutorialState& state) {
    // The result refers into the given state, so the caller must keep that record alive while
    // using it.
    const auto* record = dynamic_cast<const Record*>(&state);
    if (record == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The run's {0} state is not one of the runner's state records.", ToString(state.Type())));
    }
    return *record;
}

// Set by the abandon handler of a running step; shared with it, so the handler never points
// into a finished flow.
struct AbandonRequest {
    // Cancelling this ends the step's wait for the player.
    Engine::CancellationTokenSource source;
    // Tells a cancellation caused by abandoning from one the step raised itself.
    bool                            requested = false;
    // Passed on through the Abandoned record to the tutorial's Hide.
    bool                            animate = true;
};

}  // namespace

// The logger is copied into _logger rather than moved, because _steps is built from the same
// parameter afterwards.
Tutorials::Tutorials(std::shared_ptr<ILogger> logger) : _logger(logger), _steps(logger) {
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'logger')");
    }
}

Engine::Task<TutorialRun> Tutorials::Run(ITutorial* tutorial) {
    // Has to come first: the next line dereferences the pointer to build the run and its first
    // record.
    ValidateTutorial(tutorial);
    TutorialRun               run(*tutorial, std::make_shared<States::TutorialUnstarted>(*tutorial));
    Engine::Task<TutorialRun> running = RunInternal(Target(tutorial, "tutorial"), std::move(run));
    TutorialRun               result = co_await running;
    co_return result;
}

Engine::Task<TutorialRun> Tutorials::Run(ITutorial* tutorial, TutorialRun run) {
    ValidateTutorial(tutorial);
    ValidateTutorialRun(*tutorial, run);
    // The loop appends to the copy, so the records it adds are not part of the run that was passed
    // in.
    Engine::Task<TutorialRun> running = RunInternal(Target(tutorial, "tutorial"), TutorialRun::CopyOf(run));
    TutorialRun               result = co_await running;
    co_return result;
}

// The null check precedes the calls on the tutorial. At least one step is required because
// accepting the offer leads straight to step 0.
void Tutorials::ValidateTutorial(const ITutorial* tutorial) {
    if (tutorial == nullptr) {
        throw Engine::ArgumentNullException("Null tutorial.");
    }
    if (tutorial->Id().empty()) {
        throw Engine::ArgumentException("Tutorial cannot have a null or empty ID.");
    }
    if (tutorial->Steps().empty()) {
        throw Engine::ArgumentException("Tutorial cannot have null or zero steps.");
    }
}

// A run's records hold plain step indexes, which mean something only against the tutorial they
// were made for.
void Tutorials::ValidateTutorialRun(const ITutorial& tutorial, const TutorialRun& run) {
    if (run.TutorialId() != tutorial.Id()) {
        throw Engine::ArgumentException("IDs of current tutorial and current run do not match.");
    }
}

// Each turn of the loop handles one state, so a one-step tutorial that is accepted and completed
// records Unstarted, Accepted, StepStarted 0, StepCompleted 0 and Completed. Continuing a stored
// run needs no special path: the loop simply starts at its last record.
Engine::Task<TutorialRun> Tutorials::RunInternal(Target tutorial, TutorialRun run) {
    ValidateTutorial(tutorial.Raw());
    ValidateTutorialRun(tutorial.Get(), run);

    // Applies to a continued run, since a fresh one begins at Unstarted. For the same reason the
    // restart cannot come back into this branch. The ended run's records are not carried over to
    // the new one.
    if (IsEndState(run.CurrentState()->Type())) {
        _logger->Warning(
            "Tried running a tutorial that has already reached its end state. Restarting tutorial.");
        Engine::Task<TutorialRun> restarting = Run(tutorial.Raw());
        TutorialRun               fresh = co_await restarting;
        co_return fresh;
    }

    try {
        bool ended = false;
        while (!ended) {
            // Holds its own shared pointer instead of a reference into the run: Add may reallocate
            // the list, and the record is still read after an Add in the default case.
            const TutorialRun::State current = run.CurrentState();
            switch (current->Type()) {
            case TutorialStateType::Unstarted: {
                Engine::Task<TutorialOfferResponse> offering = tutorial.Get().Offer();
                const TutorialOfferResponse         response = co_await offering;
                // Any response other than Accepted counts as declined.
                if (response == TutorialOfferResponse::Accepted) {
                    run.Add(std::make_shared<States::TutorialAccepted>(tutorial.Get()));
                } else {
                    run.Add(std::make_shared<States::TutorialDeclined>(tutorial.Get()));
                }
                break;
            }
            case TutorialStateType::Accepted: {
                // The record is made before the tutorial shows and added once it has.
                auto               started = std::make_shared<States::TutorialStepStarted>(tutorial.Get(), 0);
                Engine::Task<void> showing = tutorial.Get().Show(true);
                co_await showing;
                run.Add(std::move(started));
                break;
            }
            case TutorialStateType::StepStarted: {
                const int32_t index = As<States::TutorialStepStarted>(*current).StepIndex();
                // An exception from the step leaves StepStarted in the run, and the handler below
                // adds the error record after it.
                Engine::Task<TutorialRun::State> stepping = RunStep(tutorial, index);
                TutorialRun::State               outcome = co_await stepping;
                run.Add(std::move(outcome));
                break;
            }
            // A skipped step advances just as a completed one does; skipping does not end the
            // tutorial.
            case TutorialStateType::StepSkipped:
            case TutorialStateType::StepCompleted: {
                const int32_t index = current->Type() == TutorialStateType::StepSkipped
                                          ? As<States::TutorialStepSkipped>(*current).StepIndex()
                                          : As<States::TutorialStepCompleted>(*current).StepIndex();
                const int32_t stepCount = static_cast<int32_t>(tutorial.Get().Steps().size());
                // With three steps, index 1 is below 2 and starts step 2, while index 2 is the
                // last and completes the tutorial.
                if (index < stepCount - 1) {
                    run.Add(std::make_shared<States::TutorialStepStarted>(tutorial.Get(), index + 1));
                } else {
                    run.Add(std::make_shared<States::TutorialCompleted>(tutorial.Get()));
                }
                break;
            }
            // The tutorial was offered but not shown, so there is nothing to hide.
            case TutorialStateType::Declined:
                ended = true;
                break;
            // The record is already in the run when hiding starts. If Hide fails, an error record
            // follows it and becomes the final state.
            case TutorialStateType::Abandoned: {
                const bool         animate = As<States::TutorialAbandoned>(*current).Animate();
                Engine::Task<void> hiding = tutorial.Get().Hide(animate);
                co_await hiding;
                ended = true;
                break;
            }
            case TutorialStateType::Completed: {
                Engine::Task<void> hiding = tutorial.Get().Hide(true);
                co_await hiding;
                ended = true;
                break;
            }
            // Taken for a record whose type has no case above. The error record has no exception,
            // as none was thrown, and ending here keeps the loop from handling that new record in
            // turn.
            default:
                run.Add(std::make_shared<States::TutorialError>(tutorial.Get(), nullptr));
                _logger->Error("Unrecognized tutorial state type: {0}", ToString(current->Type()));
                ended = true;
                break;
            }
        }
    } catch (...) {
        // Kept as a pointer so that one exception can serve both the log message and the record.
        // Something not derived from std::exception is still recorded, with the default message in
        // the log.
        const std::exception_ptr error = std::current_exception();
        std::string              message = "Unknown error.";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& known) {
            message = known.what();
        } catch (...) {
        }
        _logger->Error("Error running tutorial: {0}", message);
        // The tutorial itself may be gone by now; the run holds its id.
        run.Add(
            std::make_shared<States::TutorialError>(Engine::Guid::NewGuidText(), run.TutorialId(), error));
    }
    co_return run;
}

// Drives one step to its outcome and returns the record for it without touching the run;
// RunInternal appends it. What it throws is caught there and ends the run as an error.
Engine::Task<TutorialRun::State> Tutorials::RunStep(Target tutorial, int32_t stepIndex) {
    ITutorial&                        owner = tutorial.Get();
    const std::vector<ITutorialStep*> steps = owner.Steps();
    // A stored run can bring an index the tutorial does not have. With three steps, 0 to 2 pass
    // and 3 throws.
    if (stepIndex < 0 || stepIndex >= static_cast<int32_t>(steps.size())) {
        throw Engine::ArgumentOutOfRangeException(fmt::format(
            "Step {0} is out of range: tutorial {1} has {2} steps.", stepIndex, owner.Id(), steps.size()));
    }
    ITutorialStep* const step = steps[static_cast<size_t>(stepIndex)];
    if (step == nullptr) {
        throw Engine::NullReferenceException(
            fmt::format("Step {0} of tutorial {1} is missing or has been destroyed.", stepIndex, owner.Id()));
    }

    // Abandoning the tutorial at any time while the step runs ends the step as abandoned, also
    // when it comes while the step is still showing or already hiding.
    const auto                           request = std::make_shared<AbandonRequest>();
    const Engine::ScopedSignalConnection abandoning =
        owner.OnAbandon().SubscribeScoped([request](bool animate) {
            // Both fields are set before Cancel, so code that reacts to the cancellation already
            // finds the request marked and its animate value in place.
            request->animate = animate;
            request->requested = true;
            request->source.Cancel();
        });

    // Keeps this initial value when the step is cancelled, but then the abandoned branch below
    // returns before it is read.
    TutorialSteps::RunResult result = TutorialSteps::RunResult::Completed;
    try {
        Engine::Task<TutorialSteps::RunResult> driving = _steps.Run(step, request->source.Token(), true);
        const TutorialSteps::RunResult         outcome = co_await driving;
        result = outcome;
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation that no abandonment caused came from the step itself: an error.
        if (!request->requested) {
            throw;
        }
    }

    // Checked before the result so that abandoning wins. If the player completes the step and the
    // tutorial is abandoned while the step hides, the driver still returns Completed, yet the
    // record is Abandoned.
    if (request->requested) {
        // Get is called again after the wait, here and in the returns below, so a tutorial
        // destroyed meanwhile throws instead of being used.
        co_return std::make_shared<States::TutorialAbandoned>(tutorial.Get(), stepIndex, request->animate);
    }
    if (result == TutorialSteps::RunResult::Skipped) {
        co_return std::make_shared<States::TutorialStepSkipped>(tutorial.Get(), stepIndex);
    }
    co_return std::make_shared<States::TutorialStepCompleted>(tutorial.Get(), stepIndex);
}

}  // namespace MetaKit::Tembu::UI::Tutorials

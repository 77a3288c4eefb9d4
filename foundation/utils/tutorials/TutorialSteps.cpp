#include "foundation/utils/tutorials/TutorialSteps.h"

#include "foundation/utils/tutorials/ITutorialStep.h"
#include "foundation/utils/tutorials/TutorialTarget.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/ILogger.h"

#include <utility>

namespace MetaKit::Tembu::UI::Tutorials {

TutorialSteps::TutorialSteps(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'logger')");
    }
}

Engine::Task<TutorialSteps::RunResult> TutorialSteps::Run(ITutorialStep*            step,
                                                          Engine::CancellationToken token, bool animate) {
    if (step == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'step')");
    }
    const TutorialTarget<ITutorialStep> target(step, "tutorial step");
    Engine::Task<void>                  showing = target.Get().Show(animate);
    co_await showing;
    Engine::Task<RunResult> waiting = WaitForInteract(&target.Get(), token);
    const RunResult         result = co_await waiting;
    Engine::Task<void>      hiding = target.Get().Hide(animate);
    co_await hiding;
    co_return result;
}

Engine::Task<TutorialSteps::RunResult> TutorialSteps::WaitForInteract(ITutorialStep*            step,
                                                                      Engine::CancellationToken token) {
    if (step == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'step')");
    }
    // Copies of the source share one outcome, so each handler holds its own; the first Try*
    // decides. The subscriptions are scoped: they end with this wait however it ends, and they
    // stay safe to end when the step (and with it its events) is already gone.
    Engine::TaskCompletionSource<RunResult>     interaction;
    const Engine::CancellationTokenRegistration cancelling =
        token.Register([interaction]() mutable { interaction.TrySetCanceled(); });
    const Engine::ScopedSignalConnection skipping = step->OnSkip().SubscribeScoped(
        [interaction]() mutable { interaction.TrySetResult(RunResult::Skipped); });
    const Engine::ScopedSignalConnection completing = step->OnComplete().SubscribeScoped(
        [interaction]() mutable { interaction.TrySetResult(RunResult::Completed); });
    const RunResult result = co_await interaction.Task();
    co_return result;
}

}  // namespace MetaKit::Tembu::UI::Tutorials

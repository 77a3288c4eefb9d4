#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace MetaKit::Tembu::UI::Tutorials {

class ITutorialStep;

// Drives one tutorial step: shows it, waits until the player completes or skips it, hides it.
class TutorialSteps {
public:
    enum class RunResult : int32_t {
        Completed = 0,
        Skipped = 1,
    };

    // Throws ArgumentNullException for a null logger.
    explicit TutorialSteps(std::shared_ptr<ILogger> logger);

    // Shows the step, waits for it and hides it, with `animate` for both. A cancelled wait ends
    // the task as cancelled at once, leaving the step on show. Fails with ArgumentNullException
    // for a null step and with MissingReferenceException when the step's object is destroyed
    // while it runs.
    Engine::Task<RunResult> Run(ITutorialStep* step, Engine::CancellationToken token, bool animate);

    // Completes with the first of the step's Complete (Completed) and Skip (Skipped), or ends as
    // cancelled when the token is cancelled first; whatever comes later is ignored. The step's
    // events are let go of however the wait ends.
    Engine::Task<RunResult> WaitForInteract(ITutorialStep* step, Engine::CancellationToken token);

private:
    std::shared_ptr<ILogger> _logger;
};

}  // namespace MetaKit::Tembu::UI::Tutorials

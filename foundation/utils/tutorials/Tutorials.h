#pragma once

#include "foundation/utils/tutorials/TutorialRun.h"
#include "foundation/utils/tutorials/TutorialSteps.h"
#include "foundation/utils/tutorials/TutorialTarget.h"
#include "foundation/utils/tutorials/states/ITutorialState.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace MetaKit::Tembu::UI::Tutorials {

class ITutorial;

// The tutorial runner: offers a tutorial, shows it, runs its steps one after the other and hides
// it, recording every stage as a state record of the run it returns.
//
// Errors while running never fail the task: they are logged, recorded as TutorialError and the
// run is returned. Only an invalid tutorial or run fails it (ArgumentNullException,
// ArgumentException), with nothing recorded. A tutorial that is a scene component and is
// destroyed during its run ends the run with an error.
//
// The runner must outlive the runs it drives, as a system does. One run drives one tutorial at a
// time; running one tutorial object in two runs at once is not guarded against.
class Tutorials {
public:
    // Throws ArgumentNullException for a null logger.
    explicit Tutorials(std::shared_ptr<ILogger> logger);

    // A fresh run of the tutorial, starting at Unstarted.
    Engine::Task<TutorialRun> Run(ITutorial* tutorial);
    // Continues a stored run from its current state, as a new run (new id, the same records);
    // `run` itself is left as it is. A run that has already ended is restarted afresh.
    Engine::Task<TutorialRun> Run(ITutorial* tutorial, TutorialRun run);

private:
    using Target = TutorialTarget<ITutorial>;

    Engine::Task<TutorialRun>        RunInternal(Target tutorial, TutorialRun run);
    Engine::Task<TutorialRun::State> RunStep(Target tutorial, int32_t stepIndex);
    static void                      ValidateTutorial(const ITutorial* tutorial);
    static void                      ValidateTutorialRun(const ITutorial& tutorial, const TutorialRun& run);

    std::shared_ptr<ILogger> _logger;
    TutorialSteps            _steps;
};

}  // namespace MetaKit::Tembu::UI::Tutorials

/*
 * Raises a step's skip and complete signals; neither call hides the step or records the outcome.
 */
#include "foundation/utils/tutorials/AbstractTutorialStep.h"

namespace MetaKit::Tembu::UI::Tutorials {

void AbstractTutorialStep::Skip() {
    _onSkip.Invoke();
}

void AbstractTutorialStep::Complete() {
    _onComplete.Invoke();
}

}  // namespace MetaKit::Tembu::UI::Tutorials

/*
 * Builds, copies and extends the record of one pass through a tutorial, a list of states in the
 * order they were added. Both constructors and Add reject null states, so a run built through them
 * holds at least one state and no null ones.
 */
#include "foundation/utils/tutorials/TutorialRun.h"

#include "foundation/utils/tutorials/ITutorial.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Random.h"

#include <utility>

namespace MetaKit::Tembu::UI::Tutorials {

TutorialRun::TutorialRun(const ITutorial& tutorial, State initialState)
    : _id(Engine::Guid::NewGuidText()), _tutorialId(tutorial.Id()) {
    if (initialState == nullptr) {
        throw Engine::ArgumentNullException("Cannot initialize a tutorial run with a null initial state.");
    }
    _states.push_back(std::move(initialState));
}

TutorialRun::TutorialRun(std::string id, std::string tutorialId, std::vector<State> states)
    : _id(std::move(id)), _tutorialId(std::move(tutorialId)), _states(std::move(states)) {
    // The checks read the members because the parameters have already been moved from.
    if (_states.empty()) {
        throw Engine::ArgumentException("A tutorial run needs at least one state.");
    }
    for (const State& state : _states) {
        if (state == nullptr) {
            throw Engine::ArgumentException("A tutorial run cannot hold a null state.");
        }
    }
}

TutorialRun TutorialRun::CopyOf(const TutorialRun& run) {
    // This path skips the checks above and relies on the source run having passed them. The copy
    // gets its own id but keeps the tutorial id and the order of states.
    TutorialRun copy;
    copy._id = Engine::Guid::NewGuidText();
    copy._tutorialId = run._tutorialId;
    copy._states = run._states;
    return copy;
}

void TutorialRun::Add(State state) {
    if (state == nullptr) {
        throw Engine::ArgumentNullException("Cannot add a null state to a tutorial run.");
    }
    _states.push_back(std::move(state));
}

}  // namespace MetaKit::Tembu::UI::Tutorials

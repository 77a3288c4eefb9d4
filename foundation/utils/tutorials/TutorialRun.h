#pragma once

#include "foundation/utils/tutorials/states/ITutorialState.h"

#include <memory>
#include <string>
#include <vector>

namespace MetaKit::Tembu::UI::Tutorials {

class ITutorial;

// One run of a tutorial: the ordered list of the state records it has gone through, oldest
// first. The last one is where the run stands, so a stored run can be continued from it.
//
// A run is a plain value: copying it keeps its id (it is the same run). CopyOf makes the copy a
// runner continues from, which is a new run under a new id sharing the same records.
class TutorialRun {
public:
    using State = std::shared_ptr<const States::ITutorialState>;

    // A new run of `tutorial` under a new GUID text, starting at `initialState`. Throws
    // ArgumentNullException for a null state.
    TutorialRun(const ITutorial& tutorial, State initialState);
    // A run read back from storage, under its stored ids. Throws ArgumentException when it has
    // no states or a null one.
    TutorialRun(std::string id, std::string tutorialId, std::vector<State> states);

    // A new run (new id) of the same tutorial with the same records in the same order.
    static TutorialRun CopyOf(const TutorialRun& run);

    const std::string&        Id() const { return _id; }
    const std::string&        TutorialId() const { return _tutorialId; }
    const State&              CurrentState() const { return _states.back(); }
    const std::vector<State>& States() const { return _states; }

    // Appends a state; throws ArgumentNullException for a null one.
    void Add(State state);

private:
    TutorialRun() = default;

    std::string        _id;
    std::string        _tutorialId;
    std::vector<State> _states;  // oldest first, never empty
};

}  // namespace MetaKit::Tembu::UI::Tutorials

#pragma once

#include <cstdint>
#include <string>

namespace MetaKit::Tembu::UI::Tutorials {

// The stage a tutorial run has reached; one state record of each type exists.
enum class TutorialStateType : int32_t {
    Unstarted = 0,
    Accepted = 1,
    Declined = 2,
    StepStarted = 3,
    StepSkipped = 4,
    StepCompleted = 5,
    Abandoned = 6,
    Completed = 7,
    Error = 8,
};

// True for Declined, Abandoned, Completed and Error: a run in one of them is over. Any value
// outside the enumeration is not an end state.
bool IsEndState(TutorialStateType type);

// The enumerator's name ("StepStarted"), or its number for a value outside the enumeration.
std::string ToString(TutorialStateType type);

}  // namespace MetaKit::Tembu::UI::Tutorials

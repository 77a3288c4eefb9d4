/*
 * Classifies the stages of a tutorial run and gives them their text names. The runner uses the
 * first to decide whether a run can continue, and the JSON form uses the second as its type tag.
 */
#include "foundation/utils/tutorials/TutorialStateType.h"

namespace MetaKit::Tembu::UI::Tutorials {

bool IsEndState(TutorialStateType type) {
    // Bit (type - 2) of 0b1110001 marks Declined (2), Abandoned (6), Completed (7) and Error (8).
    constexpr uint32_t EndStateMask = 113;
    const int32_t      value = static_cast<int32_t>(type);
    // Keeps the shift below within 0 to 6.
    if (value < 2 || value > 8) {
        return false;
    }
    // Abandoned (6) shifts 113 right by 4, giving 7, whose low bit is set; StepSkipped (4) shifts
    // by 2, giving 28, whose low bit is clear.
    return ((EndStateMask >> static_cast<uint32_t>(value - 2)) & 1u) != 0;
}

// These names are stored in saved runs, so changing one makes older texts unreadable.
std::string ToString(TutorialStateType type) {
    switch (type) {
    case TutorialStateType::Unstarted:
        return "Unstarted";
    case TutorialStateType::Accepted:
        return "Accepted";
    case TutorialStateType::Declined:
        return "Declined";
    case TutorialStateType::StepStarted:
        return "StepStarted";
    case TutorialStateType::StepSkipped:
        return "StepSkipped";
    case TutorialStateType::StepCompleted:
        return "StepCompleted";
    case TutorialStateType::Abandoned:
        return "Abandoned";
    case TutorialStateType::Completed:
        return "Completed";
    case TutorialStateType::Error:
        return "Error";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace MetaKit::Tembu::UI::Tutorials

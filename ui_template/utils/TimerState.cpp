/*
 * Maps each timer state to a string literal, so the returned view never dangles.
 */
#include "ui_template/utils/TimerState.h"

namespace Lirra::Utils {

std::string_view ToString(TimerState state) {
    switch (state) {
    case TimerState::None:
        return "None";
    case TimerState::Started:
        return "Started";
    case TimerState::Paused:
        return "Paused";
    case TimerState::Stopped:
        return "Stopped";
    case TimerState::Finished:
        return "Finished";
    }
    // Kept outside the switch, without a default label, so compilers can warn about an unhandled
    // enumerator.
    return "Unknown";
}

}  // namespace Lirra::Utils

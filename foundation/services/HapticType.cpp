/*
 * Maps a haptic type to its enumerator's name; the names are string literals, so a returned view
 * stays valid for the whole program.
 */
#include "foundation/services/HapticType.h"

namespace QuorVella::Systems::Haptic {

std::string_view ToString(HapticType type) {
    switch (type) {
    case HapticType::None:
        return "None";
    case HapticType::Selection:
        return "Selection";
    case HapticType::Light:
        return "Light";
    case HapticType::Medium:
        return "Medium";
    case HapticType::Heavy:
        return "Heavy";
    case HapticType::Rigid:
        return "Rigid";
    case HapticType::Soft:
        return "Soft";
    case HapticType::Success:
        return "Success";
    case HapticType::Failure:
        return "Failure";
    case HapticType::Warning:
        return "Warning";
    }
    // Reached by a number outside the enumeration, such as 12 cast to HapticType.
    return "Unknown";
}

}  // namespace QuorVella::Systems::Haptic

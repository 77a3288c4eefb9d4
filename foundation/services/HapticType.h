#pragma once

#include <cstdint>
#include <string_view>

#include <fmt/format.h>

namespace QuorVella::Systems::Haptic {

// The vocabulary gameplay and interface code vibrates by; what each one feels like is the scene's
// HapticObject data. None means no haptic: callers holding a configurable type skip the call.
enum class HapticType : int32_t {
    None = 0,
    Selection = 1,
    Light = 2,
    Medium = 3,
    Heavy = 4,
    Rigid = 5,
    Soft = 6,
    Success = 7,
    Failure = 8,
    Warning = 9,
};

// The enumerator's name ("Rigid"); "Unknown" for a number that names none.
std::string_view ToString(HapticType type);

}  // namespace QuorVella::Systems::Haptic

// Formats as the enumerator's name, so messages about a type (a missing or repeated dictionary
// key among them) read "Rigid" rather than a number.
template <>
struct fmt::formatter<QuorVella::Systems::Haptic::HapticType> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(QuorVella::Systems::Haptic::HapticType type, FormatContext& context) const {
        return fmt::formatter<std::string_view>::format(QuorVella::Systems::Haptic::ToString(type), context);
    }
};

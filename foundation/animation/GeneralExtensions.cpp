/*
 * Turns a duration into clock text; the whole-seconds overload converts to ticks and hands over to
 * the TimeSpan one, so both follow the same format rule.
 */
#include "foundation/animation/GeneralExtensions.h"

#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

namespace QuorVella::Extensions {

std::string GeneralExtensions::FormatTime(int totalSeconds) {
    return FormatTime(
        Engine::TimeSpan(static_cast<std::int64_t>(totalSeconds) * Engine::TimeSpan::TicksPerSecond));
}

std::string GeneralExtensions::FormatTime(Engine::TimeSpan time) {
    const int hours = time.Hours();
    const int minutes = std::abs(time.Minutes());
    const int seconds = std::abs(time.Seconds());
    // 3661 seconds gives 01:01:01, 59 gives 00:59, and 25 hours gives 01:00:00 because Hours()
    // leaves the day out.
    if (hours > 0) {
        return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    }
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace QuorVella::Extensions

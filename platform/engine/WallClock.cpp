#include "platform/engine/WallClock.h"

#include "platform/engine/Errors.h"
#include "platform/engine/TimePattern.h"

#include <cmath>

namespace Engine {
namespace {

struct ClockState {
    std::int64_t utcNowMs = WallClock::kDefaultUtcNowMs;
    double       remainderMs = 0.0;  // about [0, 1): what AdvanceSeconds could not add yet
    int          offsetMinutes = 0;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

}  // namespace

std::int64_t WallClock::UtcNowMs() {
    return Clock().utcNowMs;
}
std::int64_t WallClock::UtcNowSeconds() {
    return detail::FloorDiv(Clock().utcNowMs, 1000);
}

void WallClock::SetUtcNowMs(std::int64_t unixMs) {
    Clock().utcNowMs = unixMs;
    Clock().remainderMs = 0.0;
}

void WallClock::AdvanceMs(std::int64_t ms) {
    Clock().utcNowMs += ms;
}

void WallClock::AdvanceSeconds(double seconds) {
    if (!std::isfinite(seconds)) {
        throw ArgumentException(
            "The clock can only advance by a finite number of seconds. (Parameter 'seconds')");
    }
    ClockState&  state = Clock();
    const double total = state.remainderMs + seconds * 1000.0;
    // Sixty steps of 1/60 s sum to a hair under 1000 ms in binary; a millionth of a millisecond of
    // slack lets them read as the whole second they are.
    const double whole = std::floor(total + 1e-6);
    state.utcNowMs += static_cast<std::int64_t>(whole);
    state.remainderMs = total - whole;
}

void WallClock::SetLocalOffsetMinutes(int minutes) {
    if (minutes < -kMaxOffsetMinutes || minutes > kMaxOffsetMinutes) {
        throw ArgumentOutOfRangeException(
            "Offset must be within plus or minus 14 hours. (Parameter 'minutes')");
    }
    Clock().offsetMinutes = minutes;
}

int WallClock::LocalOffsetMinutes() {
    return Clock().offsetMinutes;
}

void WallClock::Reset() {
    Clock() = ClockState{};
}

}  // namespace Engine

#pragma once

#include <cstdint>

namespace Engine {

// The device's calendar clock, apart from the frame clock. It never reads the machine: it starts at
// kDefaultUtcNowMs, tests set it, and the headless runner advances it with simulated time, so a simulated
// month crosses thirty midnights.
class WallClock {
public:
    static constexpr std::int64_t kDefaultUtcNowMs = 1767225600000;  // 2026-01-01T00:00:00Z
    static constexpr int          kMaxOffsetMinutes = 14 * 60;       // the widest offset a zone has

    // Unix time in milliseconds / whole seconds (rounded down).
    static std::int64_t UtcNowMs();
    static std::int64_t UtcNowSeconds();
    static void         SetUtcNowMs(std::int64_t unixMs);
    // The clock may also be moved back, as a device's can.
    static void AdvanceMs(std::int64_t ms);
    // Keeps the sub-millisecond remainder between calls, so many small frame steps add up without drift.
    // Throws ArgumentException for NaN or infinity.
    static void AdvanceSeconds(double seconds);
    // Local time is UTC plus this offset (default 0). Throws ArgumentOutOfRangeException beyond 14 hours.
    static void SetLocalOffsetMinutes(int minutes);
    static int  LocalOffsetMinutes();
    // Back to kDefaultUtcNowMs and a zero offset.
    static void Reset();
};

}  // namespace Engine

#pragma once

#include "platform/engine/TimeSpan.h"

#include <string>

namespace QuorVella::Extensions {

// Text forms of durations for counters and timers.
class GeneralExtensions {
public:
    // "hh:mm:ss" when the span's hours component (0 to 23) is above 0, else "mm:ss". Whole days are
    // not shown, and a negative span prints the digits of its absolute value without a sign.
    static std::string FormatTime(int totalSeconds);
    static std::string FormatTime(Engine::TimeSpan time);
};

}  // namespace QuorVella::Extensions

/*
 * Builds durations from components or fractional units and prints them by format. The unit
 * factories share SpanFromUnits, and the component constructors share one range check, so each
 * route has a single place where overflow is caught. Printing splits the ticks into unsigned
 * components once, then either fills a fixed layout or walks a custom pattern using the shared
 * pattern helpers.
 */
#include "platform/engine/TimeSpan.h"

#include "platform/engine/Errors.h"

#include <cmath>

namespace Engine {
namespace {

using detail::CopyLiteral;
using detail::Fraction;
using detail::Padded;
using detail::RunLength;
using detail::ScaledTicks;

constexpr const char* kTimeSpanTooLong = "TimeSpan overflowed because the duration is too long.";

TimeSpan SpanFromUnits(double value, std::int64_t ticksPerUnit) {
    // ScaledTicks rejects NaN and infinity alike, so NaN is tested first to get its own exception.
    // For a normal value, 1.5 seconds times 10,000,000 becomes 15,000,000 ticks.
    if (std::isnan(value)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    }
    std::int64_t ticks = 0;
    if (!ScaledTicks(value, ticksPerUnit, ticks)) {
        throw OverflowException(kTimeSpanTooLong);
    }
    return TimeSpan(ticks);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Components may be negative or exceed their usual range, since only the total counts: 1 hour and
// -30 minutes make 30 minutes.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Every int argument fits comfortably in a 64-bit count of milliseconds; only the ticks can overflow.
    const std::int64_t totalMs =
        ((static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
          static_cast<std::int64_t>(minutes) * 60 + seconds) *
         1000) +
        milliseconds;
    // Dividing the limit beforehand keeps the check itself from overflowing; past it, the
    // multiplication into ticks is certain to fit.
    constexpr std::int64_t kMaxMs = std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond;
    if (totalMs > kMaxMs || totalMs < -kMaxMs) {
        throw ArgumentOutOfRangeException(kTimeSpanTooLong);
    }
    _ticks = totalMs * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double value) {
    return SpanFromUnits(value, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double value) {
    return SpanFromUnits(value, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return SpanFromUnits(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return SpanFromUnits(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return SpanFromUnits(value, TicksPerMillisecond);
}

std::string TimeSpan::ToString() const {
    return ToString("c");
}

std::string TimeSpan::ToString(std::string_view format) const {
    // Work on the magnitude: the most negative span has no positive counterpart in int64.
    const bool          negative = _ticks < 0;
    // Unsigned subtraction wraps by definition, so even the minimum value, -2^63, yields its
    // magnitude 2^63.
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    // For 1 day, 2 hours, 3 minutes and 4.5 seconds, the 937,845,000,000 ticks hold 26 whole
    // hours, and 26 % 24 leaves 2. The fraction is 5,000,000 ticks. "c" then prints
    // "1.02:03:04.5000000" and "g" prints "1:2:03:04.5".
    const auto        days = static_cast<std::int64_t>(magnitude / TicksPerDay);
    const auto        hours = static_cast<std::int64_t>(magnitude / TicksPerHour % 24);
    const auto        minutes = static_cast<std::int64_t>(magnitude / TicksPerMinute % 60);
    const auto        seconds = static_cast<std::int64_t>(magnitude / TicksPerSecond % 60);
    const auto        fraction = static_cast<std::int64_t>(magnitude % TicksPerSecond);
    const std::string sign = negative ? "-" : "";

    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string text = sign;
        if (days != 0) {
            text += std::to_string(days) + ".";
        }
        text += Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
        if (fraction != 0) {
            text += "." + Padded(fraction, 7);
        }
        return text;
    }
    if (format == "g") {
        std::string text = sign;
        if (days != 0) {
            text += std::to_string(days) + ":";
        }
        text += std::to_string(hours) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
        if (fraction != 0) {
            text += "." + Fraction(fraction, 7, true);
        }
        return text;
    }
    if (format == "G") {
        return sign + std::to_string(days) + ":" + Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" +
               Padded(seconds, 2) + "." + Padded(fraction, 7);
    }
    // A lone character is read as a standard format name, so a single custom specifier needs a
    // leading percent sign: "%h" has two characters and reaches the loop below.
    if (format.size() == 1) {
        throw FormatException();
    }
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char        c = format[i];
        const std::size_t run = RunLength(format, i);
        const int         n = static_cast<int>(run);
        switch (c) {
        case 'd':
            if (n > 8) {
                throw FormatException();
            }
            out += Padded(days, n);
            break;
        case 'h':
        case 'm':
        case 's':
            if (n > 2) {
                throw FormatException();
            }
            // The run length is a minimum width: 5 hours print as "5" for "h" and "05" for "hh",
            // but 12 hours print as "12" for both.
            out += Padded(c == 'h' ? hours : (c == 'm' ? minutes : seconds), n);
            break;
        case 'f':
        case 'F':
            if (n > 7) {
                throw FormatException();
            }
            // No decimal point is added, so the pattern must supply it as a literal. With 'F' a
            // zero fraction prints nothing, and a literal point before it remains.
            out += Fraction(fraction, n, c == 'F');
            break;
        case '\\':
        case '\'':
        case '"':
            // CopyLiteral already returns the next index, so `continue` must skip the `i += run`
            // below. Two adjacent quotes are thus an empty literal, not a repeated specifier.
            i = CopyLiteral(format, i, out);
            continue;
        case '%':
            // Steps over the percent sign alone; the specifier after it is handled on the next
            // pass.
            i += 1;
            continue;
        default:
            // C# asks for every literal in a duration pattern to be quoted or escaped.
            throw FormatException();
        }
        i += run;
    }
    return out;
}

}  // namespace Engine

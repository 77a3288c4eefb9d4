#pragma once

#include "platform/engine/TimePattern.h"

#include <compare>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

// A duration in ticks of 100 ns, as C#'s TimeSpan.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    // Throws ArgumentOutOfRangeException when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Rounded to the nearest tick. NaN throws ArgumentException, a value out of range OverflowException.
    static TimeSpan           FromDays(double value);
    static TimeSpan           FromHours(double value);
    static TimeSpan           FromMinutes(double value);
    static TimeSpan           FromSeconds(double value);
    static TimeSpan           FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // The components truncate toward zero, so a negative span has negative components.
    int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }
    TimeSpan Negate() const { return TimeSpan(-_ticks); }

    constexpr TimeSpan    operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan    operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan    operator-() const { return TimeSpan(-_ticks); }
    TimeSpan&             operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan&             operator-=(TimeSpan other) { return *this = *this - other; }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // "[-][d.]hh:mm:ss[.fffffff]": "00:05:00", "1.02:03:04", "00:00:01.5000000".
    std::string ToString() const;
    // "c" (as above), "g" ("[-][d:]h:mm:ss[.FFFFFFF]"), "G" ("[-]d:hh:mm:ss.fffffff"), or a custom pattern
    // of d..dddddddd, h, hh, m, mm, s, ss, f.. and F.. (up to seven), with literals quoted or escaped
    // ("hh\\:mm\\:ss"). Custom patterns print no sign. Anything else throws FormatException.
    std::string ToString(std::string_view format) const;

private:
    std::int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{std::numeric_limits<std::int64_t>::max()};
inline constexpr TimeSpan TimeSpan::MinValue{std::numeric_limits<std::int64_t>::min()};

}  // namespace Engine

// fmt::format("{:hh\\:mm}", span) uses the same patterns as ToString(format); "{}" gives ToString().
template <>
struct fmt::formatter<Engine::TimeSpan> : Engine::detail::PatternFormatter {
    template <class Context>
    auto format(const Engine::TimeSpan& value, Context& context) const {
        return fmt::format_to(context.out(), "{}",
                              pattern.empty() ? value.ToString() : value.ToString(pattern));
    }
};

#pragma once

#include "platform/engine/TimePattern.h"
#include "platform/engine/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time in ticks of 100 ns since 0001-01-01 (proleptic Gregorian), with a kind, as
// C#'s DateTime. Comparisons and differences look at the ticks only, whatever the kinds.
//
// Local time is UTC plus WallClock's offset. As in C#, an Unspecified time counts as local when turned
// to UTC (ToUniversalTime, ToUnixSeconds) and as UTC when turned to local (ToLocalTime).
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    // The unix times the calendar can hold, inclusive: 0001-01-01 00:00:00 to 9999-12-31 23:59:59
    // (.999 for milliseconds). Readers of stored times check against these before building one.
    static constexpr std::int64_t MinUnixSeconds = -62135596800;
    static constexpr std::int64_t MaxUnixSeconds = 253402300799;
    static constexpr std::int64_t MinUnixMilliseconds = MinUnixSeconds * 1000;
    static constexpr std::int64_t MaxUnixMilliseconds = MaxUnixSeconds * 1000 + 999;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01, UTC

    constexpr DateTime() = default;
    // These throw ArgumentOutOfRangeException for ticks or fields that name no representable time.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The wall clock's time, in UTC / local time; Today is local midnight.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    // UTC times. Throw ArgumentOutOfRangeException outside the years 1 to 9999.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    // Rounded down to whole seconds / milliseconds.
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    static bool IsLeapYear(int year);
    static int  DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    int               Year() const;
    int               Month() const;
    int               Day() const;
    int               Hour() const;
    int               Minute() const;
    int               Second() const;
    int               Millisecond() const;
    Engine::DayOfWeek DayOfWeek() const;
    int               DayOfYear() const;  // 1 for the first of January
    DateTime          Date() const;       // midnight of the same day, same kind
    TimeSpan          TimeOfDay() const;

    // Rounded to the nearest tick; a result outside the years 1 to 9999 throws ArgumentOutOfRangeException.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the target month's length (January 31 plus one month is February 28 or 29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const { return AddTicks(-span.Ticks()); }

    DateTime        ToUniversalTime() const;
    DateTime        ToLocalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value._ticks, kind); }

    friend DateTime operator+(DateTime time, TimeSpan span) { return time.Add(span); }
    friend DateTime operator-(DateTime time, TimeSpan span) { return time.Subtract(span); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
    friend bool     operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend auto     operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

    // The invariant form "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Standard forms "o" ("2026-12-26T10:33:05.0000000Z" for UTC, "+hh:mm" for local, nothing for
    // unspecified), "s", "u", "d", "D", "f", "F", "g", "G", "t", "T", "M", "Y", "R"; or a custom pattern:
    // yyyy, yy, MM, M, MMM, MMMM, dd, d, ddd, dddd, HH, H, hh, h, mm, m, ss, s, f.. and F.. (up to seven),
    // tt, K, zzz, with ':' and '/' as themselves, quotes, '\\' escapes and '%' for one-letter patterns.
    // Names are English. An unknown one-letter format throws FormatException.
    std::string ToString(std::string_view format) const;

    // Reads what ToString() and ToString("o") write, giving back the same ticks and kind; also
    // "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.f]]", "MM/dd/yyyy" and "M/d/yyyy H:mm[:ss]". A time with a
    // "+hh:mm" offset reads as local time. Parse throws FormatException for anything else.
    static DateTime Parse(std::string_view text);
    static bool     TryParse(std::string_view text, DateTime& value);

private:
    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, Unchecked) : _ticks(ticks), _kind(kind) {}

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, Unchecked{}};
inline constexpr DateTime DateTime::UnixEpoch{621355968000000000, DateTimeKind::Utc, Unchecked{}};

}  // namespace Engine

// Lets log messages take times directly: fmt::format("{:yyyy-MM-dd}", date) uses the same patterns as
// ToString(format); "{}" gives ToString().
template <>
struct fmt::formatter<Engine::DateTime> : Engine::detail::PatternFormatter {
    template <class Context>
    auto format(const Engine::DateTime& value, Context& context) const {
        return fmt::format_to(context.out(), "{}",
                              pattern.empty() ? value.ToString() : value.ToString(pattern));
    }
};

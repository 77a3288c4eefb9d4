/*
 * Converts between a tick count and calendar fields, text, unix times and local or UTC time.
 * Nearly everything reduces to the single tick count: fields are packed into ticks when a value is
 * built and worked out again when they are read. Calendar arithmetic goes through std::chrono day
 * counts, shifted so that day 0 is 0001-01-01. Formatting walks a custom pattern letter by letter,
 * and one-letter standard formats are first turned into such a pattern. Parsing reads the text
 * through a small cursor and checks the fields before building a value. Local conversions and
 * offset text take their offset from WallClock.
 */
#include "platform/engine/DateTime.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Text.h"
#include "platform/engine/WallClock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace Engine {
namespace {

using detail::CopyLiteral;
using detail::FloorDiv;
using detail::Fraction;
using detail::Padded;
using detail::RunLength;
using detail::ScaledTicks;

// Bridges the two day counts: std::chrono counts days from 1970-01-01, ticks count from
// 0001-01-01. Subtract it when going to chrono and add it when coming back.
constexpr std::int64_t kDaysBefore1970 = 719162;  // from 0001-01-01
// Comes to 621355968000000000, which the header also writes out as a literal for UnixEpoch, so the
// two must agree.
constexpr std::int64_t kUnixEpochTicks = kDaysBefore1970 * TimeSpan::TicksPerDay;

// Indexed by month minus one. The three-letter forms are cut from the front of these names, so
// there is no separate table of abbreviations.
constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
// The order must match the DayOfWeek enum, where Sunday is 0, because the enum value is used
// directly as the index.
constexpr std::array<std::string_view, 7>  kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};

// Shared by the Add methods, so an overflow reports the same text whether the amount itself or the
// resulting date is out of range.
constexpr const char* kUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime. (Parameter 'value')";

// Ticks are never negative in a DateTime, so plain division gives the whole days. Tick 0 becomes
// chrono day -719162, which is 0001-01-01.
std::chrono::year_month_day CivilFromTicks(std::int64_t ticks) {
    const std::int64_t days = ticks / TimeSpan::TicksPerDay;
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days - kDaysBefore1970}}};
}

// The order of the tests matters: DaysInMonth throws for a bad year or month, so both must be
// known good before it is called. That keeps this a plain yes or no, which TryParseDate relies on.
bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

// The inverse of CivilFromTicks, in days. It does no checking, so callers pass a date that exists.
// For example, 1970-01-01 gives 0 + 719162.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return std::chrono::sys_days{date}.time_since_epoch().count() + kDaysBefore1970;
}

// The checked way from fields to ticks, used by the field constructors and the parser. Fractions
// of a second are left for the caller to add.
std::int64_t TicksFromFields(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValidDate(year, month, day)) {
        throw ArgumentOutOfRangeException(
            "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    // Second 60 is refused, so a leap second cannot be represented; the tick arithmetic counts on
    // 86400 seconds in each day.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException(
            "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// No date is passed in, so the offset does not depend on the time being converted.
std::int64_t OffsetTicks() {
    return WallClock::LocalOffsetMinutes() * TimeSpan::TicksPerMinute;
}

// Styles 1, 2 and 3 match the patterns z, zz and zzz. For -330 minutes they give "-5", "-05" and
// "-05:30".
std::string OffsetText(int minutes, int digitsStyle) {
    // The sign is taken before the division, because -30 / 60 is 0 and would lose it. With the
    // sign kept apart, -30 minutes reads "-00:30".
    const char sign = minutes < 0 ? '-' : '+';
    const int  magnitude = minutes < 0 ? -minutes : minutes;
    switch (digitsStyle) {
    case 1:
        return sign + std::to_string(magnitude / 60);
    case 2:
        return sign + Padded(magnitude / 60, 2);
    default:
        return sign + Padded(magnitude / 60, 2) + ":" + Padded(magnitude % 60, 2);
    }
}

// Expands a custom pattern. Letters with a meaning are handled as runs, and the length of the run
// picks the form, so "MM" and "MMMM" reach the same case. Branches that end in continue have
// already moved i themselves; the others fall through to the step at the bottom of the loop.
std::string FormatDateCustom(const DateTime& time, std::string_view pattern) {
    // The calendar conversion is done once here rather than through Year(), Month() and Day(),
    // which would each repeat it.
    const std::chrono::year_month_day date = CivilFromTicks(time.Ticks());
    const int                         year = static_cast<int>(date.year());
    const int                         month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int                         day = static_cast<int>(static_cast<unsigned>(date.day()));
    // Ticks past the whole second, 0 to 9999999. This is what the f and F letters print.
    const std::int64_t                fraction = time.Ticks() % TimeSpan::TicksPerSecond;
    std::string                       out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char        c = pattern[i];
        const std::size_t run = RunLength(pattern, i);
        const int         n = static_cast<int>(run);
        switch (c) {
        case 'y':
            // One or two letters keep only the last two digits of the year, so 2026 gives 26;
            // longer runs use the whole year, padded to the run's length.
            out += n <= 2 ? Padded(year % 100, n) : Padded(year, n);
            break;
        case 'M':
            // Three letters cut the name to "Dec"; four or more take it whole, since npos means up
            // to the end.
            out += n <= 2
                       ? Padded(month, n)
                       : std::string(kMonthNames[month - 1].substr(0, n == 3 ? 3 : std::string_view::npos));
            break;
        case 'd':
            if (n <= 2) {
                out += Padded(day, n);
            } else {
                const std::string_view name = kDayNames[static_cast<int>(time.DayOfWeek())];
                out += n == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'H':
            out += Padded(time.Hour(), std::min(n, 2));
            break;
        case 'h':
            // The 12-hour clock has no hour 0: hours 0 and 12 both print as 12, and 13 prints as
            // 1.
            out += Padded(time.Hour() % 12 == 0 ? 12 : time.Hour() % 12, std::min(n, 2));
            break;
        case 'm':
            out += Padded(time.Minute(), std::min(n, 2));
            break;
        case 's':
            out += Padded(time.Second(), std::min(n, 2));
            break;
        case 'f':
        case 'F': {
            // A tick is a ten-millionth of a second, so there are no digits beyond the seventh.
            if (n > 7) {
                throw FormatException();
            }
            const std::string digits = Fraction(fraction, n, c == 'F');
            if (digits.empty() && !out.empty() && out.back() == '.') {
                out.pop_back();  // "ss.FFF" of a whole second reads "05", not "05."
            }
            out += digits;
            break;
        }
        case 't':
            out += n == 1 ? (time.Hour() < 12 ? "A" : "P") : (time.Hour() < 12 ? "AM" : "PM");
            break;
        case 'K':
            // K depends on the kind: Z for UTC, the offset for local time and nothing for
            // Unspecified. This is how the "o" form carries the kind through to Parse.
            if (time.Kind() == DateTimeKind::Utc) {
                out += 'Z';
            } else if (time.Kind() == DateTimeKind::Local) {
                out += OffsetText(WallClock::LocalOffsetMinutes(), 3);
            }
            // K has no longer form, so it moves on by one letter instead of by the run; "KK"
            // writes the zone twice.
            i += 1;
            continue;
        case 'z':
            // Runs longer than three act as zzz, the fullest style OffsetText has.
            out += OffsetText(WallClock::LocalOffsetMinutes(), std::min(n, 3));
            break;
        case 'g':
            out += "A.D.";
            break;
        case '\\':
        case '\'':
        case '"':
            // CopyLiteral appends the quoted or escaped text and returns the index at which the
            // pattern resumes, so the run length must not be added as well.
            i = CopyLiteral(pattern, i, out);
            continue;
        case '%':
            // "%d" is the one-letter custom pattern "d"; the '%' itself writes nothing.
            i += 1;
            continue;
        default:
            // Anything without a meaning is copied one char at a time, which also carries the
            // bytes of multi-byte text through unchanged.
            out.push_back(c);
            i += 1;
            continue;
        }
        i += run;
    }
    return out;
}

// Maps a one-letter format to its custom pattern. The views point at string literals, so they stay
// valid after the return. An empty view means the letter is unknown, and ToString(format) turns
// that into a FormatException.
std::string_view StandardDatePattern(char format) {
    switch (format) {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 'f':
        return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
    // U shares F's pattern; the difference is that ToString(format) converts the time to UTC
    // first.
    case 'U':
        return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm':
        return "MMMM dd";
    case 'O':
    case 'o':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'R':
    case 'r':
        // GMT is quoted so that it is copied as text; a bare M would be read as the month.
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'Y':
    case 'y':
        return "yyyy MMMM";
    default:
        return {};
    }
}

// A small reader for the date forms Parse accepts.
class Cursor {
public:
    explicit Cursor(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _at >= _text.size(); }
    // The '\0' at the end lets callers test for a character without checking AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
    // Moves on only when the character matches, so a failed Take leaves the position free for
    // trying another form.
    bool Take(char c) {
        if (Peek() != c) {
            return false;
        }
        ++_at;
        return true;
    }
    // Between minDigits and maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value, int* digitsRead = nullptr) {
        int count = 0;
        value = 0;
        while (count < maxDigits && !AtEnd() && _text[_at] >= '0' && _text[_at] <= '9') {
            value = value * 10 + (_text[_at] - '0');
            ++_at;
            ++count;
        }
        if (digitsRead != nullptr) {
            *digitsRead = count;
        }
        return count >= minDigits;
    }

private:
    std::string_view _text;
    std::size_t      _at = 0;
};

struct ParsedTime {
    int          hour = 0;
    int          minute = 0;
    int          second = 0;
    std::int64_t fraction = 0;  // ticks
};

// "HH:mm[:ss[.f{1,7}]]".
bool ReadTime(Cursor& cursor, int hourDigitsMin, ParsedTime& time) {
    if (!cursor.Number(hourDigitsMin, 2, time.hour) || !cursor.Take(':') ||
        !cursor.Number(2, 2, time.minute)) {
        return false;
    }
    if (!cursor.Take(':')) {
        return true;
    }
    if (!cursor.Number(2, 2, time.second)) {
        return false;
    }
    if (!cursor.Take('.')) {
        return true;
    }
    int digits = 0;
    int value = 0;
    if (!cursor.Number(1, 7, value, &digits)) {
        return false;
    }
    // Scales the digits up to seven places to get ticks. For ".5", one digit was read, so 5 is
    // multiplied by ten six times and gives 5000000, half a second.
    time.fraction = value;
    for (int i = digits; i < 7; ++i) {
        time.fraction *= 10;
    }
    return true;
}

// Returns false for bad input instead of throwing, and writes result only on success.
bool TryParseDate(std::string_view text, DateTime& result) {
    Cursor     cursor(text);
    int        year = 0;
    int        month = 0;
    int        day = 0;
    ParsedTime time;
    bool       hasZone = false;
    bool       utc = false;
    int        zoneMinutes = 0;
    int        first = 0;
    int        firstDigits = 0;
    // The count of leading digits picks the form: four followed by '-' is year first, one or two
    // followed by '/' is month first. Anything else fails.
    if (!cursor.Number(1, 4, first, &firstDigits)) {
        return false;
    }
    if (firstDigits == 4 && cursor.Take('-')) {
        // yyyy-MM-dd[(T| )HH:mm[:ss[.fffffff]]][Z|(+|-)hh:mm]
        year = first;
        if (!cursor.Number(2, 2, month) || !cursor.Take('-') || !cursor.Number(2, 2, day)) {
            return false;
        }
        // A zone is looked for only after a time, so a bare date followed by an offset fails the
        // end-of-text check below.
        if (cursor.Take('T') || cursor.Take(' ')) {
            if (!ReadTime(cursor, 2, time)) {
                return false;
            }
            if (cursor.Take('Z')) {
                hasZone = true;
                utc = true;
            } else if (cursor.Peek() == '+' || cursor.Peek() == '-') {
                const bool negative = cursor.Peek() == '-';
                cursor.Take(cursor.Peek());
                int hours = 0;
                int minutes = 0;
                if (!cursor.Number(2, 2, hours) || !cursor.Take(':') || !cursor.Number(2, 2, minutes) ||
                    hours > 14 || minutes > 59) {
                    return false;
                }
                hasZone = true;
                // Hours and minutes share the sign, so "-05:30" is -330, not -270.
                zoneMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
            }
        }
    } else if (firstDigits <= 2 && cursor.Take('/')) {
        // M/d/yyyy[ H:mm[:ss[.fffffff]]]
        month = first;
        if (!cursor.Number(1, 2, day) || !cursor.Take('/') || !cursor.Number(4, 4, year)) {
            return false;
        }
        if (cursor.Take(' ') && !ReadTime(cursor, 1, time)) {
            return false;
        }
    } else {
        return false;
    }
    // Leftover text, such as a third digit in the seconds, is an error. The field ranges must be
    // tested here because TicksFromFields would throw on them, and TryParse has to report false.
    if (!cursor.AtEnd() || !IsValidDate(year, month, day) || time.hour > 23 || time.minute > 59 ||
        time.second > 59) {
        return false;
    }
    // At most seven digits of fraction add less than a second, so even the last second of 9999
    // stays within MaxTicks.
    const std::int64_t ticks =
        TicksFromFields(year, month, day, time.hour, time.minute, time.second) + time.fraction;
    if (!hasZone) {
        result = DateTime(ticks, DateTimeKind::Unspecified);
        return true;
    }
    if (utc) {
        result = DateTime(ticks, DateTimeKind::Utc);
        return true;
    }
    // An explicit offset names an instant; C# reads it into the device's local time.
    const std::int64_t local = ticks - zoneMinutes * TimeSpan::TicksPerMinute + OffsetTicks();
    // Near the ends of the calendar the shift can leave the range. It is tested here because the
    // DateTime constructor would throw.
    if (local < 0 || local > DateTime::MaxTicks) {
        return false;
    }
    result = DateTime(local, DateTimeKind::Local);
    return true;
}

}  // namespace

// The checked entry for raw ticks. Code in this class that already knows its ticks are in range
// uses the private Unchecked constructor instead.
DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException(
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks. (Parameter 'ticks')");
    }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(TicksFromFields(year, month, day, 0, 0, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(TicksFromFields(year, month, day, hour, minute, second)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _ticks(TicksFromFields(year, month, day, hour, minute, second)), _kind(kind) {
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException(
            "Valid values are between 0 and 999, inclusive. (Parameter 'millisecond')");
    }
    // Added after the other fields are checked. At most 999 ms goes onto a whole second, so the
    // sum cannot pass MaxTicks.
    _ticks += millisecond * TimeSpan::TicksPerMillisecond;
}

// The clock is read in milliseconds, so the last four tick digits of the result are 0.
DateTime DateTime::UtcNow() {
    return FromUnixMilliseconds(WallClock::UtcNowMs());
}
DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    // Date keeps the kind, so the result is still marked Local.
    return Now().Date();
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // Checking before multiplying also keeps the product from overflowing. The lowest accepted
    // value lands exactly on tick 0.
    if (seconds < MinUnixSeconds || seconds > MaxUnixSeconds) {
        throw ArgumentOutOfRangeException(
            "Valid values are between -62135596800 and 253402300799, inclusive. (Parameter 'seconds')");
    }
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    if (milliseconds < MinUnixMilliseconds || milliseconds > MaxUnixMilliseconds) {
        throw ArgumentOutOfRangeException("Valid values are between -62135596800000 and 253402300799999, "
                                          "inclusive. (Parameter 'milliseconds')");
    }
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Floor division matters before 1970: half a second earlier is -5000000 ticks, which gives -1,
    // where plain division would give 0.
    return FloorDiv(ToUniversalTime()._ticks - kUnixEpochTicks, TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return FloorDiv(ToUniversalTime()._ticks - kUnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999. (Parameter 'year')");
    }
    return std::chrono::year{year}.is_leap();
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("Month must be between one and twelve. (Parameter 'month')");
    }
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999. (Parameter 'year')");
    }
    // Chrono works out the last day, leap years included: February gives 29 for 2024 and 28 for
    // 2023.
    const std::chrono::year_month_day_last last{
        std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int DateTime::Year() const {
    return static_cast<int>(CivilFromTicks(_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(_ticks).day()));
}

int DateTime::Hour() const {
    // Works on the whole tick count because tick 0 is a midnight and each day has exactly 24
    // hours. Minute, Second and Millisecond use the same scheme with their own units.
    return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24);
}

int DateTime::Minute() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60);
}

int DateTime::Second() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60);
}

int DateTime::Millisecond() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(_ticks % TimeSpan::TicksPerDay);
}

Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const std::int64_t days = _ticks / TimeSpan::TicksPerDay;
    // Counts the days since January 1 of the same year, then adds 1: February 1 is 31 days on, so
    // it is day 32.
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    // Dropping the time of day can only lower the ticks, and not below 0, so no range check is
    // needed.
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind, Unchecked{});
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, since the sum of two
    // large values could overflow. A result of exactly 0 or MaxTicks is allowed.
    if ((ticks > 0 && ticks > MaxTicks - _ticks) || (ticks < 0 && ticks < -_ticks)) {
        throw ArgumentOutOfRangeException(kUnrepresentable);
    }
    return DateTime(_ticks + ticks, _kind, Unchecked{});
}

namespace {

// Turns a fractional count of units into ticks, then leaves the calendar range to AddTicks.
// AddDays(1.5) becomes 1296000000000 ticks, a day and a half.
DateTime AddScaled(const DateTime& time, double value, std::int64_t ticksPerUnit) {
    std::int64_t ticks = 0;
    if (!ScaledTicks(value, ticksPerUnit, ticks)) {
        throw ArgumentOutOfRangeException(kUnrepresentable);
    }
    return time.AddTicks(ticks);
}

}  // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(*this, value, TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(*this, value, TimeSpan::TicksPerSecond);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(*this, value, TimeSpan::TicksPerMinute);
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(*this, value, TimeSpan::TicksPerHour);
}
DateTime DateTime::AddDays(double value) const {
    return AddScaled(*this, value, TimeSpan::TicksPerDay);
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) {
        throw ArgumentOutOfRangeException("Months value must be between +/-120000. (Parameter 'months')");
    }
    // Counts months from year 0 with January as 0, so carrying into other years is plain division.
    // For January 2024 plus one month, total is 24289, which splits into year 2024 and month 2.
    const std::int64_t total = static_cast<std::int64_t>(Year()) * 12 + (Month() - 1) + months;
    const std::int64_t year = FloorDiv(total, 12);
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException(kUnrepresentable);
    }
    const int          month = static_cast<int>(total - year * 12) + 1;
    // Without the clamp, January 31 plus one month would ask for a February 31. Since the day is
    // cut, adding a month and taking it away again may not return to the starting date.
    const int          day = std::min(Day(), DaysInMonth(static_cast<int>(year), month));
    // The time of day is carried over unchanged, and the year was checked above, so the ticks are
    // in range.
    const std::int64_t ticks = DaysFromCivil(static_cast<int>(year), month, day) * TimeSpan::TicksPerDay +
                               _ticks % TimeSpan::TicksPerDay;
    return DateTime(ticks, _kind, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) {
        throw ArgumentOutOfRangeException(kUnrepresentable);
    }
    // The limit of 10000 years is 120000 months, just what AddMonths accepts. The day clamp
    // applies here too: February 29, 2024 plus one year is February 28, 2025.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    // Clamped rather than thrown, so converting MinValue or MaxValue stays at the end of the
    // calendar. A time moved by the clamp does not convert back to its original ticks.
    const std::int64_t ticks = std::clamp(_ticks - OffsetTicks(), std::int64_t{0}, MaxTicks);
    return DateTime(ticks, DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    // Same clamp as in ToUniversalTime, with the offset added instead of subtracted.
    const std::int64_t ticks = std::clamp(_ticks + OffsetTicks(), std::int64_t{0}, MaxTicks);
    return DateTime(ticks, DateTimeKind::Local, Unchecked{});
}

std::string DateTime::ToString() const {
    return FormatDateCustom(*this, "MM/dd/yyyy HH:mm:ss");
}

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) {
        return ToString();
    }
    // A single character is always looked up as a standard format, so "d" is the short date; the
    // day number alone needs "%d".
    if (format.size() == 1) {
        const std::string_view standard = StandardDatePattern(format[0]);
        if (standard.empty()) {
            throw FormatException();
        }
        // Only U changes the time. The GMT and Z in the R and u patterns are literal text, so a
        // caller wanting true UTC there converts first.
        return FormatDateCustom(format[0] == 'U' ? ToUniversalTime() : *this, standard);
    }
    return FormatDateCustom(*this, format);
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime value;
    if (!TryParse(text, value)) {
        throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    }
    return value;
}

bool DateTime::TryParse(std::string_view text, DateTime& value) {
    // As in C#, a failed parse leaves the default value behind.
    value = DateTime();
    // Kept in a named variable because the cursor only views the text and needs it alive until
    // parsing ends.
    const std::string trimmed = Text::Trim(text);
    return TryParseDate(trimmed, value);
}

}  // namespace Engine

/*
 * Checks a clock that moves only on request, together with the date and time span types. Tests set
 * or advance the UTC time in WallClock, and DateTime::UtcNow, Now and Today derive their results
 * from it, the last two after adding the local offset. Time and offset are shared by the whole
 * process, so tests that depend on them set them before reading. The TimeSpan tests use no clock
 * state and therefore need no fixture. Equality of dates compares ticks alone, which is why kinds
 * are checked separately.
 */
#include "platform/engine/WallClock.h"
#include "platform/engine/DateTime.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Text.h"

#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// The clock is process-wide: the test main puts it back to its default around every test.
class WallClockTest : public ::testing::Test {};

TEST_F(WallClockTest, StartsAtAFixedTimeAndMovesOnlyWhenTold) {
    EXPECT_EQ(WallClock::UtcNowMs(), WallClock::kDefaultUtcNowMs);
    EXPECT_EQ(DateTime::UtcNow().ToString("o"), "2026-01-01T00:00:00.0000000Z");

    // 1500 plus 250 is 1750 ms, which counts as 1 whole second.
    WallClock::SetUtcNowMs(1500);
    WallClock::AdvanceMs(250);
    EXPECT_EQ(WallClock::UtcNowMs(), 1750);
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1);

    WallClock::SetUtcNowMs(-1500);
    EXPECT_EQ(WallClock::UtcNowSeconds(), -2);  // rounded down, also before 1970
}

// One frame is 16.666... ms. Cutting each step to 16 would reach only 960 ms after 60 frames, and
// rounding to 17 would reach 1020, so the fraction has to be carried between calls.
TEST_F(WallClockTest, SmallStepsAddUpWithoutDrift) {
    WallClock::SetUtcNowMs(0);
    for (int frame = 0; frame < 60; ++frame) {
        WallClock::AdvanceSeconds(1.0 / 60.0);
    }
    EXPECT_EQ(WallClock::UtcNowMs(), 1000);
    // 86,400 frames at 60 per second are 1440 seconds, or 24 minutes, enough for a tiny error per
    // frame to become visible.
    for (int frame = 0; frame < 60 * 60 * 24; ++frame) {
        WallClock::AdvanceSeconds(1.0 / 60.0);
    }
    EXPECT_EQ(WallClock::UtcNowMs(), 1000 + 24 * 60 * 1000);
    for (int step = 0; step < 10; ++step) {
        WallClock::AdvanceSeconds(0.0004);  // each below a millisecond, together four
    }
    EXPECT_EQ(WallClock::UtcNowMs(), 1000 + 24 * 60 * 1000 + 4);
    // A NaN step has no meaningful length and is refused.
    EXPECT_THROW(WallClock::AdvanceSeconds(std::numeric_limits<double>::quiet_NaN()), ArgumentException);
}

TEST_F(WallClockTest, ASimulatedMonthCrossesThirtyMidnights) {
    // Starting at noon keeps the first and last readings well away from a midnight. April has 30
    // days, so 720 hours later it is noon on 1 May.
    WallClock::SetUtcNowMs(DateTime(2026, 4, 1, 12, 0, 0, DateTimeKind::Utc).ToUnixMilliseconds());
    int      midnights = 0;
    DateTime today = DateTime::Today();
    for (int hour = 0; hour < 30 * 24; ++hour) {
        WallClock::AdvanceSeconds(3600.0);
        // Steps of one hour are much shorter than a day, so comparing after each step cannot miss
        // a date change.
        if (DateTime::Today() != today) {
            ++midnights;
            today = DateTime::Today();
        }
    }
    EXPECT_EQ(midnights, 30);
    EXPECT_EQ(DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm"), "2026-05-01 12:00");
}

TEST_F(WallClockTest, LocalTimeIsUtcPlusTheOffset) {
    WallClock::SetUtcNowMs(DateTime(2026, 1, 1, 23, 30, 0, DateTimeKind::Utc).ToUnixMilliseconds());
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 1));

    // Changing the offset moves local time only. 23:30 UTC plus 60 minutes is 00:30 the next day,
    // so Today changes although the clock has not advanced.
    WallClock::SetLocalOffsetMinutes(60);
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(now.ToString(), "01/02/2026 00:30:00");
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 2));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
    // A Local value takes its offset off again when converted, so both sides name the same instant
    // although their ticks differ by an hour.
    EXPECT_EQ(now.ToUnixSeconds(), DateTime::UtcNow().ToUnixSeconds());
    EXPECT_EQ(now.ToUniversalTime(), DateTime::UtcNow());

    // Minus five hours turns 23:30 into 18:30 on the same day.
    WallClock::SetLocalOffsetMinutes(-5 * 60);
    EXPECT_EQ(DateTime::Now().ToString(), "01/01/2026 18:30:00");
    EXPECT_THROW(WallClock::SetLocalOffsetMinutes(15 * 60), ArgumentOutOfRangeException);
}

TEST_F(WallClockTest, CalendarFields) {
    struct Case {
        DateTime  time;
        int       year, month, day, hour, minute, second, millisecond;
        DayOfWeek dayOfWeek;
        int       dayOfYear;
    };
    // The day of the year checks the leap rule: 29 February 2024 is 31 + 29 = 60, and the last day
    // of that year is 366. The first and last representable dates are included because calendar
    // arithmetic is most likely to slip there.
    const std::vector<Case> cases = {
        {DateTime(1970, 1, 1), 1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
        {DateTime(2000, 1, 1), 2000, 1, 1, 0, 0, 0, 0, DayOfWeek::Saturday, 1},
        {DateTime(2024, 2, 29, 13, 14, 15, 16), 2024, 2, 29, 13, 14, 15, 16, DayOfWeek::Thursday, 60},
        {DateTime(2024, 12, 31, 23, 59, 59, 999), 2024, 12, 31, 23, 59, 59, 999, DayOfWeek::Tuesday, 366},
        {DateTime(2026, 12, 26, 10, 33, 5), 2026, 12, 26, 10, 33, 5, 0, DayOfWeek::Saturday, 360},
        {DateTime(1, 1, 1), 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {DateTime::MaxValue, 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        // Adds the date under test to any failure below, since the field checks do not name it
        // themselves.
        SCOPED_TRACE(c.time.ToString("o"));
        EXPECT_EQ(c.time.Year(), c.year);
        EXPECT_EQ(c.time.Month(), c.month);
        EXPECT_EQ(c.time.Day(), c.day);
        EXPECT_EQ(c.time.Hour(), c.hour);
        EXPECT_EQ(c.time.Minute(), c.minute);
        EXPECT_EQ(c.time.Second(), c.second);
        EXPECT_EQ(c.time.Millisecond(), c.millisecond);
        EXPECT_EQ(c.time.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(c.time.DayOfYear(), c.dayOfYear);
    }
    // Century years are leap years only when divisible by 400, so 2000 is one and 1900 is not.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(DateTime::DaysInMonth(2026, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
}

TEST_F(WallClockTest, DayBoundaries) {
    const DateTime lastMoment(2026, 3, 31, 23, 59, 59, 999, DateTimeKind::Utc);
    const DateTime next = lastMoment.AddMilliseconds(1);
    EXPECT_EQ(next, DateTime(2026, 4, 1, DateTimeKind::Utc));
    // Arithmetic keeps the kind of the value it started from.
    EXPECT_EQ(next.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(lastMoment.Date(), DateTime(2026, 3, 31));
    // The two instants are 1 ms apart, but Date drops the time of day, so the difference is one
    // full day.
    EXPECT_EQ((next.Date() - lastMoment.Date()).TotalDays(), 1.0);
    EXPECT_EQ(lastMoment.TimeOfDay(), TimeSpan(0, 23, 59, 59, 999));
    EXPECT_EQ(DateTime(2026, 12, 31, 12, 0, 0).AddDays(1).Year(), 2027);
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0).AddSeconds(-1).ToString(), "12/31/2025 23:59:59");
    EXPECT_EQ(DateTime(2026, 1, 1).AddHours(1.5).ToString("HH:mm"), "01:30");
    EXPECT_EQ(DateTime(2026, 1, 1).AddMinutes(90).Hour(), 1);
}

// The month is moved first and the day is then cut to that month's length. Thirteen months before
// March 2026 is February 2025, where day 31 becomes 28. The time of day is left alone.
TEST_F(WallClockTest, MonthAndYearArithmeticClampsTheDay) {
    EXPECT_EQ(DateTime(2026, 1, 31).AddMonths(1), DateTime(2026, 2, 28));
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2026, 3, 31, 8, 0, 0).AddMonths(-13), DateTime(2025, 2, 28, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2026, 11, 15).AddMonths(2), DateTime(2027, 1, 15));
}

TEST_F(WallClockTest, UnixConversionsRoundTripAndRoundDown) {
    const DateTime fromSeconds = DateTime::FromUnixSeconds(1798281185);
    EXPECT_EQ(fromSeconds.ToString("o"), "2026-12-26T10:33:05.0000000Z");
    EXPECT_EQ(fromSeconds.ToUnixSeconds(), 1798281185);
    // Times before 1970 round down, not toward zero: -1 ms is still -1 when read as seconds, where
    // truncation would give 0.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToString("o"), "1969-12-31T23:59:59.9990000Z");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1234).ToUnixMilliseconds(), 1234);
    // A tick is 100 ns, so one tick before the epoch already belongs to millisecond -1.
    EXPECT_EQ(DateTime::UnixEpoch.AddTicks(-1).ToUnixMilliseconds(), -1);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::UnixEpoch);
    // This is the first second of the year 10000, one past the last second the calendar holds.
    EXPECT_THROW(DateTime::FromUnixSeconds(253402300800), ArgumentOutOfRangeException);
}

// The published range is exactly what the calendar holds, so a reader checking a stored time
// against it never builds a time that throws, and never refuses one that would not.
TEST_F(WallClockTest, TheUnixRangeConstantsAreTheCalendarsEnds) {
    EXPECT_EQ(DateTime::FromUnixSeconds(DateTime::MinUnixSeconds), DateTime::MinValue);
    // Compared as text and not with MaxValue, which lies later within the same second and so is
    // not a whole number of seconds.
    EXPECT_EQ(DateTime::FromUnixSeconds(DateTime::MaxUnixSeconds).ToString("o"),
              "9999-12-31T23:59:59.0000000Z");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(DateTime::MinUnixMilliseconds), DateTime::MinValue);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(DateTime::MaxUnixMilliseconds).ToUnixMilliseconds(),
              DateTime::MaxUnixMilliseconds);
    // One unit beyond each end must throw, which shows that the constants are the exact limits and
    // not merely values inside the range.
    EXPECT_THROW(DateTime::FromUnixSeconds(DateTime::MinUnixSeconds - 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixSeconds(DateTime::MaxUnixSeconds + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(DateTime::MinUnixMilliseconds - 1),
                 ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(DateTime::MaxUnixMilliseconds + 1),
                 ArgumentOutOfRangeException);
}

TEST_F(WallClockTest, InvalidTimesAreRejected) {
    EXPECT_THROW(DateTime(2026, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2026, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeException);
    // A single integer is taken as a tick count, and ticks start at zero, so a negative count is
    // out of range.
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddDays(-1), ArgumentOutOfRangeException);
    // Clamping the day cannot help here, because the month itself would fall in the year 10000.
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), ArgumentOutOfRangeException);
}

TEST_F(WallClockTest, FormatsWithStandardAndCustomPatterns) {
    const DateTime utc(2026, 12, 26, 10, 33, 5, DateTimeKind::Utc);
    // 120 ms are 1,200,000 ticks; with 3456 more the fraction is .1203456, which uses all seven
    // digits and shows where each pattern cuts it.
    const DateTime precise = DateTime(2026, 3, 4, 17, 5, 9, 120).AddTicks(3456);
    struct Case {
        DateTime    time;
        const char* format;
        const char* expected;
    };
    // A single letter selects a standard format, and a percent sign makes it a custom one: d
    // prints the whole date, %d only the day. F drops trailing zeros, and when no digit is left
    // the point before it goes too, giving "09". In the 12-hour forms the hour after midnight is
    // 12. The offset marker is Z for UTC and absent for an unspecified kind.
    const std::vector<Case> cases = {
        {utc, "o", "2026-12-26T10:33:05.0000000Z"},
        {precise, "o", "2026-03-04T17:05:09.1203456"},
        {utc, "s", "2026-12-26T10:33:05"},
        {utc, "u", "2026-12-26 10:33:05Z"},
        {utc, "d", "12/26/2026"},
        {utc, "D", "Saturday, 26 December 2026"},
        {utc, "g", "12/26/2026 10:33"},
        {utc, "G", "12/26/2026 10:33:05"},
        {utc, "t", "10:33"},
        {utc, "T", "10:33:05"},
        {utc, "M", "December 26"},
        {utc, "Y", "2026 December"},
        {utc, "R", "Sat, 26 Dec 2026 10:33:05 GMT"},
        {precise, "yyyy-MM-dd HH:mm:ss.fff", "2026-03-04 17:05:09.120"},
        {precise, "yy/M/d H:m:s", "26/3/4 17:5:9"},
        {precise, "hh:mm tt", "05:05 PM"},
        {DateTime(2026, 3, 4, 0, 15, 0), "h:mm t", "12:15 A"},
        {precise, "ddd dd MMM", "Wed 04 Mar"},
        {precise, "dddd, MMMM d", "Wednesday, March 4"},
        {precise, "ss.FFFF", "09.1203"},
        {DateTime(2026, 3, 4, 17, 5, 9), "ss.FFF", "09"},
        {precise, "'day' d \\a\\t H", "day 4 at 17"},
        {precise, "%d", "4"},
        {utc, "yyyyMMddK", "20261226Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.time.ToString(c.format), c.expected) << c.format;
    }
    EXPECT_EQ(utc.ToString(), "12/26/2026 10:33:05");
    EXPECT_THROW(utc.ToString("Q"), FormatException);
}

TEST_F(WallClockTest, LocalTimesCarryTheirOffset) {
    // The offset is -210 minutes. Converting to UTC subtracts it, so 10:33 becomes 14:03. The zz
    // form shows hours alone, and the sign applies to the whole offset.
    WallClock::SetLocalOffsetMinutes(-(3 * 60 + 30));
    const DateTime local = DateTime(2026, 12, 26, 10, 33, 5, DateTimeKind::Local);
    EXPECT_EQ(local.ToString("o"), "2026-12-26T10:33:05.0000000-03:30");
    EXPECT_EQ(local.ToString("zzz"), "-03:30");
    EXPECT_EQ(local.ToString("zz"), "-03");
    EXPECT_EQ(local.ToUniversalTime().ToString("o"), "2026-12-26T14:03:05.0000000Z");
}

TEST_F(WallClockTest, ParseReadsBackWhatToStringWrites) {
    // Must be set before the texts are made: the Local value is written with this offset, and
    // parsing converts back to the same local ticks using it.
    WallClock::SetLocalOffsetMinutes(90);
    const std::vector<DateTime> times = {
        DateTime(2026, 12, 26, 10, 33, 5, DateTimeKind::Utc),
        DateTime(2026, 12, 26, 10, 33, 5, DateTimeKind::Local).AddTicks(1234567),
        DateTime(2026, 12, 26, 10, 33, 5).AddTicks(1),
        DateTime::MinValue,
        DateTime::MaxValue,
    };
    for (const DateTime& time : times) {
        const std::string text = time.ToString("o");
        const DateTime    parsed = DateTime::Parse(text);
        EXPECT_EQ(parsed.Ticks(), time.Ticks()) << text;
        // The round-trip form marks UTC with Z, local time with an offset and an unspecified kind
        // with nothing, so the kind can be recovered from the text.
        EXPECT_EQ(parsed.Kind(), time.Kind()) << text;

        // The default text stops at whole seconds, so the fraction is removed before comparing.
        // The kind is not compared because this form does not write it.
        const DateTime whole = time.AddTicks(-(time.Ticks() % TimeSpan::TicksPerSecond));
        EXPECT_EQ(DateTime::Parse(whole.ToString()).Ticks(), whole.Ticks()) << whole.ToString();
    }
}

TEST_F(WallClockTest, ParseAcceptsTheCommonFormsAndRejectsTheRest) {
    struct Good {
        const char*  text;
        DateTime     expected;
        DateTimeKind kind;
    };
    WallClock::SetLocalOffsetMinutes(60);
    // A Z keeps the value in UTC, while a numeric offset converts it to local time: 10:33:05+02:00
    // is 08:33:05 UTC, which is 09:33:05 at the local offset of 60 minutes.
    const std::vector<Good> good = {
        {"2026-12-26", DateTime(2026, 12, 26), DateTimeKind::Unspecified},
        {" 2026-12-26 10:33 ", DateTime(2026, 12, 26, 10, 33, 0), DateTimeKind::Unspecified},
        {"2026-12-26T10:33:05.5Z", DateTime(2026, 12, 26, 10, 33, 5, 500), DateTimeKind::Utc},
        {"2026-12-26T10:33:05+02:00", DateTime(2026, 12, 26, 9, 33, 5), DateTimeKind::Local},
        {"12/26/2026", DateTime(2026, 12, 26), DateTimeKind::Unspecified},
        {"3/4/2026 7:05:09", DateTime(2026, 3, 4, 7, 5, 9), DateTimeKind::Unspecified},
    };
    for (const Good& c : good) {
        DateTime parsed;
        // Stops the test at the first text that fails to parse, as the checks after it would
        // compare a meaningless value.
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text;
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
    }
    // Among the rejected texts are an eighth fraction digit, hour 24, an offset of 15 hours, a
    // two-digit year and day-first order, where 26 would have to be a month.
    for (const char* text : {"", "2026-02-29", "2026-13-01", "2026-12-26T24:00:00", "2026-12-26T10:60",
                             "2026-12-26T10:33:05.12345678", "26/12/2026", "2026/12/26", "2026-12-26X",
                             "2026-12-26T10:33:05+15:00", "12/26/26", "tomorrow"}) {
        // Starting from another valid date proves that a failed parse resets the output to
        // MinValue.
        DateTime parsed = DateTime::UnixEpoch;
        EXPECT_FALSE(DateTime::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, DateTime::MinValue) << text;
    }
    // Caught by hand so that the message can be compared; it has to quote the rejected text.
    try {
        DateTime::Parse("nope");
        FAIL() << "expected FormatException";
    } catch (const FormatException& error) {
        EXPECT_STREQ(error.what(), "String 'nope' was not recognized as a valid DateTime.");
    }
}

// Two values with the same ticks are equal even when their kinds would make them different
// instants. Convert both to one kind before comparing across kinds. SpecifyKind only changes the
// label, not the ticks.
TEST_F(WallClockTest, ComparisonsLookAtTicksOnly) {
    const DateTime utc(2026, 1, 1, DateTimeKind::Utc);
    const DateTime local(2026, 1, 1, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddTicks(1));
    EXPECT_GT(utc.AddDays(1), local);
    EXPECT_EQ(DateTime::SpecifyKind(local, DateTimeKind::Utc).Kind(), DateTimeKind::Utc);
}

TEST(TimeSpanTest, ComponentsAndTotals) {
    // Five arguments are days, hours, minutes, seconds and milliseconds: 86400 + 7200 + 180 + 4.5
    // gives the 93784.5 seconds from which the other totals are worked out.
    const TimeSpan span(1, 2, 3, 4, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93784.5);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 93784.5 / 60.0);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 93784.5 / 3600.0);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 93784.5 / 86400.0);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 93784500.0);

    // In a negative span each nonzero component carries the sign: minus 90 minutes is -1 hour and
    // -30 minutes. Duration gives the magnitude.
    const TimeSpan negative = -TimeSpan(0, 1, 30, 0);
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.Duration(), TimeSpan(1, 30, 0));
    EXPECT_LT(negative, TimeSpan::Zero);
    // Three arguments start at hours, four at days. Components may exceed their usual range, so 90
    // seconds simply become a minute and a half.
    EXPECT_EQ(TimeSpan(0, 0, 90), TimeSpan::FromMinutes(1.5));
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).Ticks(), 3000000);  // nearest tick, not truncated
    EXPECT_EQ(TimeSpan::FromHours(1) + TimeSpan::FromMinutes(1), TimeSpan(1, 1, 0));
}

// The kind of exception depends on the route: NaN is a bad argument, a finite amount too large for
// the tick count overflows, and constructor components that do not fit are out of range.
TEST(TimeSpanTest, RejectsWhatDoesNotFit) {
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), 0, 0, 0, 0), ArgumentOutOfRangeException);
}

TEST(TimeSpanTest, Formats) {
    struct Case {
        TimeSpan    span;
        const char* format;
        const char* expected;
    };
    // An empty format behaves like c: days and a seven-digit fraction appear only when nonzero. By
    // contrast g trims the fraction, so 40 ms prints as .04, and G writes days and all seven
    // digits even when they are zero. Custom patterns drop the sign, so minus 5:07 prints 05:07.
    // MinValue matters because its magnitude has no positive counterpart in ticks, and simply
    // negating it would overflow.
    const std::vector<Case> cases = {
        {TimeSpan(0, 5, 0), "", "00:05:00"},
        {TimeSpan(1, 2, 3, 4), "", "1.02:03:04"},
        {TimeSpan::FromSeconds(1.5), "", "00:00:01.5000000"},
        {TimeSpan::FromSeconds(-1.5), "c", "-00:00:01.5000000"},
        {TimeSpan(12, 0, 0, 0), "c", "12.00:00:00"},
        {TimeSpan(0, 1, 2, 3, 40), "g", "1:02:03.04"},
        {TimeSpan(2, 1, 2, 3), "g", "2:1:02:03"},
        {TimeSpan(0, 1, 2, 3), "G", "0:01:02:03.0000000"},
        {TimeSpan(0, 5, 7), "hh\\:mm\\:ss", "00:05:07"},
        {TimeSpan(0, 5, 7), "mm':'ss", "05:07"},
        {TimeSpan(3, 4, 5, 6), "d'd 'h'h'", "3d 4h"},
        {TimeSpan(0, 0, 0, 1, 230), "s\\.fff", "1.230"},
        {TimeSpan(0, 0, 0, 1, 230), "s\\.FFF", "1.23"},
        {-TimeSpan(0, 0, 5, 7), "mm\\:ss", "05:07"},
        {TimeSpan(0, 0, 42), "%s", "42"},
        {TimeSpan::MinValue, "", "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.ToString(c.format), c.expected) << c.format;
    }
    EXPECT_EQ(TimeSpan(0, 5, 0).ToString(), "00:05:00");
    // In span patterns literal characters must be escaped or quoted, so even a bare colon is an
    // error, unlike in date patterns. The others are too many repeats, an unknown letter, an
    // eighth fraction digit and an unclosed quote.
    for (const char* format : {"hh:mm", "hhh", "x", "ffffffff", "'open"}) {
        EXPECT_THROW(TimeSpan(0, 5, 0).ToString(format), FormatException) << format;
    }
}

TEST(TimeSpanTest, TimesPrintThroughTextAndFmt) {
    const DateTime time(2026, 12, 26, 10, 33, 5, DateTimeKind::Utc);
    EXPECT_EQ(Text::Format("{0:yyyy-MM-dd} {1}", time, TimeSpan(0, 5, 0)), "2026-12-26 00:05:00");
    EXPECT_EQ(Text::Format("{0}", time), "12/26/2026 10:33:05");
    // Only the first colon separates the field from its format; everything up to the closing
    // brace, later colons included, goes to the type's own pattern. An empty field gives the
    // default text.
    EXPECT_EQ(fmt::format("{} | {:HH:mm} | {:mm\\:ss}", time, time, TimeSpan(0, 5, 7)),
              "12/26/2026 10:33:05 | 10:33 | 05:07");
}

}  // namespace
}  // namespace Engine

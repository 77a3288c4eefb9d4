/*
 * Pins down the text layer: number formatting, composite patterns, string helpers and number
 * parsing, all with results that match C#. The two parameterized suites feed value, format and
 * expected text through Text::ToString, while the plain tests call the other helpers directly.
 * Formatting and parsing meet in the last test, which prints a value and parses it back to the
 * same value. Expected strings are compared exactly, so rounding, signs, grouping and exponent
 * width are all part of the contract. The tests share no state and can run in any order.
 */
#include "platform/engine/Text.h"

#include "platform/engine/Errors.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;

// One row of the double tables. The pointers refer to string literals, which live for the whole
// run, so copying a row into the parameter list is enough. An empty format asks for the default
// form.
struct DoubleCase {
    double      value;
    const char* format;
    const char* expected;
};

class TextDoubleFormatTest : public ::testing::TestWithParam<DoubleCase> {};

// The streamed value uses the stream's default six significant digits, so a failure message may
// show a shorter number than the one formatted. The quoted format is what identifies the row.
TEST_P(TextDoubleFormatTest, FormatsAsCSharpDoes) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(Text::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
}

// G takes exponent form once the exponent reaches the precision: 12345.678 has exponent 4, so G3
// gives 1.23E+04 while g7 stays plain as 12345.68. G writes at least two exponent digits, E at
// least three, and the letter's case carries over to the exponent sign. P multiplies by 100 and
// groups like N, so 12.345 becomes 1,234.50 %. A negative value that rounds to zero keeps its
// minus, and NaN and infinities ignore the format.
INSTANTIATE_TEST_SUITE_P(
    Standard, TextDoubleFormatTest,
    ::testing::Values(
        // Default: the shortest text that reads back, exponent form from 1E+15 and below 1E-04.
        DoubleCase{1.5, "", "1.5"}, DoubleCase{2.0, "", "2"}, DoubleCase{0.1, "", "0.1"},
        DoubleCase{1.0 / 3.0, "", "0.3333333333333333"}, DoubleCase{-60.0, "", "-60"},
        DoubleCase{1e14, "", "100000000000000"}, DoubleCase{1e15, "", "1E+15"},
        DoubleCase{123456789012345680000.0, "", "1.2345678901234568E+20"}, DoubleCase{0.0001, "", "0.0001"},
        DoubleCase{0.00001, "", "1E-05"}, DoubleCase{-0.0, "", "-0"}, DoubleCase{0.1, "R", "0.1"},
        DoubleCase{0.1, "G", "0.1"},
        // N and F: fixed decimals, N with thousands; half to even on the exact value.
        DoubleCase{1234.5678, "N2", "1,234.57"}, DoubleCase{1234.5678, "N0", "1,235"},
        DoubleCase{1234567.891, "N", "1,234,567.89"}, DoubleCase{-1234.5, "N0", "-1,234"},
        DoubleCase{999.5, "n0", "1,000"}, DoubleCase{0.5, "N0", "0"}, DoubleCase{2.5, "F0", "2"},
        DoubleCase{3.5, "F0", "4"}, DoubleCase{0.125, "F2", "0.12"}, DoubleCase{0.375, "F2", "0.38"},
        DoubleCase{1.005, "F2", "1.00"}, DoubleCase{1234.5, "F", "1234.50"}, DoubleCase{7.0, "f3", "7.000"},
        DoubleCase{99.999, "F2", "100.00"}, DoubleCase{-0.001, "F2", "-0.00"},
        // G with a precision, E and P.
        DoubleCase{12345.678, "G3", "1.23E+04"}, DoubleCase{12345.678, "g7", "12345.68"},
        DoubleCase{0.0001234, "G2", "0.00012"}, DoubleCase{1234.5678, "E2", "1.23E+003"},
        DoubleCase{-0.00012345, "e3", "-1.234e-004"}, DoubleCase{0.0, "E2", "0.00E+000"},
        DoubleCase{0.5, "P0", "50 %"}, DoubleCase{0.1234, "P1", "12.3 %"},
        DoubleCase{12.345, "P", "1,234.50 %"},
        // Special values.
        DoubleCase{std::numeric_limits<double>::quiet_NaN(), "N2", "NaN"},
        DoubleCase{std::numeric_limits<double>::infinity(), "", "Infinity"},
        DoubleCase{-std::numeric_limits<double>::infinity(), "F2", "-Infinity"}));

// Digits beyond the placeholders go in front of the first one, so 12345 with 0-00 gives 123-45.
// Each trailing comma divides by 1000: 1500 becomes 1.5, then 2 by half to even. The section is
// chosen after rounding, so -0.001 with one decimal lands in the zero section, whereas without
// sections it keeps its sign as -0.00. An empty second section falls back to the first one with a
// minus, giving -5.
INSTANTIATE_TEST_SUITE_P(
    Custom, TextDoubleFormatTest,
    ::testing::Values(
        DoubleCase{2.25, "0.0", "2.2"}, DoubleCase{2.35, "0.0", "2.4"}, DoubleCase{1.5, "00.00", "01.50"},
        DoubleCase{5.0, "00", "05"}, DoubleCase{1234567.891, "#,0.##", "1,234,567.89"},
        DoubleCase{1234.0, "#,0", "1,234"}, DoubleCase{0.5, "#.##", ".5"}, DoubleCase{1.0, "0.##", "1"},
        DoubleCase{0.0, "#", ""}, DoubleCase{0.0, "#,0", "0"}, DoubleCase{1.5, ".00", "1.50"},
        DoubleCase{1234.5, "0000000.0", "0001234.5"}, DoubleCase{12345.0, "0-00", "123-45"},
        DoubleCase{0.45, "0%", "45%"}, DoubleCase{1500.0, "0,", "2"}, DoubleCase{1234567.0, "#,##0,,", "1"},
        DoubleCase{12.3, "'$'0.00", "$12.30"}, DoubleCase{42.0, "\\#0", "#42"},
        DoubleCase{42.0, "0 \"pts\"", "42 pts"}, DoubleCase{-5.0, "0;(0)", "(5)"},
        DoubleCase{5.0, "0;(0)", "5"}, DoubleCase{0.0, "0;(0);zero", "zero"},
        DoubleCase{-0.001, "0.0;(0.0);zero", "zero"}, DoubleCase{-5.0, "0.0", "-5.0"},
        DoubleCase{-0.001, "0.00", "-0.00"}, DoubleCase{-5.0, "0;", "-5"},
        // A double is first reduced to 15 significant digits, so 2.675 (2.67499999...) reads as 2.675.
        DoubleCase{2.675, "0.00", "2.68"}));

// One row of the integer table. The value is 64 bits wide, which decides how many digits X prints
// for a negative number: -1 gives sixteen F's here.
struct IntegerCase {
    std::int64_t value;
    const char*  format;
    const char*  expected;
};

class TextIntegerFormatTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(TextIntegerFormatTest, FormatsAsCSharpDoes) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(Text::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
}

// D pads the digits and does not count the sign, so -42 with D5 is -00042. Unlike a double, an
// integer scaled to zero loses its minus: -400 with one trailing comma is -0.4 and prints 0.
// Scaled ties go to even, so both 1500 and 2500 give 2. The minimum 64-bit value is included
// because its magnitude does not fit in the signed type, so code that simply negates it would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextIntegerFormatTest,
    ::testing::Values(
        IntegerCase{0, "", "0"}, IntegerCase{-42, "", "-42"}, IntegerCase{1234567, "N0", "1,234,567"},
        IntegerCase{-1234567, "N0", "-1,234,567"}, IntegerCase{999, "N0", "999"},
        IntegerCase{1000, "N0", "1,000"}, IntegerCase{5, "N2", "5.00"}, IntegerCase{5, "F2", "5.00"},
        IntegerCase{42, "D", "42"}, IntegerCase{42, "D5", "00042"}, IntegerCase{-42, "D5", "-00042"},
        IntegerCase{7, "d2", "07"}, IntegerCase{255, "X", "FF"}, IntegerCase{255, "x4", "00ff"},
        IntegerCase{-1, "X", "FFFFFFFFFFFFFFFF"}, IntegerCase{12345, "G2", "1.2E+04"},
        IntegerCase{12345, "G", "12345"}, IntegerCase{1234, "#,0", "1,234"}, IntegerCase{0, "00", "00"},
        IntegerCase{7, "00", "07"}, IntegerCase{123, "0.0", "123.0"}, IntegerCase{-7, "#", "-7"},
        IntegerCase{-400, "0,", "0"}, IntegerCase{1500, "0,", "2"}, IntegerCase{2500, "0,", "2"},
        IntegerCase{1, "P0", "100 %"},
        IntegerCase{std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"}));

// Hexadecimal shows the two's complement bits of the argument's own type: a 32-bit -1 has eight
// digits and a 16-bit -2 has four. Widening each argument to 64 bits first would break this.
TEST(TextTest, IntegerWidthsShapeHexadecimalAndAllTypesWork) {
    EXPECT_EQ(Text::ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(Text::ToString(static_cast<std::int16_t>(-2), "X"), "FFFE");
    // The largest unsigned value would print as -1 if it passed through a signed 64-bit type.
    EXPECT_EQ(Text::ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // An unsigned char counts as a number here, not as a character.
    EXPECT_EQ(Text::ToString(static_cast<unsigned char>(200)), "200");
}

TEST(TextTest, FloatsUseTheirOwnShortestForm) {
    // Widened to double first, 0.1f would print as 0.10000000149011612, so the shortest digits
    // have to be searched for in float precision.
    EXPECT_EQ(Text::ToString(0.1f), "0.1");
    EXPECT_EQ(Text::ToString(1.1f, "F10"), "1.1000000238");  // standard formats show the exact value
    // Size alone does not select the exponent form: 16777216 is larger than 1e7 yet stays plain,
    // because it needs all eight of its digits, while 1e7 needs only one.
    EXPECT_EQ(Text::ToString(16777216.0f), "16777216");
    EXPECT_EQ(Text::ToString(1e7f), "1E+07");
    EXPECT_EQ(Text::ToString(0.35f, "0.0"), "0.4");  // custom patterns see seven digits: 0.3500000
    EXPECT_EQ(Text::ToString(0.35f, "F1"), "0.3");   // 0.3499999940...
}

// D and X are accepted for integers only, and R is refused for them. A letter followed by digits
// is read as a standard format, so Z2 is an error and not a custom pattern of literal text.
TEST(TextTest, InvalidStandardFormatsThrow) {
    EXPECT_THROW(Text::ToString(1.5, "D2"), FormatException);
    EXPECT_THROW(Text::ToString(1.5, "X"), FormatException);
    EXPECT_THROW(Text::ToString(15, "R"), FormatException);
    EXPECT_THROW(Text::ToString(15, "Q"), FormatException);
    EXPECT_THROW(Text::ToString(1.5, "Z2"), FormatException);
}

TEST(TextTest, BoolPrintsAsCSharp) {
    EXPECT_EQ(Text::Bool(true), "True");
    EXPECT_EQ(Text::Bool(false), "False");
    // The general overload has to recognise bool, which would otherwise convert to an integer and
    // print 1.
    EXPECT_EQ(Text::ToString(true), "True");
}

// Something with a C#-style ToString(format), as the engine's own value types have.
struct Points {
    // The format is passed on to the inner number and the suffix added afterwards, so D3 on 7
    // gives "007 pts".
    int         value;
    std::string ToString(std::string_view format) const { return Text::ToString(value, format) + " pts"; }
};

// Has no overload that takes a format, which lets the composite test check the fallback for such
// types.
struct Named {
    std::string ToString() const { return "named"; }
};

TEST(TextTest, CompositeFormatting) {
    const std::string name = "Ann";
    EXPECT_EQ(Text::Format("{0} has {1:N0} coins", name, 1234567), "Ann has 1,234,567 coins");
    EXPECT_EQ(Text::Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(Text::Format("{0:00}:{1:00}", 5, 7), "05:07");
    EXPECT_EQ(Text::Format("{{literal}} {0}", 1), "{literal} 1");
    // The first closing brace ends the item and the next two form one escaped brace.
    EXPECT_EQ(Text::Format("{0}}}", 1), "1}");
    // A positive width aligns right and a negative one left. The width is a minimum, so "long" is
    // not cut down to 3.
    EXPECT_EQ(Text::Format("[{0,5}] [{0,-5}] [{1,3}]", "ab", "long"), "[   ab] [ab   ] [long]");
    // The text is three characters in five UTF-8 bytes. Width 4 therefore adds one space, where
    // counting bytes would add none.
    EXPECT_EQ(Text::Format("[{0,4}]", "\xC3\xA9t\xC3\xA9"), "[ \xC3\xA9t\xC3\xA9]");  // width in characters
    EXPECT_EQ(Text::Format("{0} {1} {2} {3}", true, false, 1.5, 2.0), "True False 1.5 2");
    EXPECT_EQ(Text::Format("{0} {1}", 0.1f, 0.1), "0.1 0.1");
    // A null C string prints as empty text, so only x and y remain.
    EXPECT_EQ(Text::Format("{0}{1}{2}", 'x', std::string_view("y"), static_cast<const char*>(nullptr)), "xy");
    EXPECT_EQ(Text::Format("{0:F1} {0:P0}", 0.25), "0.2 25 %");
    EXPECT_EQ(Text::Format("{0:D3} / {1}", Points{7}, Named{}), "007 pts / named");
    // Spaces around the index and before the width are accepted, although a space directly after
    // the opening brace is rejected in the next test.
    EXPECT_EQ(Text::Format("{0 , 4:0.0}|", 2.5), " 2.5|");
    EXPECT_EQ(Text::Format("no items"), "no items");
    EXPECT_EQ(Text::Format("{0:yyyy}", Named{}),
              "named");  // a format string is ignored without ToString(format)
}

TEST(TextTest, MalformedCompositePatternsThrow) {
    // Each pattern is given exactly one argument, so "{1}" is well formed but points past the end.
    // "{0}}" closes its item and then leaves a lone brace.
    const std::vector<const char*> patterns = {"{",    "}",    "{0",    "{0}}",  "{a}",   "{1}", "{0:{N}}",
                                               "{-1}", "{0,}", "{0,x}", "{0 x}", "x } y", "{ 0}"};
    for (const char* pattern : patterns) {
        try {
            Text::Format(pattern, 1);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining patterns still run.
            ADD_FAILURE() << "expected FormatException for \"" << pattern << "\"";
        } catch (const FormatException& error) {
            EXPECT_STREQ(error.what(), "Input string was not in a correct format.") << pattern;
        }
    }
}

TEST(TextTest, CaseAndTrimming) {
    // Only ASCII letters change case: the two bytes of the accented capital come back untouched.
    EXPECT_EQ(Text::ToLowerInvariant("AbC-\xC3\x89"), "abc-\xC3\x89");
    EXPECT_EQ(Text::ToUpperInvariant("aBc1"), "ABC1");
    EXPECT_EQ(Text::Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(Text::Trim("   "), "");
    EXPECT_EQ(Text::TrimStart("  x "), "x ");
    EXPECT_EQ(Text::TrimEnd("  x "), "  x");
}

// Splitting empty text gives one empty entry, not an empty list. With both options set, trimming
// comes before removal: the middle entry " " becomes empty and is then dropped. In the opposite
// order it would survive as an empty string.
TEST(TextTest, SplitKeepsEmptyEntriesUnlessAsked) {
    EXPECT_THAT(Text::Split("a,,b", ','), ElementsAre("a", "", "b"));
    EXPECT_THAT(Text::Split("", ','), ElementsAre(""));
    EXPECT_THAT(Text::Split(",a,", ','), ElementsAre("", "a", ""));
    EXPECT_THAT(Text::Split("a,,b,", ',', StringSplitOptions::RemoveEmptyEntries), ElementsAre("a", "b"));
    EXPECT_THAT(Text::Split(" a , ,b", ',', StringSplitOptions::TrimEntries), ElementsAre("a", "", "b"));
    EXPECT_THAT(
        Text::Split(" a , ,b", ',', StringSplitOptions::TrimEntries | StringSplitOptions::RemoveEmptyEntries),
        ElementsAre("a", "b"));
}

TEST(TextTest, JoinReplaceAndQueries) {
    EXPECT_EQ(Text::Join(", ", std::vector<std::string>{"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Text::Join("-", {"x"}), "x");
    EXPECT_EQ(Text::Join("-", std::vector<std::string>{}), "");
    EXPECT_EQ(Text::Join("|", std::vector<int>{1, 20, 300}), "1|20|300");
    EXPECT_EQ(Text::Replace("a.b.c", ".", "::"), "a::b::c");
    // Matches are taken from left to right without overlap: the first two letters become b and the
    // third stays.
    EXPECT_EQ(Text::Replace("aaa", "aa", "b"), "ba");
    // An empty search text would match everywhere without making progress, so it is refused.
    EXPECT_THROW(Text::Replace("abc", "", "x"), ArgumentException);
    EXPECT_TRUE(Text::StartsWith("coins", "co"));
    EXPECT_TRUE(Text::EndsWith("coins", "ins"));
    // The suffix is longer than the text, so the length has to be compared before the tail is.
    EXPECT_FALSE(Text::EndsWith("s", "coins"));
    EXPECT_TRUE(Text::Contains("coins", "oi"));
    EXPECT_TRUE(Text::Contains("coins", 'n'));
    EXPECT_TRUE(Text::IsNullOrEmpty(""));
    EXPECT_TRUE(Text::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(Text::IsNullOrEmpty(" "));
    EXPECT_TRUE(Text::IsNullOrWhiteSpace(" \t\n"));
    EXPECT_TRUE(Text::IsNullOrWhiteSpace(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(Text::IsNullOrWhiteSpace(" x "));
}

TEST(TextTest, ParsesIntegers) {
    struct Case {
        const char* text;
        bool        ok;
        int         value;
    };
    const std::vector<Case> cases = {
        {"42", true, 42},
        {"-42", true, -42},
        {"+7", true, 7},
        {"  12  ", true, 12},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"1,000", false, 0},
        {"1.0", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        // The 99 shows that a failed parse overwrites the output with zero instead of leaving the
        // caller's old value.
        int value = 99;
        EXPECT_EQ(Text::TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    std::int64_t wide = 0;
    EXPECT_TRUE(Text::TryParseInt64("-9223372036854775808", wide));
    EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(Text::TryParseInt64("9223372036854775808", wide));
    EXPECT_TRUE(Text::TryParseInt64("2147483648", wide));
    EXPECT_EQ(wide, 2147483648LL);

    EXPECT_EQ(Text::ParseInt(" -5 "), -5);
    EXPECT_THROW(Text::ParseInt("abc"), FormatException);
    // The throwing parsers tell the two failures apart: text that is not a number is a format
    // error, a number too large for the type is an overflow. The Try versions return false for
    // both.
    EXPECT_THROW(Text::ParseInt("99999999999"), OverflowException);
    EXPECT_THROW(Text::ParseInt64("99999999999999999999"), OverflowException);
}

TEST(TextTest, ParsesFloatingPoint) {
    struct Case {
        const char* text;
        bool        ok;
        double      value;
    };
    // Commas after the first digit are skipped without checking group sizes, so "1,5" reads as 15,
    // but a leading comma fails. A magnitude too large for the type succeeds as infinity and one
    // too small as zero, unlike integers, where overflow fails.
    const std::vector<Case> cases = {
        {"1.5", true, 1.5},
        {"-0.25", true, -0.25},
        {" 3 ", true, 3.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1e3", true, 1000.0},
        {"2.5E-2", true, 0.025},
        {"+4", true, 4.0},
        {"1,234.5", true, 1234.5},
        {"", false, 0.0},
        {".", false, 0.0},
        {"1.2.3", false, 0.0},
        {"1e", false, 0.0},
        {"abc", false, 0.0},
        {",5", false, 0.0},
        {"1.5f", false, 0.0},
        {"1,5", true, 15.0},
        {"0x1p3", false, 0.0},
        {"1e400", true, std::numeric_limits<double>::infinity()},
        {"-1e400", true, -std::numeric_limits<double>::infinity()},
        {"1e-400", true, 0.0},
        {"infinity", true, std::numeric_limits<double>::infinity()},
        {"-Infinity", true, -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        double value = 99.0;
        EXPECT_EQ(Text::TryParseDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    double nan = 0.0;
    // Kept out of the table because NaN is not equal to itself and the comparison there would
    // fail.
    EXPECT_TRUE(Text::TryParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));

    // Floats are rounded once, from the text, not through a double.
    float single = 0.0f;
    EXPECT_TRUE(Text::TryParseFloat("0.1", single));
    EXPECT_EQ(single, 0.1f);
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so the float parser
    // gives infinity.
    EXPECT_TRUE(Text::TryParseFloat("1e39", single));
    EXPECT_EQ(single, std::numeric_limits<float>::infinity());
    EXPECT_THROW(Text::ParseDouble("x"), FormatException);
    EXPECT_EQ(Text::ParseFloat("2.5"), 2.5f);
}

// Equality is exact on purpose: the default text must hold enough digits to identify the value.
// Floats have their own loop because their shorter text is only sure to read back as a float.
TEST(TextTest, DefaultTextReadsBackToTheSameValue) {
    for (const double value : {0.1, 1.0 / 3.0, 123456.789, 1e-7, 6.02214076e23, -2.5e-300, 1e15}) {
        EXPECT_EQ(Text::ParseDouble(Text::ToString(value)), value) << value;
    }
    for (const float value : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-7f}) {
        EXPECT_EQ(Text::ParseFloat(Text::ToString(value)), value) << value;
    }
}

}  // namespace
}  // namespace Engine

/*
 * Checks the short money text against tables of amounts and expected strings, then repeats a few
 * amounts under a locale that uses a decimal comma. The tables show that the band is chosen from
 * the amount before rounding and that each band has its own way of rounding. The locale test
 * changes process-wide settings and puts them back before it asserts.
 */
#include "foundation/utils/IUITextUpdate.h"

#include <clocale>
#include <limits>
#include <locale>
#include <string>

#include <gtest/gtest.h>

namespace MoneyTextTests {
namespace {

using QuorVella::Scripts::Areas::Interfaces::IUITextUpdate;

// One row of a table: the amount passed in and the exact text expected back.
struct MoneyCase {
    double      amount;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoneyCase; without it a failing row would be printed as raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.amount << " -> \"" << c.text << "\"";
}

// Shared by all the tables below, so a new group of amounts needs just another instantiation and
// no new test body.
class ShortTheMoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(ShortTheMoneyTextTest, GivesTheShortForm) {
    // Compares the full string, so a stray ".0" or a wrong suffix fails as surely as a wrong
    // digit.
    EXPECT_EQ(IUITextUpdate::ShortTheMoneyText(GetParam().amount), GetParam().text);
}

// Below 1000 the amount is rounded to a whole number, so 999.5 gives "1000" and not "1K". From
// 1000 up to 10000 one decimal is cut off, not rounded: 9999 gives "9.9K", and 1099 gives "1K"
// because a zero decimal is dropped. From 10000 the thousands are rounded whole, so 12550 gives
// "13K" and 999999 gives "1000K". From a million one decimal is cut again: 1250000 gives "1.2M".
INSTANTIATE_TEST_SUITE_P(WorkedValues, ShortTheMoneyTextTest,
                         ::testing::Values(MoneyCase{0, "0"}, MoneyCase{999.4, "999"},
                                           MoneyCase{999.5, "1000"}, MoneyCase{1000, "1K"},
                                           MoneyCase{1099, "1K"}, MoneyCase{1550, "1.5K"},
                                           MoneyCase{9999, "9.9K"}, MoneyCase{10000, "10K"},
                                           MoneyCase{12499, "12K"}, MoneyCase{12550, "13K"},
                                           MoneyCase{999999, "1000K"}, MoneyCase{1000000, "1M"},
                                           MoneyCase{1250000, "1.2M"}, MoneyCase{12345678, "12.3M"}));

// Around each band's edge, and the thousands band that never shows a decimal.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ShortTheMoneyTextTest,
    ::testing::Values(MoneyCase{0.49, "0"}, MoneyCase{0.5, "1"}, MoneyCase{1.5, "2"}, MoneyCase{2.5, "3"},
                      MoneyCase{999.49, "999"}, MoneyCase{999.99, "1000"}, MoneyCase{1000.01, "1K"},
                      MoneyCase{1100, "1.1K"}, MoneyCase{1999.99, "1.9K"}, MoneyCase{9999.99, "9.9K"},
                      MoneyCase{10000.01, "10K"}, MoneyCase{10550, "11K"}, MoneyCase{10049, "10K"},
                      MoneyCase{99999, "100K"}, MoneyCase{100000, "100K"}, MoneyCase{500450, "500K"},
                      MoneyCase{500550, "501K"}, MoneyCase{999999.99, "1000K"}, MoneyCase{1000000.01, "1M"},
                      MoneyCase{1099999, "1M"}, MoneyCase{1100000, "1.1M"}, MoneyCase{1999999, "1.9M"},
                      MoneyCase{9999999, "9.9M"}, MoneyCase{10000000, "10M"}, MoneyCase{10150000, "10.1M"}));

// The value is taken to 15 significant digits before it is rounded, so a double just below a half
// rounds up; a tiny amount is zero.
INSTANTIATE_TEST_SUITE_P(SignificantDigits, ShortTheMoneyTextTest,
                         ::testing::Values(MoneyCase{0.49999999999999994, "1"},
                                           MoneyCase{999.4999999999999, "1000"},
                                           MoneyCase{999.49999999999, "999"}, MoneyCase{1e-300, "0"}));

// Negative amounts are shown whole, without a suffix; nothing rounds to "-0".
INSTANTIATE_TEST_SUITE_P(Negative, ShortTheMoneyTextTest,
                         ::testing::Values(MoneyCase{-0.0, "0"}, MoneyCase{-0.4, "0"}, MoneyCase{-0.5, "-1"},
                                           MoneyCase{-1, "-1"}, MoneyCase{-999.5, "-1000"},
                                           MoneyCase{-1550, "-1550"}, MoneyCase{-12550, "-12550"},
                                           MoneyCase{-2500000, "-2500000"}));

// Large amounts keep 15 significant digits, then zeros; odd inputs give a readable name.
INSTANTIATE_TEST_SUITE_P(Large, ShortTheMoneyTextTest,
                         ::testing::Values(MoneyCase{123456789012, "123456.7M"},
                                           MoneyCase{1e18, "1000000000000M"},
                                           MoneyCase{9223372036854775807.0, "9223372036854.7M"},
                                           MoneyCase{1e30, "1" + std::string(24, '0') + "M"},
                                           MoneyCase{std::numeric_limits<double>::infinity(), "Infinity"},
                                           MoneyCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                                           MoneyCase{std::numeric_limits<double>::quiet_NaN(), "NaN"}));

// A locale that writes "," as the decimal separator and groups thousands.
class CommaPunct final : public std::numpunct<char> {
protected:
    char        do_decimal_point() const override { return ','; }
    char        do_thousands_sep() const override { return '.'; }
    // The string holds the character with value 3, which means groups of three digits; the digit
    // '3' would mean something else.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ShortTheMoneyTextLocale, SeparatorStaysAPointWhateverTheMachinesLocale) {
    // The new locale takes ownership of the facet, so nothing here deletes it. The call returns
    // the former global locale, which is needed for restoring.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // A null argument only queries. The result is copied because a later setlocale call may
    // overwrite the buffer it points to.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Where the machine has a comma locale, the C library's number formatting changes too.
    const bool cLocaleChanged =
        std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;

    // All three texts are produced while the changed locale is active; the comparisons wait until
    // it has been restored.
    const std::string thousands = IUITextUpdate::ShortTheMoneyText(1550);
    const std::string millions = IUITextUpdate::ShortTheMoneyText(12345678);
    // 1234 million has no decimal to show but enough digits to be grouped, so a grouping locale
    // leaking in would turn "1234M" into "1.234M".
    const std::string whole = IUITextUpdate::ShortTheMoneyText(1234.0 * 1000 * 1000);

    // Both locales belong to the whole process, so leaving either one changed would affect tests
    // that run later.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
    EXPECT_EQ(thousands, "1.5K");
    EXPECT_EQ(millions, "12.3M");
    EXPECT_EQ(whole, "1234M");
    // Not a failure: the C++ locale was still exercised, and the note records that the C library's
    // half had no comma locale to work with.
    if (!cLocaleChanged) {
        GTEST_LOG_(INFO) << "no comma locale installed; checked with the C++ global locale only";
    }
}

}  // namespace
}  // namespace MoneyTextTests

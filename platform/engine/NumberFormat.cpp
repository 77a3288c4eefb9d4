/*
 * Turns integers and floating-point values into text under a format that is empty, a letter with
 * up to three digits, or a custom pattern. Apart from hexadecimal and "D" digits, which come from
 * the magnitude itself, values pass through Decimal, so rounding works on decimal digits and not
 * in binary. The order matters: scale for percent or commas, round, then write, because the body
 * writers expect a number already rounded. Those writers leave out the sign, which WithSign or
 * FormatCustom adds at the end. A letter that the kind of value does not support ends in a
 * FormatException.
 */
#include "platform/engine/NumberFormat.h"

#include "platform/engine/Errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Engine {
namespace {

constexpr const char* kBadFormatLetter = "Format specifier was invalid.";

// The significant digits used when a custom pattern formats a floating-point value, as C# does.
constexpr int kDoubleCustomDigits = 15;
// Widening a float to double exposes its binary error: 0.1f is 0.10000000149... exactly, and
// cutting that to seven digits gives 0.1 again before the pattern is applied.
constexpr int kFloatCustomDigits = 7;
// Below these many integer digits the default form of a floating-point value stays out of exponent form.
constexpr int kDoubleGeneralDigits = 15;
// This is a lower limit. FormatFloating raises it to the number of digits the value has, so
// 16777216f (eight digits) stays plain while 1e7f (one digit) becomes 1E+07.
constexpr int kFloatGeneralDigits = 7;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number: value = 0.digits x 10^scale. Digits carry no leading or trailing zeros, so zero has
// none. `floating` numbers keep their sign when they are zero (see the header).
struct Decimal {
    bool        negative = false;
    bool        floating = false;
    std::string digits;
    // The point sits `scale` digits from the left and may lie outside the digits: 123.4 is "1234"
    // with scale 3, 1200 is "12" with scale 4, 0.05 is "5" with scale -1.
    int         scale = 0;

    bool IsZero() const { return digits.empty(); }

    // The digit at `index`, counting from the first significant one; 0 outside the stored digits.
    int DigitAt(int index) const {
        // Reading zero outside the stored digits lets the writers pad on either side without
        // bounds checks of their own.
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] - '0' : 0;
    }
};

// Restores the digit rule after an edit. Dropping a leading zero moves the point, so scale falls
// with it; dropping a trailing zero does not. "00120" with scale 3 becomes "12" with scale 1, both
// 1.2.
void Normalize(Decimal& number) {
    const std::size_t first = number.digits.find_first_not_of('0');
    // Zero has a single form, no digits and scale 0. The sign is left alone, so a negative value
    // rounded to nothing still knows it was negative.
    if (first == std::string::npos) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    number.digits.erase(0, first);
    number.scale -= static_cast<int>(first);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

// Sign and magnitude come apart so that the most negative 64-bit integer, whose magnitude does not
// fit the signed type, can be passed. An integer zero drops its minus here.
Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal number;
    number.negative = negative && magnitude != 0;
    number.digits = std::to_string(magnitude);
    number.scale = static_cast<int>(number.digits.size());
    Normalize(number);
    return number;
}

// Every digit of the binary value: a double has at most 53 - exponent fractional bits, and each needs
// exactly one decimal place, so fixed notation with that many places is exact.
Decimal FromExact(double value) {
    Decimal number;
    number.floating = true;
    number.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        return number;
    }
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    // frexp puts the magnitude in [0.5, 1) times 2^exponent. For 0.1 the exponent is -3, which
    // asks for 56 places; from 2^53 upwards there is no fraction and max() holds the count at 0.
    const int                  places = std::max(0, 53 - exponent);
    // Large enough for both extremes: the smallest double asks for 1126 places, and the largest
    // has 309 integer digits.
    std::array<char, 1600>     buffer{};
    const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                       magnitude, std::chars_format::fixed, places);
    const std::string_view     text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t          point = text.find('.');
    const std::string_view     whole = text.substr(0, point);
    number.digits.assign(whole);
    if (point != std::string_view::npos) {
        number.digits.append(text.substr(point + 1));
    }
    // The "0" before the point counts as a digit here. 0.25 starts as "025..." with scale 1, and
    // Normalize turns it into "25" with scale 0.
    number.scale = static_cast<int>(whole.size());
    Normalize(number);
    return number;
}

// The shortest digits that read back to the same value.
template <class T>
Decimal FromShortest(T value) {
    // T has to be the value's own type. 0.1f read as a float needs just the digit 1, but widened
    // to double it would need 0.10000000149011612.
    Decimal number;
    number.floating = true;
    number.negative = std::signbit(value);
    const T magnitude = std::fabs(value);
    if (magnitude == 0) {
        return number;
    }
    std::array<char, 64>       buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t      e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (IsDigit(c)) {
            number.digits.push_back(c);
        }
    }
    int                    exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a leading '-' but not a '+', so the plus sign is stepped over first.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // The exponent places the point after the first digit, while scale counts from before it,
    // hence the one more: 1.5e+02 becomes "15" with scale 3.
    number.scale = exponent + 1;
    Normalize(number);
    return number;
}

// Keeps the first `keep` digits, rounding half to even on what is dropped.
void RoundToDigits(Decimal& number, int keep) {
    const int count = static_cast<int>(number.digits.size());
    if (keep >= count) {
        return;
    }
    // The first digit lies more than one place below the last kept one, so the value is under a
    // tenth of that unit and goes to zero. 0.004 to one decimal gives keep = -1.
    if (keep < 0) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    const int  dropped = number.DigitAt(keep);
    const bool moreAfter = keep + 1 < count;  // digits carry no trailing zeros
    const bool previousOdd = keep > 0 && number.DigitAt(keep - 1) % 2 == 1;
    // An exact tie goes up only if the last kept digit is odd: 0.125 to two decimals gives 0.12,
    // 0.375 gives 0.38. With keep at 0 the digit before counts as an even 0, so 0.5 rounds to 0.
    const bool up = dropped > 5 || (dropped == 5 && (moreAfter || previousOdd));
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries through trailing nines. If the carry runs off the front, a new leading 1 shifts
        // the point: 9.96 to one decimal goes from "99" to "100" with scale 2, which is 10. With
        // keep at 0 the same path makes 0.7 into 1.
        int i = keep - 1;
        while (i >= 0 && number.digits[i] == '9') {
            number.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++number.digits[i];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.scale;
        }
    }
    Normalize(number);
}

// The digits to keep are those before the point plus the decimals. Small values make the sum zero
// or negative, and RoundToDigits handles both.
void RoundToDecimals(Decimal& number, int decimals) {
    RoundToDigits(number, number.scale + decimals);
}

std::string WithSign(const Decimal& number, std::string body) {
    // Called after rounding, so -0.4 as "F0" reads "-0" for a floating value, while an integer
    // zero gets no minus.
    if (number.negative && (number.floating || !number.IsZero())) {
        body.insert(body.begin(), '-');
    }
    return body;
}

// The integer part's digits ("" for a value below one).
std::string IntegerDigits(const Decimal& number) {
    std::string digits;
    // scale may run past the stored digits, and DigitAt then supplies the trailing zeros: "12"
    // with scale 4 gives "1200".
    for (int i = 0; i < number.scale; ++i) {
        digits.push_back(static_cast<char>('0' + number.DigitAt(i)));
    }
    return digits;
}

std::string Grouped(const std::string& digits) {
    std::string result;
    const int   count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        result.push_back(digits[i]);
        // A comma follows a digit when a positive multiple of three digits remains to its right,
        // so 1234567 becomes 1,234,567 and no comma ends the text.
        const int fromRight = count - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0) {
            result.push_back(',');
        }
    }
    return result;
}

// "F" and "N": the number already rounded to `decimals`.
std::string FixedBody(const Decimal& number, int decimals, bool grouping) {
    std::string whole = IntegerDigits(number);
    if (whole.empty()) {
        whole = "0";
    }
    std::string body = grouping ? Grouped(whole) : whole;
    if (decimals > 0) {
        body.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            body.push_back(static_cast<char>('0' + number.DigitAt(number.scale + i)));
        }
    }
    return body;
}

// Writes the sign even for positive exponents and pads to minDigits; longer exponents are not cut.
// "G" asks for two digits and "E" for three.
void AppendExponent(std::string& body, int exponent, char letter, int minDigits) {
    body.push_back(letter);
    body.push_back(exponent < 0 ? '-' : '+');
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    body += digits;
}

// "G": plain digits unless the exponent is out of reach of `maxDigits`, then d.dddE+xx.
std::string GeneralBody(const Decimal& number, int maxDigits, char letter) {
    if (number.IsZero()) {
        return "0";
    }
    const int count = static_cast<int>(number.digits.size());
    // Since the scientific exponent is scale - 1, plain form reaches down to exponent -4: 0.000123
    // (scale -3) stays plain and 0.0000123 (scale -4) becomes 1.23E-05.
    if (number.scale > maxDigits || number.scale < -3) {
        std::string body(1, number.digits[0]);
        if (count > 1) {
            body.push_back('.');
            body.append(number.digits, 1);
        }
        AppendExponent(body, number.scale - 1, letter, 2);
        return body;
    }
    if (number.scale <= 0) {
        return "0." + std::string(static_cast<std::size_t>(-number.scale), '0') + number.digits;
    }
    std::string body = IntegerDigits(number);
    if (count > number.scale) {
        body.push_back('.');
        body.append(number.digits, static_cast<std::size_t>(number.scale));
    }
    return body;
}

// "E": the number already rounded to precision + 1 significant digits.
std::string ScientificBody(const Decimal& number, int precision, char letter) {
    std::string body(1, static_cast<char>('0' + number.DigitAt(0)));
    if (precision > 0) {
        body.push_back('.');
        for (int i = 1; i <= precision; ++i) {
            body.push_back(static_cast<char>('0' + number.DigitAt(i)));
        }
    }
    // Zero is stored with scale 0, which would read as exponent -1, so it is given 0 outright.
    // 1234.5 as "E2" has scale 4 and gives 1.23E+003.
    AppendExponent(body, number.IsZero() ? 0 : number.scale - 1, letter, 3);
    return body;
}

struct StandardFormat {
    char letter = 0;  // upper case
    bool lower = false;
    int  precision = -1;  // -1 when not given
};

// A letter and up to three digits is a standard format; anything else is a custom pattern.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    // One letter plus three digits makes four characters at most. A lone unknown letter still
    // counts as a standard format, so it leads to the exception and is not written out as pattern
    // text.
    if (format.empty() || format.size() > 4) {
        return std::nullopt;
    }
    const char letter = format[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter || !std::all_of(format.begin() + 1, format.end(), IsDigit)) {
        return std::nullopt;
    }
    StandardFormat standard;
    standard.lower = letter >= 'a';
    standard.letter = static_cast<char>(standard.lower ? letter - 'a' + 'A' : letter);
    if (format.size() > 1) {
        standard.precision = 0;
        for (const char c : format.substr(1)) {
            standard.precision = standard.precision * 10 + (c - '0');
        }
    }
    return standard;
}

// The standard formats shared by integers and floating point, on an exact decimal value.
std::optional<std::string> FormatStandardDecimal(Decimal number, const StandardFormat& format) {
    switch (format.letter) {
    case 'F':
    case 'N': {
        const int decimals = format.precision < 0 ? 2 : format.precision;
        RoundToDecimals(number, decimals);
        return WithSign(number, FixedBody(number, decimals, format.letter == 'N'));
    }
    case 'E': {
        const int precision = format.precision < 0 ? 6 : format.precision;
        RoundToDigits(number, precision + 1);
        return WithSign(number, ScientificBody(number, precision, format.lower ? 'e' : 'E'));
    }
    case 'P': {
        const int decimals = format.precision < 0 ? 2 : format.precision;
        // Multiplies by 100 by moving the point, with no rounding error, and must come before the
        // rounding so that the decimals count in percent: 0.1234 as "P1" gives 12.3 %.
        number.scale += 2;
        RoundToDecimals(number, decimals);
        return WithSign(number, FixedBody(number, decimals, true) + " %");
    }
    case 'G': {
        if (format.precision <= 0) {
            return std::nullopt;  // the caller's default form
        }
        RoundToDigits(number, format.precision);
        return WithSign(number, GeneralBody(number, format.precision, format.lower ? 'e' : 'E'));
    }
    default:
        return std::nullopt;
    }
}

// One section of a custom pattern, as C# reads it.
struct CustomLayout {
    // Positions in this struct count placeholders, not characters. "#,##0.0#" gives digitCount 6,
    // decimalPos 4, firstZero 3 and lastZero 5.
    int  digitCount = 0;                               // '0' and '#' placeholders
    int  decimalPos = -1;                              // placeholders before the point
    int  firstZero = std::numeric_limits<int>::max();  // index of the first '0'
    int  lastZero = 0;                                 // one past the last '0'
    int  scaleAdjust = 0;                              // powers of ten from '%' and scaling commas
    bool grouping = false;
};

// Steps over a quoted literal or an escape starting at `i`; returns the index after it.
std::size_t SkipLiteral(std::string_view pattern, std::size_t i) {
    // An ordinary character is a step of one, so scanners can call this at any position. An
    // unclosed quote or a trailing backslash ends at the pattern's end, never beyond it.
    const char c = pattern[i];
    if (c == '\\') {
        return std::min(pattern.size(), i + 2);
    }
    if (c == '\'' || c == '"') {
        const std::size_t close = pattern.find(c, i + 1);
        return close == std::string_view::npos ? pattern.size() : close + 1;
    }
    return i + 1;
}

// First pass over a section: it counts placeholders and settles scaling and grouping, because
// rounding must be done before RenderSection writes a digit.
CustomLayout ReadLayout(std::string_view section) {
    CustomLayout layout;
    int          thousandPos = -1;
    int          thousandCount = 0;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i];
        switch (c) {
        case '#':
            ++layout.digitCount;
            break;
        case '0':
            layout.firstZero = std::min(layout.firstZero, layout.digitCount);
            ++layout.digitCount;
            layout.lastZero = layout.digitCount;
            break;
        case '.':
            if (layout.decimalPos < 0) {
                layout.decimalPos = layout.digitCount;
            }
            break;
        case ',':
            // Commas between integer placeholders group; a run right before the point scales instead.
            if (layout.digitCount > 0 && layout.decimalPos < 0) {
                if (thousandPos >= 0) {
                    // A comma with no placeholder since the last one extends the same run.
                    // Otherwise the earlier run had digits after it and so meant grouping, and a
                    // new run starts here.
                    if (thousandPos == layout.digitCount) {
                        ++thousandCount;
                        break;
                    }
                    layout.grouping = true;
                }
                thousandPos = layout.digitCount;
                thousandCount = 1;
            }
            break;
        case '%':
            layout.scaleAdjust += 2;
            break;
        default:
            break;
        }
        // Quoted and escaped text is jumped over whole, so a '0' or ',' inside it does not count
        // as a placeholder or separator.
        i = (c == '\\' || c == '\'' || c == '"') ? SkipLiteral(section, i) : i + 1;
    }
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    if (thousandPos >= 0) {
        // Only the last run can touch the point or the end of the digits. "0,," ends with run and
        // point both at 1 and divides by a million; "#,##0" has them at 1 and 4 and groups.
        if (thousandPos == layout.decimalPos) {
            layout.scaleAdjust -= 3 * thousandCount;
        } else {
            layout.grouping = true;
        }
    }
    // Keeps firstZero <= decimalPos <= lastZero, so the widths RenderSection subtracts are not
    // negative. Without a '0' before the point the minimum integer width is 0, and 0.5 under
    // "#.##" has no leading zero.
    layout.firstZero = std::min(layout.firstZero, layout.decimalPos);
    layout.lastZero = std::max(layout.lastZero, layout.decimalPos);
    return layout;
}

// Writes one section with the number already scaled and rounded to the section's decimals.
std::string RenderSection(std::string_view section, const CustomLayout& layout, const Decimal& number) {
    std::string       whole = IntegerDigits(number);
    // The first '0' and every integer placeholder after it must show a digit, '#' or not: "0##"
    // turns 7 into 007.
    const std::size_t minWhole = static_cast<std::size_t>(layout.decimalPos - layout.firstZero);
    if (whole.size() < minWhole) {
        whole.insert(0, minWhole - whole.size(), '0');
    }
    std::string fraction;
    for (int i = number.scale; i < static_cast<int>(number.digits.size()); ++i) {
        fraction.push_back(static_cast<char>('0' + number.DigitAt(i)));
    }
    if (number.scale < 0) {
        fraction.insert(0, static_cast<std::size_t>(-number.scale), '0');
    }
    const int  placeholders = layout.decimalPos;
    const int  required = layout.lastZero - layout.decimalPos;
    const int  total = static_cast<int>(whole.size());
    // The point is dropped when neither the pattern nor the number needs a fraction: 5 under
    // "0.##" gives "5".
    const bool writePoint = required > 0 || !fraction.empty();

    std::string out;
    const auto  writeWholeDigit = [&](int index) {
        out.push_back(whole[index]);
        const int fromRight = total - 1 - index;
        if (layout.grouping && fromRight > 0 && fromRight % 3 == 0) {
            out.push_back(',');
        }
    };
    int  wholeIndex = 0;  // integer placeholders met so far
    int  fractionIndex = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            if (!afterPoint) {
                if (wholeIndex == 0) {
                    // Digits beyond the placeholders all go where the first one stands.
                    for (int d = 0; d < total - placeholders; ++d) {
                        writeWholeDigit(d);
                    }
                }
                // Placeholders line up with digits from the right. For 7 under "###" the first two
                // find no digit and write nothing; for 1234 under "00" the loop above has written
                // 12 and these write 3 and 4.
                const int fromRight = placeholders - 1 - wholeIndex;
                if (fromRight < total) {
                    writeWholeDigit(total - 1 - fromRight);
                }
                ++wholeIndex;
            } else {
                // A '0' up to the last one forces a digit, while a '#' beyond it writes one only
                // as long as the fraction has digits left.
                if (fractionIndex < required || fractionIndex < static_cast<int>(fraction.size())) {
                    out.push_back(fractionIndex < static_cast<int>(fraction.size()) ? fraction[fractionIndex]
                                                                                    : '0');
                }
                ++fractionIndex;
            }
            ++i;
            continue;
        }
        switch (c) {
        case '.':
            if (!afterPoint) {
                afterPoint = true;
                // With no placeholder before the point, as in ".00", nothing has written the
                // integer digits yet, so they go out here.
                if (placeholders == 0) {
                    for (int d = 0; d < total; ++d) {
                        writeWholeDigit(d);
                    }
                }
                if (writePoint) {
                    out.push_back('.');
                }
            }
            ++i;
            break;
        case ',':
            ++i;
            break;
        case '\\':
            if (i + 1 < section.size()) {
                out.push_back(section[i + 1]);
            }
            i += 2;
            break;
        case '\'':
        case '"': {
            const std::size_t end = SkipLiteral(section, i);
            // A closed literal leaves its end quote out of the copy; an unclosed one is copied to
            // the section's end. The i check stops a lone opening quote at the very end from
            // serving as its own close.
            const std::size_t close = section[end - 1] == c && end - 1 > i ? end - 1 : end;
            out.append(section.substr(i + 1, close - i - 1));
            i = end;
            break;
        }
        default:
            out.push_back(c);
            ++i;
            break;
        }
    }
    return out;
}

// Splits a custom pattern at unquoted ';' into at most three sections.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t                   start = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        // After two splits a further ';' stays in the third section as ordinary text.
        if (pattern[i] == ';' && sections.size() < 2) {
            sections.push_back(pattern.substr(start, i - start));
            start = ++i;
            continue;
        }
        i = SkipLiteral(pattern, i);
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

std::string FormatCustom(const Decimal& value, std::string_view pattern) {
    const std::vector<std::string_view> sections = SplitSections(pattern);
    // A missing or empty section falls back to the first one, which then carries the minus sign.
    const auto pick = [&](std::size_t index) {
        return index < sections.size() && !sections[index].empty() ? index : std::size_t{0};
    };
    // The sections stand for positive, negative and zero values in that order. The choice is made
    // on the unrounded value and may change below once rounding is done.
    std::size_t section = value.IsZero() ? pick(2) : (value.negative ? pick(1) : 0);
    while (true) {
        const CustomLayout layout = ReadLayout(sections[section]);
        Decimal            number = value;
        // Scaling comes before rounding, so "0%" rounds 0.256 at 25.6 and gives 26%.
        number.scale += layout.scaleAdjust;
        // A section without placeholders writes no digits, so rounding is skipped; it could make a
        // small value count as zero and switch sections.
        if (layout.digitCount > 0) {
            RoundToDecimals(number, layout.digitCount - layout.decimalPos);
        }
        // A value that rounds to zero is written with the zero section, when there is one.
        if (number.IsZero() && !value.IsZero() && pick(2) != section && pick(2) != 0) {
            // The loop runs at most once more, because the section is then the zero section and
            // the test above fails. The new layout is read and the original value is scaled and
            // rounded afresh.
            section = pick(2);
            continue;
        }
        std::string out = RenderSection(sections[section], layout, number);
        // The negative section gets no automatic minus and must spell out its own sign, such as
        // parentheses. The first section serves both signs when there is no second, so it needs
        // one.
        if (section == 0 && number.negative && (number.floating || !number.IsZero())) {
            out.insert(out.begin(), '-');
        }
        return out;
    }
}

std::string FormatFloating(double value, bool isFloat, std::string_view format) {
    // NaN and the infinities have no decimal digits and return before the format is looked at, so
    // even an unsupported letter does not throw for them.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const auto shortest = [&](char letter) {
        const Decimal number = isFloat ? FromShortest(static_cast<float>(value)) : FromShortest(value);
        const int     general = isFloat ? kFloatGeneralDigits : kDoubleGeneralDigits;
        // Taking the larger limit keeps a value with many digits in plain form instead of
        // switching to an exponent merely because it has more than 7 or 15 of them.
        return WithSign(
            number, GeneralBody(number, std::max(general, static_cast<int>(number.digits.size())), letter));
    };
    if (format.empty()) {
        return shortest('E');
    }
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        // Custom patterns round twice: first the exact value to 7 or 15 significant digits, then
        // to the pattern's decimals in FormatCustom.
        Decimal number = FromExact(value);
        RoundToDigits(number, isFloat ? kFloatCustomDigits : kDoubleCustomDigits);
        return FormatCustom(number, format);
    }
    // "R" ignores its precision, and "G" without one, or with 0, means the same shortest form. The
    // case of the letter carries over to the exponent mark.
    if (standard->letter == 'R' || (standard->letter == 'G' && standard->precision <= 0)) {
        return shortest(standard->lower ? 'e' : 'E');
    }
    // Rounds from the exact binary value, not the shortest text: the double written 2.675 lies
    // slightly below it, so "F2" gives 2.67.
    if (std::optional<std::string> text = FormatStandardDecimal(FromExact(value), *standard)) {
        return *text;
    }
    throw FormatException(kBadFormatLetter);
}

std::string Hexadecimal(bool negative, std::uint64_t magnitude, int bits, const StandardFormat& format) {
    std::uint64_t pattern = negative ? ~magnitude + 1 : magnitude;  // two's complement
    // Keeps the low `bits` bits, so -1 at 32 bits is FFFFFFFF and not sixteen Fs. At 64 the mask
    // is skipped, because shifting a 64-bit value by 64 is undefined.
    if (bits < 64) {
        pattern &= (std::uint64_t{1} << bits) - 1;
    }
    const char* digits = format.lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    // The body runs before the test so that zero still yields one digit.
    do {
        text.insert(text.begin(), digits[pattern & 0xF]);
        pattern >>= 4;
    } while (pattern != 0);
    if (static_cast<int>(text.size()) < format.precision) {
        text.insert(0, static_cast<std::size_t>(format.precision) - text.size(), '0');
    }
    return text;
}

}  // namespace

// `bits` matters only to "X", where a negative value's width decides how many digits it has. The
// other formats work from the sign and magnitude alone.
std::string NumberFormat::Integer(bool negative, std::uint64_t magnitude, int bits, std::string_view format) {
    const Decimal number = FromInteger(negative, magnitude);
    if (format.empty()) {
        return WithSign(number, number.IsZero() ? "0" : IntegerDigits(number));
    }
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(number, format);
    }
    switch (standard->letter) {
    case 'D': {
        // Precision is a minimum digit count that leaves out the sign: -5 as "D3" gives -005.
        // Longer numbers are not cut.
        std::string digits = std::to_string(magnitude);
        if (static_cast<int>(digits.size()) < standard->precision) {
            digits.insert(0, static_cast<std::size_t>(standard->precision) - digits.size(), '0');
        }
        return WithSign(number, digits);
    }
    case 'X':
        return Hexadecimal(negative, magnitude, bits, *standard);
    case 'G':
        if (standard->precision <= 0) {
            // Plain "G" writes every digit of the integer and does not use exponent form. With a
            // precision it goes on to the shared code, where 12345 as "G2" becomes 1.2E+04.
            return WithSign(number, number.IsZero() ? "0" : IntegerDigits(number));
        }
        break;
    default:
        break;
    }
    if (std::optional<std::string> text = FormatStandardDecimal(number, *standard)) {
        return *text;
    }
    throw FormatException(kBadFormatLetter);
}

std::string NumberFormat::Floating(double value, bool isFloat, std::string_view format) {
    return FormatFloating(value, isFloat, format);
}

}  // namespace Engine

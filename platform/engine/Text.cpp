/*
 * Turns values into text and text into values under one fixed set of rules that ignores the
 * machine's locale. Formatting scans a pattern once, hands each item to ComposeItem, which leaves
 * the layout of numbers to NumberFormat, and pads what comes back. Parsing is layered: the int
 * form goes through the 64-bit one, both floating-point widths share one template, and the
 * throwing forms run the non-throwing logic first and choose an exception only after it fails. No
 * state is kept between calls.
 */
#include "platform/engine/Text.h"

#include "platform/engine/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace Engine {
namespace {

constexpr std::string_view kWhitespace = " \t\n\v\f\r";
constexpr const char*      kBadComposite = "Input string was not in a correct format.";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The text without the ASCII whitespace at either end.
std::string_view TrimView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    // The second search cannot come back empty-handed, because a non-blank character was just
    // found. For " ab " first is 1 and last is 2, so the length is 2. The result points into the
    // caller's text and must not outlive it.
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from a alone and would
    // otherwise read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// Checks the invariant floating-point grammar and rewrites it into what std::from_chars reads.
template <class T>
bool ParseFloating(std::string_view text, T& value) {
    // Cleared up front so that every failing return leaves 0 behind. The sign is set aside here
    // and applied at the very end, which lets "-0" give negative zero and an overflowing negative
    // number give negative infinity.
    value = 0;
    text = TrimView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "Infinity") || text == "\u221E") {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "NaN")) {
        value = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    std::string whole;
    std::string fraction;
    std::size_t i = 0;
    // A comma is skipped wherever it follows a digit, with no check on group size: "1,234" and
    // "12,34" both collect "1234". A leading comma stops the loop with nothing collected, so ",5"
    // is rejected below.
    while (i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && !whole.empty()))) {
        if (text[i] != ',') {
            whole.push_back(text[i]);
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            fraction.push_back(text[i++]);
        }
    }
    // One side of the point may be missing, so "5." and ".5" both pass, but "." alone does not.
    if (whole.empty() && fraction.empty()) {
        return false;
    }
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !IsDigit(text[i])) {
            return false;
        }
        while (i < text.size() && IsDigit(text[i])) {
            // Saturate: anything this large is an overflow or an underflow either way.
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 100000);
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    // Leftover characters make the whole text invalid, so "1.5x" fails instead of reading as 1.5.
    if (i != text.size()) {
        return false;
    }
    // Rebuilt without commas or sign and with both sides of the point filled in: "1,234.5e3"
    // becomes "1234.5e3" and ".5" becomes "0.5e0".
    const std::string normal = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) +
                               "e" + std::to_string(exponent);
    T                            parsed = 0;
    const std::from_chars_result result =
        std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by where the first significant digit stands.
        const std::string all = whole + fraction;
        const std::size_t first = all.find_first_not_of('0');
        // std::from_chars leaves its output untouched when out of range, so the result is chosen
        // here. "123e400" gives 3 - 0 + 400 = 403, hence infinity; "0.001e-400" has its first
        // significant digit at index 3, giving 1 - 3 - 400 = -402, hence zero.
        const long        power = static_cast<long>(whole.size()) - static_cast<long>(first) + exponent;
        parsed = power > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

// Renders one argument without padding, which the caller adds. The format reaches numbers and
// objects only; bool, char and string items ignore it. An object is read through a pointer to the
// caller's value, so that value must still be alive.
std::string ComposeItem(const detail::FormatArg& arg, std::string_view format) {
    using Kind = detail::FormatArg::Kind;
    switch (arg.kind) {
    case Kind::Int: {
        const bool          negative = arg.i < 0;
        // Negated as unsigned because the lowest 64-bit value has no positive signed counterpart;
        // here it correctly becomes 2^63.
        const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(arg.i)
                                                 : static_cast<std::uint64_t>(arg.i);
        return NumberFormat::Integer(negative, magnitude, arg.bits, format);
    }
    case Kind::UInt:
        return NumberFormat::Integer(false, arg.u, arg.bits, format);
    case Kind::Double:
        return NumberFormat::Floating(arg.d, false, format);
    case Kind::Float:
        return NumberFormat::Floating(arg.f, true, format);
    case Kind::Bool:
        return Text::Bool(arg.b);
    case Kind::Char:
        return std::string(1, arg.c);
    case Kind::String:
        return std::string(arg.s);
    case Kind::Object:
        return arg.formatter(arg.object, format);
    }
    return {};
}

// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

namespace detail {

// Copies literal text and expands items in a single left-to-right pass, with i shared by the
// helper lambdas. For "[{0,-4}]" and the argument 7, the index is 0, the width 4 and the alignment
// left, so "7" is followed by three spaces: "[7   ]". An exception discards the partly built text.
std::string FormatComposite(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16 * count);
    std::size_t i = 0;
    const auto  fail = [] { throw FormatException(kBadComposite); };
    const auto  skipSpaces = [&] {
        while (i < pattern.size() && pattern[i] == ' ') {
            ++i;
        }
    };
    const auto readNumber = [&] {
        if (i >= pattern.size() || !IsDigit(pattern[i])) {
            fail();
        }
        std::size_t number = 0;
        while (i < pattern.size() && IsDigit(pattern[i])) {
            number = number * 10 + static_cast<std::size_t>(pattern[i++] - '0');
            // Checked after each digit, so the number is stopped long before it could wrap around.
            // It bounds both the index and the padding width; 1000000 itself still passes.
            if (number > 1000000) {
                fail();
            }
        }
        return number;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        // An item consumes its own closing brace further down, so one met here is literal text and
        // has to be doubled.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            fail();
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        const std::size_t index = readNumber();
        skipSpaces();
        bool        leftAlign = false;
        std::size_t width = 0;
        if (i < pattern.size() && pattern[i] == ',') {
            ++i;
            skipSpaces();
            if (i < pattern.size() && pattern[i] == '-') {
                leftAlign = true;
                ++i;
            }
            width = readNumber();
            skipSpaces();
        }
        std::string_view itemFormat;
        if (i < pattern.size() && pattern[i] == ':') {
            // The format runs to the first closing brace, so doubled braces are not an escape
            // inside an item, and an opening brace is refused.
            const std::size_t start = ++i;
            while (i < pattern.size() && pattern[i] != '}') {
                if (pattern[i] == '{') {
                    fail();
                }
                ++i;
            }
            itemFormat = pattern.substr(start, i - start);
        }
        if (i >= pattern.size() || pattern[i] != '}') {
            fail();
        }
        ++i;
        // This must come before args is indexed. With no arguments at all, any item fails here.
        if (index >= count) {
            fail();
        }
        const std::string text = ComposeItem(args[index], itemFormat);
        // Width is measured in characters, so "é", two bytes in UTF-8, gets four spaces at width
        // 5. Text longer than the width is kept whole.
        const std::size_t length = CharacterCount(text);
        if (!leftAlign && length < width) {
            out.append(width - length, ' ');
        }
        out += text;
        if (leftAlign && length < width) {
            out.append(width - length, ' ');
        }
    }
    return out;
}

}  // namespace detail

std::string Text::ToString(double value, std::string_view format) {
    // The flag tells NumberFormat whether the value began as a float; with it set, as in the
    // overload below, 0.1f prints as "0.1" instead of showing the digits gained by widening.
    return NumberFormat::Floating(value, false, format);
}
std::string Text::ToString(float value, std::string_view format) {
    return NumberFormat::Floating(value, true, format);
}

std::string Text::ToLowerInvariant(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Bytes of multi-byte UTF-8 sequences lie outside this range, so they pass through
        // unchanged and the length stays the same.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string Text::ToUpperInvariant(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string Text::Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string Text::TrimStart(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string Text::TrimEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of(kWhitespace);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::vector<std::string> Text::Split(std::string_view text, char separator, StringSplitOptions options) {
    const bool trim = (static_cast<int>(options) & static_cast<int>(StringSplitOptions::TrimEntries)) != 0;
    const bool dropEmpty =
        (static_cast<int>(options) & static_cast<int>(StringSplitOptions::RemoveEmptyEntries)) != 0;
    std::vector<std::string> parts;
    std::size_t              start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        std::string_view  part = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Trimming comes before the emptiness test, so with both options "a, ,b" gives "a" and
        // "b"; with RemoveEmptyEntries alone the blank entry stays.
        if (trim) {
            part = TrimView(part);
        }
        if (!dropEmpty || !part.empty()) {
            parts.emplace_back(part);
        }
        if (end == std::string_view::npos) {
            return parts;
        }
        // This may equal the text's size after a trailing separator; the next round then finds
        // nothing and adds a last empty entry, so "a," gives "a" and "".
        start = end + 1;
    }
}

std::string Text::Replace(std::string_view text, std::string_view oldValue, std::string_view newValue) {
    // An empty oldValue would match at every position without moving start, and the loop below
    // would not end.
    if (oldValue.empty()) {
        throw ArgumentException("String cannot be of zero length. (Parameter 'oldValue')");
    }
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(oldValue, start);
        if (found == std::string_view::npos) {
            result.append(text.substr(start));
            return result;
        }
        result.append(text.substr(start, found - start));
        result.append(newValue);
        // Continues after the match in the source, so inserted text is not searched again:
        // replacing "aa" with "a" in "aaa" gives "aa".
        start = found + oldValue.size();
    }
}

bool Text::IsNullOrWhiteSpace(std::string_view text) {
    return text.find_first_not_of(kWhitespace) == text.npos;
}

bool Text::TryParseInt64(std::string_view text, std::int64_t& value) {
    value = 0;
    text = TrimView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t       magnitude = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so magnitude cannot exceed limit. After 922337203685477580, a
        // final 7 passes for a positive number, while 8 makes the right side 922337203685477579
        // and fails.
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                     : static_cast<std::int64_t>(magnitude);
    return true;
}

bool Text::TryParseInt(std::string_view text, int& value) {
    std::int64_t wide = 0;
    value = 0;
    // A text such as "3000000000" parses as 64-bit but does not fit an int, so it returns false
    // with value still 0.
    if (!TryParseInt64(text, wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(wide);
    return true;
}

namespace {

// Tells "not a number" from "a number that does not fit" for the throwing forms.
bool IsIntegerText(std::string_view text) {
    text = TrimView(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    // The emptiness test is needed because std::all_of is true for an empty range, which would
    // report a lone sign as a number.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

int Text::ParseInt(std::string_view text) {
    int value = 0;
    if (TryParseInt(text, value)) {
        return value;
    }
    // Reached only after parsing failed, so well-formed digits can only mean a range problem:
    // "2147483648" throws OverflowException and "12a" FormatException.
    if (IsIntegerText(text)) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    throw FormatException(kBadComposite);
}

std::int64_t Text::ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    if (TryParseInt64(text, value)) {
        return value;
    }
    if (IsIntegerText(text)) {
        throw OverflowException("Value was either too large or too small for an Int64.");
    }
    throw FormatException(kBadComposite);
}

bool Text::TryParseFloat(std::string_view text, float& value) {
    // The template takes its type from value, so the text is rounded once, directly to float,
    // without passing through double.
    return ParseFloating(text, value);
}
bool Text::TryParseDouble(std::string_view text, double& value) {
    return ParseFloating(text, value);
}

float Text::ParseFloat(std::string_view text) {
    float value = 0.0f;
    // Only malformed text throws; a number too large for the type, such as "1e39" here, comes back
    // as infinity.
    if (!ParseFloating(text, value)) {
        throw FormatException(kBadComposite);
    }
    return value;
}

double Text::ParseDouble(std::string_view text) {
    double value = 0.0;
    if (!ParseFloating(text, value)) {
        throw FormatException(kBadComposite);
    }
    return value;
}

}  // namespace Engine

#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/NumberFormat.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

enum class StringSplitOptions { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };

constexpr StringSplitOptions operator|(StringSplitOptions a, StringSplitOptions b) {
    return static_cast<StringSplitOptions>(static_cast<int>(a) | static_cast<int>(b));
}

namespace detail {

// One argument of a composite format, viewed without copying. It lives only during the Format call.
struct FormatArg {
    enum class Kind { Int, UInt, Double, Float, Bool, Char, String, Object };
    using ObjectFormatter = std::string (*)(const void* object, std::string_view format);

    Kind             kind = Kind::String;
    std::int64_t     i = 0;
    std::uint64_t    u = 0;
    double           d = 0.0;
    float            f = 0.0f;
    int              bits = 64;  // the integer's width, for hexadecimal of negative values
    char             c = 0;
    bool             b = false;
    std::string_view s;
    const void*      object = nullptr;
    ObjectFormatter  formatter = nullptr;
};

template <class T>
concept HasFormatToString = requires(const T& value, std::string_view format) {
    { value.ToString(format) } -> std::convertible_to<std::string>;
};

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

// Integers print as numbers; bool and char have their own forms.
template <class T>
concept FormattableInteger = std::integral<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;

template <class T>
FormatArg MakeFormatArg(const T& value) {
    FormatArg arg;
    if constexpr (std::is_same_v<T, bool>) {
        arg.kind = FormatArg::Kind::Bool;
        arg.b = value;
    } else if constexpr (std::is_same_v<T, char>) {
        arg.kind = FormatArg::Kind::Char;
        arg.c = value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        arg.kind = FormatArg::Kind::Int;
        arg.i = value;
        arg.bits = static_cast<int>(sizeof(T) * 8);
    } else if constexpr (std::is_integral_v<T>) {
        arg.kind = FormatArg::Kind::UInt;
        arg.u = value;
        arg.bits = static_cast<int>(sizeof(T) * 8);
    } else if constexpr (std::is_same_v<T, float>) {
        arg.kind = FormatArg::Kind::Float;
        arg.f = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = FormatArg::Kind::Double;
        arg.d = static_cast<double>(value);
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
        // A null C string prints as nothing, as a null string does.
        arg.s = value != nullptr ? std::string_view(value) : std::string_view();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        arg.s = std::string_view(value);
    } else if constexpr (HasFormatToString<T>) {
        arg.kind = FormatArg::Kind::Object;
        arg.object = &value;
        arg.formatter = [](const void* object, std::string_view format) -> std::string {
            return static_cast<const T*>(object)->ToString(format);
        };
    } else if constexpr (HasToString<T>) {
        // Like a C# object that is not IFormattable: the item's format string is ignored.
        arg.kind = FormatArg::Kind::Object;
        arg.object = &value;
        arg.formatter = [](const void* object, std::string_view) -> std::string {
            return static_cast<const T*>(object)->ToString();
        };
    } else {
        static_assert(sizeof(T) == 0, "Text::Format takes numbers, bool, char, strings and types with a "
                                      "ToString() member; convert enums and other values first");
    }
    return arg;
}

std::string FormatComposite(std::string_view pattern, const FormatArg* args, std::size_t count);

}  // namespace detail

// The C# text conventions the game prints and parses with. Always the invariant culture: "." before
// decimals, "," between thousands, never the machine's locale.
//
// Numeric formats: "G"/"G<n>", "R" (floating point), "F<n>", "N<n>", "E<n>", "P<n>" (invariant: "50.00 %"),
// "D<n>" and "X<n>" (integers), with a default precision of 2 for F, N and P and 6 for E; anything else
// that is not one letter and digits is a custom pattern: "0", "#", ".", "," (groups of three, or scaling
// by a thousand right before the point), "%", quoted literals, "\\" escapes and ";" sections
// (positive;negative;zero). Exponents in custom patterns are not supported (an "E" is a literal).
//
// Rounding is half to even everywhere: 2.5 with "F0" gives "2", 0.125 with "F2" gives "0.12". Standard
// formats round the exact binary value (0.1f with "F10" gives "0.1000000015"); custom patterns first
// reduce a double to 15 significant digits and a float to 7, as C# does, then round to the pattern.
// The default form of a floating-point value is the shortest text that reads back to the same value
// ("1.5", "2", "0.1" for 0.1f), in scientific form ("1E+15", "1E-05") from 10^15 (10^7 for a float) and
// below 10^-4. A negative floating-point value keeps its sign when it rounds to zero ("-0.00"), as
// .NET Core prints it; integers never print "-0". NaN and infinities print "NaN", "Infinity", "-Infinity".
class Text {
public:
    static std::string Bool(bool value) { return value ? "True" : "False"; }

    // An invalid standard format (an unknown letter, "D" on a floating-point value) throws FormatException.
    template <detail::FormattableInteger T>
    static std::string ToString(T value, std::string_view format = {}) {
        if constexpr (std::is_signed_v<T>) {
            const bool          negative = value < 0;
            const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value);
            return NumberFormat::Integer(negative, magnitude, static_cast<int>(sizeof(T) * 8), format);
        } else {
            return NumberFormat::Integer(false, value, static_cast<int>(sizeof(T) * 8), format);
        }
    }
    static std::string ToString(double value, std::string_view format = {});
    static std::string ToString(float value, std::string_view format = {});
    static std::string ToString(bool value) { return Bool(value); }

    // A .NET composite format: "{0}", "{1:N0}", "{0,5}" / "{0,-5}" (padding to a width in characters),
    // "{{" and "}}" for braces. Arguments are integers, floating point, bool ("True"/"False"), char,
    // strings, and types with a ToString(format) or ToString() member. A malformed pattern or an index
    // past the arguments throws FormatException ("Input string was not in a correct format.").
    template <class... Args>
    static std::string Format(std::string_view pattern, const Args&... args) {
        const std::array<detail::FormatArg, sizeof...(Args)> erased{detail::MakeFormatArg(args)...};
        return detail::FormatComposite(pattern, erased.data(), erased.size());
    }

    // Case mapping of ASCII letters; other bytes (UTF-8 sequences included) are kept as they are.
    static std::string ToLowerInvariant(std::string_view text);
    static std::string ToUpperInvariant(std::string_view text);
    // Whitespace is ASCII: space, tab, line feed, vertical tab, form feed, carriage return.
    static std::string Trim(std::string_view text);
    static std::string TrimStart(std::string_view text);
    static std::string TrimEnd(std::string_view text);
    // As C#: "a,,b" gives "a", "", "b" and "" gives one empty entry, unless the options say otherwise.
    static std::vector<std::string> Split(std::string_view text, char separator,
                                          StringSplitOptions options = StringSplitOptions::None);
    // Joins strings, or numbers and bools in their default text.
    template <class Range>
    static std::string Join(std::string_view separator, const Range& values) {
        std::string result;
        bool        first = true;
        for (const auto& value : values) {
            if (!first) {
                result += separator;
            }
            first = false;
            using Item = std::decay_t<decltype(value)>;
            if constexpr (std::is_convertible_v<const Item&, std::string_view>) {
                result += std::string_view(value);
            } else {
                result += ToString(value);
            }
        }
        return result;
    }
    static std::string Join(std::string_view separator, std::initializer_list<std::string_view> values) {
        return Join<std::initializer_list<std::string_view>>(separator, values);
    }
    // Every occurrence, left to right. Throws ArgumentException for an empty oldValue.
    static std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue);

    static bool StartsWith(std::string_view text, std::string_view prefix) {
        return text.starts_with(prefix);
    }
    static bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
    static bool Contains(std::string_view text, std::string_view part) {
        return text.find(part) != text.npos;
    }
    static bool Contains(std::string_view text, char c) { return text.find(c) != text.npos; }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool IsNullOrWhiteSpace(std::string_view text);
    static bool IsNullOrWhiteSpace(const char* text) {
        return text == nullptr || IsNullOrWhiteSpace(std::string_view(text));
    }

    // Integers: optional surrounding whitespace and one leading sign, then decimal digits, nothing else.
    // The Try forms return false (and set 0) on bad text or overflow; the others throw FormatException
    // or OverflowException.
    static bool         TryParseInt(std::string_view text, int& value);
    static bool         TryParseInt64(std::string_view text, std::int64_t& value);
    static int          ParseInt(std::string_view text);
    static std::int64_t ParseInt64(std::string_view text);
    // Floating point: optional surrounding whitespace, sign, digits with "," allowed between the integer
    // digits, a "." fraction and an exponent ("1,234.5e3"), or "Infinity", "-Infinity", "NaN" in any
    // case. Values beyond the type's range read as infinity, as C# reads them. Correctly rounded.
    static bool   TryParseFloat(std::string_view text, float& value);
    static bool   TryParseDouble(std::string_view text, double& value);
    static float  ParseFloat(std::string_view text);
    static double ParseDouble(std::string_view text);
};

}  // namespace Engine

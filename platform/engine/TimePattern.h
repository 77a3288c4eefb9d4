#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Helpers shared by the time types' text forms and arithmetic; not part of the engine's interface.
namespace Engine::detail {

// Division rounding toward negative infinity.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor);
// A count of units as ticks, rounded to the nearest; false when it is not finite or does not fit.
bool ScaledTicks(double value, std::int64_t ticksPerUnit, std::int64_t& ticks);
// The decimal digits of `value`, zero-padded on the left to `width`.
std::string Padded(std::int64_t value, int width);
// The first `count` digits of the seven-digit tick fraction; with `trim`, trailing zeros dropped.
std::string Fraction(std::int64_t fractionTicks, int count, bool trim);
// The length of the run of the character at `i`.
std::size_t RunLength(std::string_view pattern, std::size_t i);
// Copies a quoted literal or an escaped character at `i` to `out`; returns the index after it.
// Throws FormatException for an unclosed quote or a trailing escape.
std::size_t CopyLiteral(std::string_view pattern, std::size_t i, std::string& out);

// Reads the pattern after the colon of a replacement field ("{:yyyy-MM-dd}") for the time types'
// fmt formatters.
struct PatternFormatter {
    std::string_view pattern;

    template <class ParseContext>
    constexpr auto parse(ParseContext& context) {
        auto it = context.begin();
        while (it != context.end() && *it != '}') {
            ++it;
        }
        pattern = std::string_view(context.begin(), static_cast<std::size_t>(it - context.begin()));
        return it;
    }
};

}  // namespace Engine::detail

/*
 * Number and pattern helpers for the time types. The two pattern functions work at an index the
 * caller supplies, which must lie inside the pattern, and report how far to advance.
 */
#include "platform/engine/TimePattern.h"

#include "platform/engine/Errors.h"

#include <cmath>

namespace Engine::detail {

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // Integer division truncates toward zero, so a negative value with a remainder needs one less:
    // -7 / 2 gives -3, corrected to -4, while -8 / 2 stays -4. This holds for a positive divisor.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

bool ScaledTicks(double value, std::int64_t ticksPerUnit, std::int64_t& ticks) {
    const double scaled = value * static_cast<double>(ticksPerUnit);
    // The limit sits just below the int64 maximum of about 9.223e18, so llround cannot overflow.
    // On failure `ticks` is left untouched.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) {
        return false;
    }
    ticks = std::llround(scaled);
    return true;
}

std::string Padded(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string Fraction(std::int64_t fractionTicks, int count, bool trim) {
    // Digits are cut, not rounded: 1239000 with count 3 gives "123". When trimming finds only
    // zeros, npos + 1 wraps to 0 and the whole string is erased.
    std::string digits = Padded(fractionTicks, 7).substr(0, static_cast<std::size_t>(count));
    if (trim) {
        digits.erase(digits.find_last_not_of('0') + 1);
    }
    return digits;
}

std::size_t RunLength(std::string_view pattern, std::size_t i) {
    std::size_t end = i;
    while (end < pattern.size() && pattern[end] == pattern[i]) {
        ++end;
    }
    return end - i;
}

std::size_t CopyLiteral(std::string_view pattern, std::size_t i, std::string& out) {
    const char c = pattern[i];
    if (c == '\\') {
        if (i + 1 >= pattern.size()) {
            throw FormatException();
        }
        out.push_back(pattern[i + 1]);
        return i + 2;
    }
    const std::size_t close = pattern.find(c, i + 1);
    if (close == std::string_view::npos) {
        throw FormatException();
    }
    out.append(pattern.substr(i + 1, close - i - 1));
    return close + 1;
}

}  // namespace Engine::detail

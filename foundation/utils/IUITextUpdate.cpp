#include "foundation/utils/IUITextUpdate.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace QuorVella::Scripts::Areas::Interfaces {

namespace {

constexpr int kSignificantDigits = 15;

// `value` in fixed point with `decimals` decimals and "." as separator. The value is first taken to
// 15 significant digits (std::to_chars, which never consults the locale), then the digit string is
// rounded half away from zero at the last decimal shown.
std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // "d.dddddddddddddde±x": 15 significant digits and the power of ten of the first one.
    char                       buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                       std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view     text(buffer, static_cast<size_t>(written.ptr - buffer));
    const size_t               e = text.find('e');
    std::string                digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            digits.push_back(text[i]);
        }
    }
    int                    exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    const bool             negativeExponent = exponentText.front() == '-';
    std::from_chars(exponentText.data() + 1, exponentText.data() + exponentText.size(), exponent);
    if (negativeExponent) {
        exponent = -exponent;
    }

    // `scaled` holds the value times 10^decimals as decimal digits.
    const int   kept = exponent + 1 + decimals;  // digits left of the cut
    std::string scaled;
    if (kept >= 0) {
        if (kept >= static_cast<int>(digits.size())) {
            scaled = digits + std::string(static_cast<size_t>(kept) - digits.size(), '0');
        } else {
            scaled = digits.substr(0, static_cast<size_t>(kept));
            if (digits[static_cast<size_t>(kept)] >= '5') {
                int i = static_cast<int>(scaled.size()) - 1;
                for (; i >= 0 && scaled[static_cast<size_t>(i)] == '9'; --i) {
                    scaled[static_cast<size_t>(i)] = '0';
                }
                if (i >= 0) {
                    ++scaled[static_cast<size_t>(i)];
                } else {
                    scaled.insert(scaled.begin(), '1');
                }
            }
        }
    }
    if (scaled.size() < static_cast<size_t>(decimals) + 1) {
        scaled.insert(0, static_cast<size_t>(decimals) + 1 - scaled.size(), '0');
    }

    const size_t integerLength = scaled.size() - static_cast<size_t>(decimals);
    size_t       firstDigit = 0;
    while (firstDigit + 1 < integerLength && scaled[firstDigit] == '0') {
        ++firstDigit;
    }
    std::string result = scaled.substr(firstDigit, integerLength - firstDigit);
    if (decimals > 0) {
        result += '.';
        result += scaled.substr(integerLength);
    }
    const bool isZero = scaled.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !isZero) {
        result.insert(result.begin(), '-');
    }
    return result;
}

// Whole values without decimals, others with one.
std::string FormatTenths(double value) {
    return FormatFixed(value, value == std::floor(value) ? 0 : 1);
}

}  // namespace

std::string IUITextUpdate::ShortTheMoneyText(double amount) {
    if (!std::isfinite(amount)) {
        return FormatFixed(amount, 0);  // the name alone; a suffix would make it read as a real amount
    }
    if (amount >= 1000000.0) {
        const double millions = std::floor(amount / 100000.0) / 10.0;
        return FormatTenths(millions) + "M";
    }
    if (amount >= 10000.0) {
        const double thousands = std::floor(amount / 100.0) / 10.0;
        return FormatFixed(thousands, 0) + "K";
    }
    if (amount >= 1000.0) {
        const double thousands = std::floor(amount / 100.0) / 10.0;
        return FormatTenths(thousands) + "K";
    }
    return FormatFixed(amount, 0);
}

}  // namespace QuorVella::Scripts::Areas::Interfaces

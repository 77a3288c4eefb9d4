/*
 * Converts colours between float channels, HSV, bytes and hex text. Float colours pass through the
 * blends and operators without limits, so only the byte path narrows them. Writing hex builds a
 * Color32, whose constructor sends each channel through ToByte; reading hex collects bytes first
 * and returns to floats through Color32::ToColor.
 */
#include "platform/engine/Color.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Text.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Engine {
namespace {

// Clamping before the cast keeps the rounded result within 0 to 255, so 1.2 becomes 255 instead of
// wrapping.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

// Returns -1 for a character that is no hex digit; TryParseHtmlString rejects the text on it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

// A t outside [0, 1] extrapolates: from 0 to 1 with t = 1.5 gives 1.5.
Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

void Color::RGBToHSV(const Color& color, float& h, float& s, float& v) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, and the divisions below need a delta above zero.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    // The largest channel picks the base 0, 2 or 4, and the other two shift it by up to one either
    // way. (1, 0.5, 0) gives sector 0.5 and h = 0.083.
    if (max == color.r) {
        sector = (color.g - color.b) / delta;
    } else if (max == color.g) {
        sector = (color.b - color.r) / delta + 2.0f;
    } else {
        sector = (color.r - color.g) / delta + 4.0f;
    }
    h = sector / 6.0f;
    // Only the red branch goes negative: magenta gives -1, so h = -0.167 becomes 0.833.
    if (h < 0.0f) {
        h += 1.0f;
    }
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) {
        return Color(v, v, v, 1.0f);
    }
    const float scaled = (h - std::floor(h)) * 6.0f;  // h = 1 wraps to red, like h = 0
    // A tiny negative h can round to a fraction of exactly 1, making scaled 6; the modulo brings
    // that back to sector 0.
    const int   sector = static_cast<int>(std::floor(scaled)) % 6;
    const float f = scaled - std::floor(scaled);
    // p is the lowest channel, q falls across the sector and t rises. For h = 1/12 and s = v = 1,
    // f is 0.5 and the result is (1, 0.5, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0:
        return Color(v, t, p, 1.0f);
    case 1:
        return Color(q, v, p, 1.0f);
    case 2:
        return Color(p, v, t, 1.0f);
    case 3:
        return Color(p, q, v, 1.0f);
    case 4:
        return Color(t, p, v, 1.0f);
    default:
        return Color(v, p, q, 1.0f);
    }
}

std::string Color::ToHtmlStringRGB(const Color& color) {
    const Color32 c(color);
    return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string Color::ToHtmlStringRGBA(const Color& color) {
    const Color32 c(color);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

bool Color::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty() || text.front() != '#') {
        return false;
    }
    const std::string_view digits = text.substr(1);
    const bool             shortForm = digits.size() == 3 || digits.size() == 4;
    if (!shortForm && digits.size() != 6 && digits.size() != 8) {
        return false;
    }
    const std::size_t width = shortForm ? 1 : 2;
    const std::size_t channels = digits.size() / width;
    // Alpha starts at 255, so text without alpha digits reads as opaque.
    std::uint8_t      bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        int value = 0;
        for (std::size_t j = 0; j < width; ++j) {
            const int digit = HexValue(digits[i * width + j]);
            if (digit < 0) {
                return false;
            }
            value = value * 16 + digit;
        }
        // "#F80" means "#FF8800".
        bytes[i] = static_cast<std::uint8_t>(shortForm ? value * 17 : value);
    }
    // Assigned only once every digit has parsed, which keeps the caller's colour intact on
    // failure.
    color = Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
    return true;
}

std::string Color::ToString() const {
    return Text::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

// A one-byte step in one channel (1/255, squared about 1.5e-5) is far above the limit, so such
// colours stay distinct.
bool operator==(const Color& x, const Color& y) {
    const float dr = x.r - y.r;
    const float dg = x.g - y.g;
    const float db = x.b - y.b;
    const float da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

Color32::Color32(const Color& color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

}  // namespace Engine

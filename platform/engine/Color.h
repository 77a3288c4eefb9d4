#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// An RGBA colour in floats, nominally in [0, 1] (components outside are kept, as the engine's are).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color clear;
    static const Color yellow;  // the engine's yellow is (1, 0.92, 0.016), not pure (1, 1, 0)
    static const Color gray;
    static const Color grey;
    static const Color cyan;
    static const Color magenta;

    // t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // h, s and v in [0, 1] (h = 0 and h = 1 are both red).
    static void  RGBToHSV(const Color& color, float& h, float& s, float& v);
    static Color HSVToRGB(float h, float s, float v);

    // Upper-case "RRGGBB" / "RRGGBBAA" without '#', each channel clamped and rounded to a byte.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
    // Reads "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (hex digits in either case). On failure returns false
    // and leaves `color` untouched.
    static bool TryParseHtmlString(std::string_view text, Color& color);

    // "RGBA(1.000, 0.500, 0.000, 1.000)".
    std::string ToString() const;

    constexpr Color        operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color        operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color        operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color        operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    constexpr Color        operator/(float f) const { return {r / f, g / f, b / f, a / f}; }
    friend constexpr Color operator*(float f, const Color& c) { return c * f; }
    // Equal when the squared distance between them is below 1e-10, as the engine compares colours.
    friend bool operator==(const Color& x, const Color& y);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

// An RGBA colour in bytes.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Each channel clamped to [0, 1], scaled to 255 and rounded half to even.
    explicit Color32(const Color& color);

    Color    ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
    explicit operator Color() const { return ToColor(); }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace Engine

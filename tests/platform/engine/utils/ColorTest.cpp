/*
 * Pins down the arithmetic and text formats of Color and Color32: HSV conversion, HTML strings in
 * both directions, byte conversion, interpolation, equality and printing. Results of float
 * arithmetic are mostly compared channel by channel with a tolerance, while strings and bytes must
 * match exactly. Tables of cases run in loops that print the offending input when a check fails.
 */
#include "platform/engine/Color.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Compares with an explicit tolerance and reports each channel separately, so a failure shows
// which one is off and by how much, without relying on Color's own approximate equality.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ColorTest, HsvOfThePrimariesAndBack) {
    struct Case {
        Color color;
        float h;
        float s;
        float v;
    };
    // Hue is a fraction of a turn. For (0.2, 0.4, 0.3) the largest channel is 0.4 and the spread
    // 0.2, so s = 0.2 / 0.4 = 0.5 and h = (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12. For (1, 0, 0.5) the
    // raw hue is -0.5 / 6, which wraps to 11/12. Greys have no hue and must report 0, and black
    // must also report saturation 0 without dividing by zero.
    const std::vector<Case> cases = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::cyan, 0.5f, 1.0f, 1.0f},
        {Color::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {Color::white, 0.0f, 0.0f, 1.0f},
        {Color::black, 0.0f, 0.0f, 0.0f},
        {Color::gray, 0.0f, 0.0f, 0.5f},
        {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
        {Color(0.2f, 0.4f, 0.3f), 5.0f / 12.0f, 0.5f, 0.4f},
        {Color(1.0f, 0.0f, 0.5f), 11.0f / 12.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so an output that is never written fails the checks.
        float h = -1.0f;
        float s = -1.0f;
        float v = -1.0f;
        Color::RGBToHSV(c.color, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.color.ToString();
        EXPECT_NEAR(s, c.s, 1e-5f) << c.color.ToString();
        EXPECT_NEAR(v, c.v, 1e-5f) << c.color.ToString();
        // HSV carries no alpha, so the colour that comes back must be opaque.
        ExpectColorNear(Color::HSVToRGB(h, s, v), Color(c.color.r, c.color.g, c.color.b, 1.0f));
    }
    // A full turn of hue is red again.
    ExpectColorNear(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);
}

TEST(ColorTest, HtmlStringsRoundHalfToEvenPerChannel) {
    EXPECT_EQ(Color::ToHtmlStringRGB(Color(1.0f, 0.5f, 0.0f)), "FF8000");  // 127.5 rounds to 128
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color(1.0f, 0.5f, 0.0f, 0.0f)), "FF800000");
    // 2.0 is limited to FF and -1.0 to 00, while 0.2 * 255 = 51 is 33 in hexadecimal.
    EXPECT_EQ(Color::ToHtmlStringRGB(Color(2.0f, -1.0f, 0.2f)), "FF0033");  // clamped
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color::white), "FFFFFFFF");
}

TEST(ColorTest, ParsesHtmlStrings) {
    struct Case {
        const char* text;
        Color32     expected;
    };
    const std::vector<Case> cases = {
        {"#FF8000", Color32(255, 128, 0, 255)}, {"#ff800080", Color32(255, 128, 0, 128)},
        {"#F80", Color32(255, 136, 0, 255)},    {"#f808", Color32(255, 136, 0, 136)},
        {"#000000", Color32(0, 0, 0, 255)},
    };
    // In the short forms each digit is doubled, so 8 becomes 88, which is 136. Without alpha
    // digits the result is opaque. The digits may be in either case.
    for (const Case& c : cases) {
        Color color;
        ASSERT_TRUE(Color::TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }
}

TEST(ColorTest, RejectsMalformedHtmlStringsAndLeavesTheColour) {
    // Covers a missing or misplaced '#', digits that are not hexadecimal, and digit counts other
    // than 3, 4, 6 or 8. The colour starts as magenta so that a partial write before the failure
    // would be noticed.
    for (const char* text : {"", "#", "FF8000", "#GG0000", "#12345", "#1234567", "#FF80001", " #FF8000"}) {
        Color color = Color::magenta;
        EXPECT_FALSE(Color::TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(color, Color::magenta) << text;
    }
}

TEST(ColorTest, Color32ConvertsBothWays) {
    // The channels are chosen to land on whole bytes, 0.2 * 255 = 51 for example, so the trip back
    // loses nothing beyond float error.
    const Color32 bytes(Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(bytes, Color32(51, 102, 153, 255));
    ExpectColorNear(bytes.ToColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(Color32(Color(static_cast<Color>(bytes))), bytes);
}

TEST(ColorTest, LerpClampsAndComparisonIsApproximate) {
    ExpectColorNear(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    // A factor of 4 is treated as 1, while LerpUnclamped below goes on past the end colour to 2.0.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4.0f), Color::white);
    ExpectColorNear(Color::LerpUnclamped(Color::black, Color::white, 2.0f), Color(2.0f, 2.0f, 2.0f, 1.0f));
    // Equality tolerates a difference of 1e-6 in a channel.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.0f), Color(0.5f + 1e-6f, 0.5f, 0.5f, 1.0f));
    EXPECT_NE(Color::red, Color::magenta);
    EXPECT_NE(Color::gray, Color::white);
    EXPECT_EQ(Color::gray, Color::grey);
}

TEST(ColorTest, NamedColoursAreTheEnginesValues) {
    // Yellow is not the pure FFFF00, and clear is black with zero alpha, not white.
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color::yellow), "FFEB04FF");
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color::clear), "00000000");
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color::gray), "808080FF");
}

TEST(ColorTest, ToStringShowsThreeDecimals) {
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    // 0.0625 lies exactly halfway between 0.062 and 0.063 and is printed with the even last digit.
    EXPECT_EQ(Color(0.0625f, 0.12345f, 1.0f, 0.0f).ToString(), "RGBA(0.062, 0.123, 1.000, 0.000)");
}

}  // namespace
}  // namespace Engine

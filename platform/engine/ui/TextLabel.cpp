/*
 * Estimates how much room a label needs without measuring any glyphs. Both preferred sizes start
 * from the visible text, with markup removed when rich text is on, and multiply a character or
 * line count by the font size and a fixed ratio, then add the margins.
 */
#include "platform/engine/ui/TextLabel.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/MathUtil.h"

#include <algorithm>
#include <cctype>
#include <cfloat>

namespace Engine {

ENGINE_REGISTER_COMPONENT(TextLabel);

namespace {
constexpr float kEmWidth = 0.5f;     // an estimated character width, in font sizes
constexpr float kLineHeight = 1.2f;  // an estimated line height, in font sizes

bool IsTagStart(char c) {
    // The cast matters: isalpha is undefined for negative values, which bytes of non-ASCII text
    // can be when char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '#';
}

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts once.
size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}
}  // namespace

void TextLabel::Reflect(Fields& fields) {
    Graphic::Reflect(fields);
    fields.Field("text", _text);
    fields.Field("fontSize", _fontSize, {0.0f, FLT_MAX});
    fields.Field("enableAutoSizing", _enableAutoSizing);
    fields.Field("fontSizeMin", _fontSizeMin);
    fields.Field("fontSizeMax", _fontSizeMax);
    fields.Field("richText", _richText);
    fields.Field("alignment", _alignment);
    fields.Field("enableWordWrapping", _enableWordWrapping);
    fields.Field("margin", _margin);
}

void TextLabel::set_alpha(float value) {
    Color tinted = color();
    tinted.a = value;
    set_color(tinted);
}

// Copies the text while skipping tags: "<b>Hi</b>" gives "Hi". A "<" that opens no tag is copied
// alone and scanning resumes right after it, so "<a <b>x" keeps "<a " and still drops "<b>".
std::string TextLabel::StripRichText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inner = text.substr(i + 1, close - i - 1);
                const std::string_view name = !inner.empty() && inner[0] == '/' ? inner.substr(1) : inner;
                // Only well-formed tags are markup; anything else (a lone "<", "a < b > c") is text.
                if (!name.empty() && IsTagStart(name[0]) && inner.find('<') == std::string_view::npos) {
                    i = close + 1;
                    continue;
                }
            }
        }
        visible.push_back(text[i]);
        ++i;
    }
    return visible;
}

std::string TextLabel::GetParsedText() const {
    return _richText ? StripRichText(_text) : _text;
}

float TextLabel::EstimateFontSize() const {
    // With auto sizing the largest allowed size is used, so the estimate does not depend on the
    // rectangle.
    return _enableAutoSizing ? _fontSizeMax : _fontSize;
}

float TextLabel::preferredWidth() const {
    const std::string visible = GetParsedText();
    size_t            widest = 0;
    size_t            start = 0;
    // The last line has no newline, so its end is capped at the text size, and the next start then
    // passes the size and ends the loop.
    while (start <= visible.size()) {
        const size_t end = std::min(visible.find('\n', start), visible.size());
        widest = std::max(widest, CodePoints(std::string_view(visible).substr(start, end - start)));
        start = end + 1;
    }
    // Five characters at size 20 give 5 * 20 * 0.5 = 50 before the left and right margins.
    return float(widest) * EstimateFontSize() * kEmWidth + _margin.x + _margin.z;
}

float TextLabel::preferredHeight() const {
    const std::string visible = GetParsedText();
    // Empty text has no lines and leaves only the margins, while a trailing newline adds a line:
    // "a\n" at size 10 gives 24.
    const size_t lines = visible.empty() ? 0 : size_t(std::count(visible.begin(), visible.end(), '\n')) + 1;
    return float(lines) * EstimateFontSize() * kLineHeight + _margin.y + _margin.w;
}

}  // namespace Engine

#pragma once

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace Engine {

// A text on a canvas. The text is kept exactly as written, rich-text tags ("<color=yellow>",
// "<size=130%>", ...) included; GetParsedText() gives what a reader would see. Nothing is laid
// out in glyphs, so the preferred size is an estimate: each character 0.5 em wide, each line
// 1.2 em high, in the font size (the auto-size maximum while auto-sizing), plus the margins.
class TextLabel : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT("TextLabel")

public:
    enum class Alignment {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };

    void Reflect(Fields& fields) override;

    const std::string& text() const { return _text; }
    // A different text marks the layout the label sits in (its preferred size follows the text).
    virtual void set_text(std::string value) {
        if (value != _text) {
            _text = std::move(value);
            LayoutChanged();
        }
    }
    void  SetText(std::string_view value) { set_text(std::string(value)); }
    float fontSize() const { return _fontSize; }
    void  set_fontSize(float value) {
         _fontSize = value;
         LayoutChanged();
    }
    bool enableAutoSizing() const { return _enableAutoSizing; }
    void set_enableAutoSizing(bool value) {
        _enableAutoSizing = value;
        LayoutChanged();
    }
    float fontSizeMin() const { return _fontSizeMin; }
    void  set_fontSizeMin(float value) {
         _fontSizeMin = value;
         LayoutChanged();
    }
    float fontSizeMax() const { return _fontSizeMax; }
    void  set_fontSizeMax(float value) {
         _fontSizeMax = value;
         LayoutChanged();
    }
    bool richText() const { return _richText; }
    void set_richText(bool value) {
        _richText = value;
        LayoutChanged();
    }
    Alignment alignment() const { return _alignment; }
    void      set_alignment(Alignment value) { _alignment = value; }
    bool      enableWordWrapping() const { return _enableWordWrapping; }
    void      set_enableWordWrapping(bool value) {
             _enableWordWrapping = value;
             LayoutChanged();
    }
    // Left, top, right and bottom insets inside the rectangle.
    const glm::vec4& margin() const { return _margin; }
    void             set_margin(const glm::vec4& value) {
                    _margin = value;
                    LayoutChanged();
    }
    // The colour's alpha, as the text components expose it.
    float alpha() const { return color().a; }
    void  set_alpha(float value);

    // The text without its rich-text tags (with rich text off, the text as it is).
    std::string GetParsedText() const;
    // The visible text with its tags removed; a static helper for tests and tools.
    static std::string StripRichText(std::string_view text);

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int   layoutPriority() const override { return 0; }

private:
    float EstimateFontSize() const;

    std::string _text;
    float       _fontSize = 36;
    bool        _enableAutoSizing = false;
    float       _fontSizeMin = 18;
    float       _fontSizeMax = 72;
    bool        _richText = true;
    Alignment   _alignment = Alignment::TopLeft;
    bool        _enableWordWrapping = true;
    glm::vec4   _margin{0, 0, 0, 0};
};

}  // namespace Engine

#pragma once

namespace Engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace QuorVella::Extensions {

// Small UI widget shortcuts.
class UIExtensions {
public:
    // Sets the colour's alpha, keeping red, green and blue.
    static void SetAlpha(Engine::Image* image, float alphaAmount);
    static void SetAlpha(Engine::TextLabel* text, float alphaAmount);
    // Sets the top inset: the rectangle's upper offset becomes -top.
    static void SetTop(Engine::RectTransform* rect, float top);
};

}  // namespace QuorVella::Extensions

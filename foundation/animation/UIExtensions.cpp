/*
 * Adjusts one part of a widget's colour or offsets by reading the whole value, changing a single
 * component and writing it back.
 */
#include "foundation/animation/UIExtensions.h"

#include "platform/engine/Color.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"

namespace QuorVella::Extensions {

namespace {

void SetGraphicAlpha(Engine::Graphic* graphic, float alphaAmount) {
    Engine::Color color = graphic->color();
    // The amount is stored as given, without clamping.
    color.a = alphaAmount;
    graphic->set_color(color);
}

}  // namespace

void UIExtensions::SetAlpha(Engine::Image* image, float alphaAmount) {
    SetGraphicAlpha(image, alphaAmount);
}

void UIExtensions::SetAlpha(Engine::TextLabel* text, float alphaAmount) {
    SetGraphicAlpha(text, alphaAmount);
}

void UIExtensions::SetTop(Engine::RectTransform* rect, float top) {
    const glm::vec2 offset = rect->offsetMax();
    // Offsets grow upwards, so an inset of 20 is stored as y = -20; x is kept so the right edge
    // stays put.
    rect->set_offsetMax(glm::vec2(offset.x, -top));
}

}  // namespace QuorVella::Extensions

#pragma once

#include "platform/engine/Color.h"
#include "platform/tween/Tweener.h"

#include <string>

#include <glm/vec2.hpp>

namespace Engine {
class CanvasGroup;
class Graphic;
class Image;
class LayoutElement;
class Material;
class RectTransform;
class ScrollRect;
class Slider;
}  // namespace Engine

namespace Tweening {

// Tweens of UI widgets and materials, each with the widget as target (DOKill(widget) stops them,
// and they end untouched when the widget is destroyed). `snapping` rounds to whole numbers.

Tweener DOFade(Engine::CanvasGroup* target, float endValue, float duration);
// The colour's alpha only; red, green and blue stay free for other tweens. Images and texts are
// graphics.
Tweener DOFade(Engine::Graphic* target, float endValue, float duration);
Tweener DOColor(Engine::Graphic* target, const Engine::Color& endValue, float duration);
Tweener DOFillAmount(Engine::Image* target, float endValue, float duration);

Tweener DOAnchorPos(Engine::RectTransform* target, const glm::vec2& endValue, float duration,
                    bool snapping = false);
Tweener DOAnchorPosX(Engine::RectTransform* target, float endValue, float duration, bool snapping = false);
Tweener DOAnchorPosY(Engine::RectTransform* target, float endValue, float duration, bool snapping = false);
Tweener DOSizeDelta(Engine::RectTransform* target, const glm::vec2& endValue, float duration,
                    bool snapping = false);

Tweener DOValue(Engine::Slider* target, float endValue, float duration, bool snapping = false);
Tweener DONormalizedPos(Engine::ScrollRect* target, const glm::vec2& endValue, float duration,
                        bool snapping = false);
Tweener DOHorizontalNormalizedPos(Engine::ScrollRect* target, float endValue, float duration,
                                  bool snapping = false);
Tweener DOVerticalNormalizedPos(Engine::ScrollRect* target, float endValue, float duration,
                                bool snapping = false);
Tweener DOPreferredSize(Engine::LayoutElement* target, const glm::vec2& endValue, float duration,
                        bool snapping = false);

// A material's main colour, or the colour property `property` ("_EmissionColor").
Tweener DOColor(Engine::Material* target, const Engine::Color& endValue, float duration);
Tweener DOColor(Engine::Material* target, const Engine::Color& endValue, const std::string& property,
                float duration);
Tweener DOFade(Engine::Material* target, float endValue, float duration);

}  // namespace Tweening

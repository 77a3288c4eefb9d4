/*
 * Converts the screen's safe area from pixels into anchor fractions. Awake has to resolve the
 * canvas and the rectangle first, as ApplySafeArea reads both.
 */
#include "shop/hud/SafeArea.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SafeArea);

void SafeArea::Awake() {
    _canvas.Reset(GetComponentInParent<Engine::Canvas>());
    _safeAreaTransform.Reset(GetComponent<Engine::RectTransform>());
    ApplySafeArea();
}

void SafeArea::ApplySafeArea() {
    Engine::RectTransform* const rect = _safeAreaTransform.Get();
    if (rect == nullptr) {
        return;
    }
    const Engine::Canvas* const canvas = _canvas.Get();
    // Without an enclosing canvas the screen's own size is the divisor.
    const Engine::Rect          pixels = canvas != nullptr ? canvas->pixelRect()
                                                           : Engine::Rect(0, 0, float(Engine::Screen::width()),
                                                                          float(Engine::Screen::height()));
    const Engine::Rect          safe = Engine::Screen::safeArea();
    // On a 2400 pixel high canvas, a safe area from 120 to 2280 spans 0.05 to 0.95 of the height;
    // the anchors become 0.05 x 0.66 = 0.033 and 1 - 0.05 x 0.66 = 0.967.
    rect->set_anchorMin(glm::vec2(safe.x / pixels.width, UpdateMin(safe.y / pixels.height)));
    rect->set_anchorMax(
        glm::vec2((safe.x + safe.width) / pixels.width, UpdateMax((safe.y + safe.height) / pixels.height)));
}

}  // namespace QuorVella

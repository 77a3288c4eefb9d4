/*
 * Polls the screen's safe area each frame and moves the panel's upper anchor when it differs from
 * the stored one. Start applies it once without comparing.
 */
#include "shop/hud/SafeAreaTop.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/RectTransform.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SafeAreaTop);

void SafeAreaTop::Start() {
    Panel.Reset(GetComponent<Engine::RectTransform>());
    ApplySafeArea(GetSafeArea());
}

void SafeAreaTop::Update() {
    Refresh();
}

void SafeAreaTop::Refresh() {
    const Engine::Rect safeArea = GetSafeArea();
    if (safeArea != LastSafeArea) {
        ApplySafeArea(safeArea);
    }
}

Engine::Rect SafeAreaTop::GetSafeArea() const {
    return Engine::Screen::safeArea();
}

void SafeAreaTop::ApplySafeArea(const Engine::Rect& r) {
    // Stored even without a panel, so that Refresh does not apply the same area again each frame.
    LastSafeArea = r;
    if (Engine::RectTransform* const panel = Panel.Get()) {
        // A safe area 1080 wide and 2280 high at the origin of a 1080 x 2400 screen gives (1,
        // 0.95).
        panel->set_anchorMax(glm::vec2((r.x + r.width) / float(Engine::Screen::width()),
                                       (r.y + r.height) / float(Engine::Screen::height())));
    }
}

}  // namespace QuorVella

#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine
namespace Lirra::UI {
class IScreen;
class IViewData;
}  // namespace Lirra::UI

namespace Lirra::Utils {

// The page snapping of a horizontal swipe view whose content holds one full-size page per child.
// It lays the pages out side by side, tells a fast swipe from a slow drag, and asks the UISystem
// (found through the kit's lookup) to show the screen of the page the player is going to; it
// never changes page by itself after initialisation: the navigator that shows the screen calls
// LerpToPanel, so every page change passes through the screen tree. Sits on the scroll view's
// object.
class ScrollSnapRect final : public Engine::Behaviour,
                             public Engine::IBeginDragHandler,
                             public Engine::IDragHandler,
                             public Engine::IEndDragHandler {
    ENGINE_COMPONENT("ScrollSnapRect")

public:
    // Shows one page's screen through the UISystem.
    using ShowScreenDelegate = std::function<Engine::Task<UI::IScreen*>(UI::IViewData*)>;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Update() override;

    // Sizes every page to the nearest canvas scaler's rectangle, lays the pages out, puts the
    // view on `StartingPage` and binds one show call per page. Throws InvalidOperationException
    // for a page without a screen, naming it.
    void Initialize(int32_t StartingPage);
    void ToggleSwipeControls(bool enabled) { set_EnableSwipeControl(enabled); }
    // Glides to the page (clamped to the pages there are).
    void LerpToPanel(int32_t panelIndex);
    // Puts the view on the page at once (clamped).
    void SetPanel(int32_t panelIndex);
    // Lays the pages side by side in whole layout units of the view's own width.
    void SetPanelPositions();
    void NextPanel();
    void PreviousPanel();
    void GoToNearestPanel();
    // The page whose position is nearest the content's (the lower index on a tie).
    int32_t GetNearestPanel() const;
    // The page shown by exactly that content position, or -1.
    int32_t GetTargetPanel(const glm::vec2& targetPos) const;

    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    // The swipe view's horizontal scrolling.
    bool                   EnableSwipeControl() const;
    void                   set_EnableSwipeControl(bool enabled);
    Engine::RectTransform* Container() const;

    int32_t                       CurrentPanel() const { return _currentPanel; }
    int32_t                       PanelCount() const { return _panelCount; }
    bool                          IsGliding() const { return _lerp; }
    const std::vector<glm::vec2>& PanelPositions() const { return _panelPositions; }

    float   fastSwipeThresholdTime = 0.3f;     // seconds, unscaled
    int32_t fastSwipeThresholdDistance = 100;  // layout units
    float   decelerationRate = 10.0f;          // per second

private:
    void Resolve() const;
    void Request(int32_t panelIndex);

    mutable Engine::Ref<Engine::ScrollRect>    _scrollRectComponent;
    mutable Engine::Ref<Engine::RectTransform> _scrollRectRect;
    mutable Engine::Ref<Engine::RectTransform> _container;
    int32_t                                    _fastSwipeThresholdMaxLimit = 0;
    int32_t                                    _panelCount = 0;
    int32_t                                    _currentPanel = 0;
    bool                                       _lerp = false;
    glm::vec2                                  _lerpTo{0, 0};
    std::vector<glm::vec2>                     _panelPositions;
    bool                                       _dragging = false;
    float                                      _timeStamp = 0;
    glm::vec2                                  _startPosition{0, 0};
    std::vector<ShowScreenDelegate>            _showScreenDelegate;
};

}  // namespace Lirra::Utils

#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/ui/ScrollRect.h"

namespace Lirra::Utils {

class ScrollSnapRect;

// What a scroll view inside a swipe page shares with every other: a drag in a direction it cannot
// scroll itself goes to the swipe view and its snap component above it, so the player can swipe
// pages from inside the list. A drag of equal horizontal and vertical movement stays with the list.
class NestedScrollRect : public Engine::ScrollRect {
public:
    void OnInitializePotentialDrag(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    // Whether the drag under way belongs to the parents.
    bool RoutesToParent() const { return routeToParent; }

    Engine::Ref<Engine::ScrollRect> parentScrollRect;
    Engine::Ref<ScrollSnapRect>     parentScrollSnapRect;
    bool                            routeToParent = false;

protected:
    // Finds the nearest ScrollSnapRect on its object or above it, and the scroll view beside it.
    void FindParentSwipe();
};

}  // namespace Lirra::Utils

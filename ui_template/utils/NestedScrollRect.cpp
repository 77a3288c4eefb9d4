#include "ui_template/utils/NestedScrollRect.h"

#include "platform/engine/GameObject.h"
#include "ui_template/utils/ScrollSnapRect.h"
#include <cmath>

namespace Lirra::Utils {

void NestedScrollRect::FindParentSwipe() {
    ScrollSnapRect* const snap = GetComponentInParent<ScrollSnapRect>();
    parentScrollSnapRect.Reset(snap);
    parentScrollRect.Reset(snap != nullptr ? snap->GetComponent<Engine::ScrollRect>() : nullptr);
}

void NestedScrollRect::OnInitializePotentialDrag(const Engine::PointerEventData& eventData) {
    if (Engine::ScrollRect* const parent = parentScrollRect.Get()) {
        parent->OnInitializePotentialDrag(eventData);
    }
    ScrollRect::OnInitializePotentialDrag(eventData);
}

void NestedScrollRect::OnBeginDrag(const Engine::PointerEventData& eventData) {
    const float across = std::fabs(eventData.delta.x);
    const float along = std::fabs(eventData.delta.y);
    routeToParent = (!horizontal() && across > along) || (!vertical() && across < along);
    if (!routeToParent) {
        ScrollRect::OnBeginDrag(eventData);
        return;
    }
    if (Engine::ScrollRect* const parent = parentScrollRect.Get()) {
        parent->OnBeginDrag(eventData);
        if (ScrollSnapRect* const snap = parentScrollSnapRect.Get()) {
            snap->OnBeginDrag(eventData);
        }
    }
}

void NestedScrollRect::OnDrag(const Engine::PointerEventData& eventData) {
    if (!routeToParent) {
        ScrollRect::OnDrag(eventData);
        return;
    }
    if (Engine::ScrollRect* const parent = parentScrollRect.Get()) {
        parent->OnDrag(eventData);
        if (ScrollSnapRect* const snap = parentScrollSnapRect.Get()) {
            snap->OnDrag(eventData);
        }
    }
}

void NestedScrollRect::OnEndDrag(const Engine::PointerEventData& eventData) {
    if (!routeToParent) {
        ScrollRect::OnEndDrag(eventData);
    } else if (Engine::ScrollRect* const parent = parentScrollRect.Get()) {
        parent->OnEndDrag(eventData);
        if (ScrollSnapRect* const snap = parentScrollSnapRect.Get()) {
            snap->OnEndDrag(eventData);
        }
    }
    routeToParent = false;
}

}  // namespace Lirra::Utils

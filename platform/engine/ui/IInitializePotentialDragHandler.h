#pragma once

#include "platform/engine/PointerEvents.h"

namespace Engine {

// Told when a press lands on an object that could be dragged, before any drag begins (scroll
// views stop their movement here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& eventData) = 0;
};

}  // namespace Engine

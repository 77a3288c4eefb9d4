#pragma once

#include "centre/interaction_systems/IInteractable.h"
#include "centre/tokens/IItem.h"

namespace Quorvella::Interfaces {

// Something a collector can take off the floor: it says whether it is taken already and is told
// when it is.
class ICollectableItem : public IItem, public InteractionSystems::IInteractable {
public:
    virtual bool IsCollected() const = 0;
    virtual void Collected() = 0;
};

}  // namespace Quorvella::Interfaces

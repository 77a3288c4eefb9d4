#pragma once

#include "centre/interaction_systems/InteractionType.h"

namespace Quorvella::InteractionSystems {

// The action an area performs when its cost is covered; it acts on the object that created it.
class IInteraction {
public:
    virtual ~IInteraction() = default;

    virtual InteractionType interactionType() const = 0;
    // Runs synchronously; whatever the target's upgrade or repair sets off starts inside it.
    virtual void Perform() = 0;
};

}  // namespace Quorvella::InteractionSystems

/*
 * Forwards upgrades and repairs to the targets held by the interactions, logging before each call.
 */
#include "centre/interaction_systems/Interactions.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

namespace Quorvella::InteractionSystems {

void UpgradeInteraction::Perform() {
    Engine::Debug::Log("interact : Upgrade");
    _upgradeable->Upgrade();
}

void RepairInteraction::Perform() {
    Engine::Debug::Log("interact : Repair");
    _repairable->Repair();
}

// The cost-table overload of AssignInteraction asks for this type, so it cannot accept a
// CollectInteraction.
InteractionType CollectInteraction::interactionType() const {
    throw Engine::NotImplementedException("CollectInteraction has no interaction type.");
}

}  // namespace Quorvella::InteractionSystems

/*
 * Passes the interactables that enter the player's trigger to an interactor holding one handler.
 * Awake fills the interactor, so a trigger met before it finds an empty list and has no effect.
 */
#include "centre/player/Player.h"

#include "centre/interaction_systems/IInteraction.h"
#include "centre/interaction_systems/Interactions.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace QuorVella {

using Quorvella::InteractionSystems::IInteractable;
using Quorvella::InteractionSystems::IInteraction;
using Quorvella::InteractionSystems::RuntimeType;

ENGINE_REGISTER_COMPONENT(Player);

void Player::Awake() {
    // Registering the base IInteraction lets one entry match every interactable whose type lists
    // it among its bases. The handler captures this, which holds because the interactor is a
    // member of the player.
    _interactor.AddInteraction(
        RuntimeType::Of<IInteraction>(),
        [this](IInteractable& interactable, Engine::GameObject* object) { OnInteract(interactable, object); },
        nullptr);
}

void Player::OnTriggerEnter(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    if (IInteractable* const interactable = other->gameObject()->GetComponent<IInteractable>()) {
        // With no filter the type alone decides, and the interactable's own Interact runs before
        // OnInteract.
        _interactor.CheckForInteraction(*interactable, other->gameObject(), nullptr);
    }
}

void Player::OnInteract(IInteractable& interactable, Engine::GameObject* /*interactableObject*/) {
    // Neither an upgrade nor a repair met in a trigger does anything here: the pay areas act.
    const RuntimeType& type = interactable.InteractionType();
    if (type.type == typeid(Quorvella::InteractionSystems::UpgradeInteraction) ||
        type.type == typeid(Quorvella::InteractionSystems::RepairInteraction)) {
        return;
    }
}

}  // namespace QuorVella

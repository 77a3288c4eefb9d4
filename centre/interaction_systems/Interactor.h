#pragma once

#include "centre/interaction_systems/IInteractable.h"

#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Quorvella::InteractionSystems {

// Dispatches an interactable met by the player to the handler of the first registered interaction
// type it is, or derives from, in registration order.
class Interactor {
public:
    using OnInteract =
        std::function<void(IInteractable& interactable, Engine::GameObject* interactableObject)>;
    using CanInteract =
        std::function<bool(IInteractable& interactable, Engine::GameObject* interactableObject)>;

    // Registers the handler for `interaction` when that type is IInteraction or implements it and
    // is not registered yet; `canInteract` is not kept (the filter is given to each check).
    Interactor& AddInteraction(const RuntimeType& interaction, OnInteract onInteract,
                               CanInteract canInteract);
    // The first registered type that the interactable's type equals or derives from, and that
    // `canInteract` (when given) allows, wins: the interactable's Interact runs, then the handler.
    // False when none matched.
    bool CheckForInteraction(IInteractable& interactable, Engine::GameObject* gameObject,
                             const CanInteract& canInteract) const;
    // True when the types are equal or `type` derives from `typeParent`.
    static bool CheckType(const RuntimeType& type, std::type_index typeParent);

    size_t Count() const { return _interactionTypes.size(); }

private:
    // In registration order.
    std::vector<std::pair<const RuntimeType*, OnInteract>> _interactionTypes;
};

}  // namespace Quorvella::InteractionSystems

/*
 * Keeps an ordered list of interaction types with their handlers and matches interactables against
 * it. Registration turns away types that are not interactions, as well as repeats. A check walks
 * the list and, at the first entry that fits, runs the interactable's own action before the
 * handler.
 */
#include "centre/interaction_systems/Interactor.h"

#include "centre/interaction_systems/IInteraction.h"

#include <algorithm>

namespace Quorvella::InteractionSystems {

Interactor& Interactor::AddInteraction(const RuntimeType& interaction, OnInteract onInteract,
                                       CanInteract /*canInteract*/) {
    if (!CheckType(interaction, typeid(IInteraction))) {
        return *this;
    }
    const bool known =
        std::any_of(_interactionTypes.begin(), _interactionTypes.end(),
                    [&interaction](const auto& entry) { return entry.first->type == interaction.type; });
    if (!known) {
        // Only the address of the RuntimeType is kept, so that object must outlive this
        // interactor.
        _interactionTypes.emplace_back(&interaction, std::move(onInteract));
    }
    return *this;
}

bool Interactor::CheckForInteraction(IInteractable& interactable, Engine::GameObject* gameObject,
                                     const CanInteract& canInteract) const {
    const RuntimeType& type = interactable.InteractionType();
    for (const auto& [registered, handler] : _interactionTypes) {
        if (!CheckType(type, registered->type)) {
            continue;
        }
        // A refusal skips just this entry: later ones are still tried, and the filter is asked
        // again for each that fits.
        if (canInteract && !canInteract(interactable, gameObject)) {
            continue;
        }
        interactable.Interact();
        if (handler) {
            handler(interactable, gameObject);
        }
        return true;
    }
    return false;
}

bool Interactor::CheckType(const RuntimeType& type, std::type_index typeParent) {
    // The search does not recurse, so an indirect ancestor matches only when bases itself lists
    // it.
    return type.type == typeParent ||
           std::find(type.bases.begin(), type.bases.end(), typeParent) != type.bases.end();
}

}  // namespace Quorvella::InteractionSystems

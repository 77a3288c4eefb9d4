/*
 * Keeps a table from interaction type to a signal and forwards an area's interaction to the signal
 * of its type. Subscribing creates the entry when needed, and a type that is not in the table is
 * ignored on delivery, on unsubscribing and on unregistering.
 */
#include "arcade_components/interaction/Interactor.h"

#include "platform/engine/ComponentFactory.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(Interactor);

void Interactor::RegisterInteractionType(const std::string& interactionType) {
    // Registering a known type again keeps its signal and the handlers already subscribed.
    if (!HasInteractionType(interactionType)) {
        _interactionHandlers.emplace(interactionType, std::make_shared<InteractionSignal>());
    }
}

void Interactor::UnRegisterInteractionType(const std::string& interactionType) {
    const auto found = _interactionHandlers.find(interactionType);
    if (found != _interactionHandlers.end()) {
        _interactionHandlers.erase(found);
    }
}

Engine::SignalToken Interactor::SubscribeToInteractions(std::function<void(InteractionArea*)> handler,
                                                        const std::string& interactionType) {
    RegisterInteractionType(interactionType);
    // The registration just above guarantees that the lookup finds an entry.
    return _interactionHandlers.find(interactionType)->second->Subscribe(std::move(handler));
}

void Interactor::UnSubscribeFromInteractions(Engine::SignalToken handler,
                                             const std::string&  interactionType) {
    // The token belongs to one type's signal, so the type passed here must be the one used when
    // subscribing.
    const auto found = _interactionHandlers.find(interactionType);
    if (found != _interactionHandlers.end()) {
        found->second->Unsubscribe(handler);
    }
}

void Interactor::Interact(InteractionArea* interactionArea, std::string_view interactionType) {
    // The map's transparent comparator lets the string_view be looked up without building a
    // string.
    const auto found = _interactionHandlers.find(interactionType);
    if (found == _interactionHandlers.end()) {
        return;
    }
    // Held for the call: a handler may unregister the type it runs for.
    const std::shared_ptr<InteractionSignal> handlers = found->second;
    handlers->Invoke(interactionArea);
}

}  // namespace TembuPavro::Arcade

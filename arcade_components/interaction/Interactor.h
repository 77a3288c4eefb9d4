#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace TembuPavro::Arcade {

class InteractionArea;

// What makes a character (the player, a worker) something interaction areas notice. The areas
// deliver each interaction here as well, to the handlers registered for its type.
class Interactor final : public Engine::Behaviour {
    ENGINE_COMPONENT("Interactor")

public:
    using InteractionSignal = Engine::Signal<InteractionArea*>;

    // While busy, areas skip this interactor: no interactions and no progress.
    bool IsBusy = false;
    // Game-clock seconds of the character's last movement (its motor writes it).
    float LastMovementTime = 0;

    InteractionSignal OnEnter;  // an area recorded this interactor
    InteractionSignal OnExit;   // it left an area, or the area was disabled or destroyed

    // Adds the type, without handlers, when it is not there yet.
    void RegisterInteractionType(const std::string& interactionType);
    // Removes the type with every handler it has.
    void UnRegisterInteractionType(const std::string& interactionType);
    // Adds a handler under the type (registering the type); the token removes it again.
    Engine::SignalToken SubscribeToInteractions(std::function<void(InteractionArea*)> handler,
                                                const std::string&                    interactionType);
    // Removes the handler from the type when the type is there; the type stays.
    void UnSubscribeFromInteractions(Engine::SignalToken handler, const std::string& interactionType);
    // Calls the type's handlers with the area; nothing for a type without handlers.
    void Interact(InteractionArea* interactionArea, std::string_view interactionType);

    bool HasInteractionType(std::string_view interactionType) const {
        return _interactionHandlers.find(interactionType) != _interactionHandlers.end();
    }

private:
    // By type; a signal lives behind a pointer so that a handler may change the table while it runs.
    std::map<std::string, std::shared_ptr<InteractionSignal>, std::less<>> _interactionHandlers;
};

}  // namespace TembuPavro::Arcade

/*
 * Subscribes a component to one named bus event in Start, logs each payload it receives, and
 * unsubscribes in OnDestroy. The _listening flag links the two ends, so a component that never
 * found a bus removes nothing.
 */
#include "foundation/utils/studio/examples/EventScript.h"

#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"

#include <string>

namespace QuorVella::Examples {

ENGINE_REGISTER_COMPONENT(EventScript);

void EventScript::Start() {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr) {
        Engine::Debug::LogWarning(
            "EventScript found no event bus to listen to; add an EventManager to the scene.");
        return;
    }
    bus->AddListener(EventName, this);
    _listening = true;
}

void EventScript::OnDestroy() {
    // The bus it listened on may have been replaced since; the live one is the only one that can
    // still call it.
    EventManager* const bus = EventManager::Instance();
    if (_listening && bus != nullptr && bus->HasEvent(EventName)) {
        bus->RemoveListener(EventName, this);
    }
    _listening = false;
}

void EventScript::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The stored
    // type must match exactly, so std::string and const char* are tried separately; a null literal
    // ends up as "Null".
    if (const auto* text = std::any_cast<std::string>(&eventData)) {
        Engine::Debug::Log(*text);
    } else if (const auto* literal = std::any_cast<const char*>(&eventData);
               literal != nullptr && *literal != nullptr) {
        Engine::Debug::Log(*literal);
    } else {
        Engine::Debug::Log("Null");
    }
}

}  // namespace QuorVella::Examples

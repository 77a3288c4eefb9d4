#pragma once

#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QuorVella {

// The event bus: components raise events by name with one untyped payload, and every listener
// registered for that name hears it at once, from the most recently registered to the earliest.
// The bus holds listeners by pointer and owns none of them: a listener removes itself before it
// goes away. A scene object that is destroyed without doing so is never called: the bus keeps
// each listener's liveness beside its pointer, skips a dead one and drops it with a warning.
class EventManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("EventManager")

public:
    // The live bus, or nullptr before the first one is created. It stays usable after its scene
    // object is destroyed, until a new bus takes its place, so listeners of a scene being torn
    // down can still remove themselves in any order.
    static EventManager* Instance();

    void Awake() override;

    // Appends `listener` to the event's list; a listener added twice is called twice.
    void AddListener(std::string_view eventType, IEventListener* listener);
    // Removes the earliest registration of `listener`. Throws NotExistEventException when the
    // event has no listeners at all; a listener that is not in the list is ignored.
    void RemoveListener(std::string_view eventType, IEventListener* listener);
    // Calls every listener of the event, last registered first. A listener may remove itself
    // while it is called; one added during the dispatch is not called by it. A failing listener
    // ends the dispatch and its error reaches the caller. A destroyed listener is skipped and
    // dropped (a dispatch nested in another only skips it, so the outer walk's positions hold).
    void TriggerEvent(std::string_view eventType, const std::any& eventData = {});

    // How many listeners the event has (0 when it has no entry); a destroyed one counts until a
    // dispatch drops it.
    size_t ListenerCount(std::string_view eventType) const;
    bool   HasEvent(std::string_view eventType) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // A listener and, when it is a scene object, the handle that tells whether it still lives
    // (the pointer alone may outlive its object, and its address may be reused).
    struct Listener {
        IEventListener* listener = nullptr;
        uint32_t        slot = 0;
        uint32_t        generation = 0;
        bool            scoped = false;  // an engine object: its liveness is checked before each call

        bool IsAlive() const;
    };
    using ListenerMap = std::unordered_map<std::string, std::vector<Listener>, NameHash, std::equal_to<>>;

    static std::shared_ptr<EventManager> s_instance;
    ListenerMap                          _eventListeners;
    int                                  _dispatchDepth = 0;  // dispatches running, nested ones included
};

}  // namespace QuorVella

#include "foundation/events_and_popups/EventManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EventManager);

std::shared_ptr<EventManager> EventManager::s_instance;

EventManager* EventManager::Instance() {
    return s_instance.get();
}

void EventManager::Awake() {
    // A bus whose scene object has been destroyed counts as absent.
    if (s_instance && s_instance.get() != this && s_instance->IsAlive()) {
        Engine::DestroyImmediate(this);
        return;
    }
    s_instance = std::static_pointer_cast<EventManager>(gameObject()->SharedComponent(this));
    _eventListeners.clear();
}

void EventManager::AddListener(std::string_view eventType, IEventListener* listener) {
    auto it = _eventListeners.find(eventType);
    if (it == _eventListeners.end()) {
        it = _eventListeners.emplace(std::string(eventType), std::vector<IEventListener*>{}).first;
    }
    it->second.push_back(listener);
}

void EventManager::RemoveListener(std::string_view eventType, IEventListener* listener) {
    auto it = _eventListeners.find(eventType);
    if (it == _eventListeners.end()) {
        throw NotExistEventException("Event <" + std::string(eventType) + "> is not found to remove");
    }
    auto& listeners = it->second;
    auto  found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
    if (listeners.empty()) {
        _eventListeners.erase(it);
    }
}

void EventManager::TriggerEvent(std::string_view eventType, const std::any& eventData) {
    auto it = _eventListeners.find(eventType);
    if (it == _eventListeners.end()) {
        return;
    }
    // Walk by position and look the list up afresh before each call: a listener may remove
    // itself (or add others behind the current position) while it is called.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(it->second.size()) - 1;
    while (i >= 0) {
        it = _eventListeners.find(eventType);
        if (it == _eventListeners.end()) {
            return;  // every listener left during the dispatch
        }
        const auto& listeners = it->second;
        // Callers may only remove themselves; if they removed others, carry on with what is left.
        i = std::min(i, static_cast<std::ptrdiff_t>(listeners.size()) - 1);
        if (i < 0) {
            return;
        }
        IEventListener* listener = listeners[static_cast<size_t>(i)];
        listener->OnEvent(eventType, eventData);
        --i;
    }
}

size_t EventManager::ListenerCount(std::string_view eventType) const {
    auto it = _eventListeners.find(eventType);
    return it == _eventListeners.end() ? 0 : it->second.size();
}

bool EventManager::HasEvent(std::string_view eventType) const {
    return _eventListeners.find(eventType) != _eventListeners.end();
}

}  // namespace QuorVella

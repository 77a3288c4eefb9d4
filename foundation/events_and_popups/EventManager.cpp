#include "foundation/events_and_popups/EventManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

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

namespace {

// Counts a dispatch while it runs, also when a listener's failure ends it.
class DispatchScope {
public:
    explicit DispatchScope(int& depth) : _depth(depth) { ++_depth; }
    ~DispatchScope() { --_depth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    int& _depth;
};

}  // namespace

bool EventManager::Listener::IsAlive() const {
    // A look-up in the engine's object table: no allocation, nothing shared to count.
    return !scoped || Engine::Object::IsAlive(slot, generation);
}

void EventManager::AddListener(std::string_view eventType, IEventListener* listener) {
    Listener entry;
    entry.listener = listener;
    if (const auto* object = dynamic_cast<const Engine::Object*>(listener)) {
        entry.slot = object->Slot();
        entry.generation = object->Generation();
        entry.scoped = true;
    }
    auto it = _eventListeners.find(eventType);
    if (it == _eventListeners.end()) {
        it = _eventListeners.emplace(std::string(eventType), std::vector<Listener>{}).first;
    }
    it->second.push_back(entry);
}

void EventManager::RemoveListener(std::string_view eventType, IEventListener* listener) {
    auto it = _eventListeners.find(eventType);
    if (it == _eventListeners.end()) {
        throw NotExistEventException("Event <" + std::string(eventType) + "> is not found to remove");
    }
    auto& listeners = it->second;
    // A dead entry may carry the same address as a live listener that took its memory.
    auto found = std::find_if(listeners.begin(), listeners.end(), [listener](const Listener& entry) {
        return entry.listener == listener && entry.IsAlive();
    });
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
    const DispatchScope scope(_dispatchDepth);
    // Walk by position and look the list up afresh before each call: a listener may remove
    // itself (or add others behind the current position) while it is called.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(it->second.size()) - 1;
    while (i >= 0) {
        it = _eventListeners.find(eventType);
        if (it == _eventListeners.end()) {
            return;  // every listener left during the dispatch
        }
        auto& listeners = it->second;
        // Callers may only remove themselves; if they removed others, carry on with what is left.
        i = std::min(i, static_cast<std::ptrdiff_t>(listeners.size()) - 1);
        if (i < 0) {
            return;
        }
        const Listener entry = listeners[static_cast<size_t>(i)];
        if (!entry.IsAlive()) {
            // Dropping moves down only the entries above this position, which this walk has
            // passed. A dispatch of the same event running outside this one may stand above it
            // and would then call its current listener again, so a nested dispatch only skips
            // the entry and leaves the drop to the outermost.
            if (_dispatchDepth == 1) {
                Engine::Debug::LogWarningFormat(
                    "EventManager: a listener of <{}> was destroyed without removing itself; it is dropped.",
                    eventType);
                listeners.erase(listeners.begin() + i);
                if (listeners.empty()) {
                    _eventListeners.erase(it);
                    return;
                }
            }
            --i;
            continue;
        }
        entry.listener->OnEvent(eventType, eventData);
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

#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TembuPavro {

// A component that a map builder's modifier events can be bound to in scene data. C++ cannot look
// a method up by name, so the binding names it and the receiver dispatches: it runs the named
// method with the event's arguments and returns false when it has no method of that name. A
// component that takes several events implements one instantiation per argument list.
template <class... Args>
class IMapModifierReceiver {
public:
    virtual ~IMapModifierReceiver() = default;
    virtual bool OnMapModifier(std::string_view method, Args... args) = 0;
};

// One binding of a modifier event stored with the scene: a component and the method named for it,
// as {"target": {"ref": "Path", "component": "Type"}, "method": "SetupMapGridObjectPavroEntity"}.
struct MapModifierCall {
    Engine::Ref<Engine::Component> target;
    std::string                    method;

    void Reflect(Engine::Fields& fields) {
        fields.Field("target", target);
        fields.Field("method", method);
    }
};

namespace detail {
// Warns about a binding whose target cannot run the named method with the event's arguments.
void WarnUnboundModifier(const char* builder, const std::string& method, const Engine::Component& target);
}  // namespace detail

// A modifier event of a map builder (both map formats have them): the bindings stored with the
// scene run first, in list order, then the listeners added in code, in the order they were added.
// A binding to a missing or destroyed component does nothing. An exception from a listener ends
// the invocation and reaches the caller (the build), as a delegate's does. `Builder` names the
// builder in the warnings.
template <const char* Builder, class... Args>
class MapModifierEvent {
public:
    using Listener = std::function<void(Args...)>;

    MapModifierEvent() = default;
    MapModifierEvent(const MapModifierEvent&) = delete;
    MapModifierEvent& operator=(const MapModifierEvent&) = delete;

    Engine::SignalToken AddListener(Listener listener) { return _signal.Subscribe(std::move(listener)); }
    // The listener is dropped once `owner` (a component's LifetimeToken, say) has expired.
    Engine::SignalToken AddListener(Listener listener, std::weak_ptr<const void> owner) {
        return _signal.Subscribe(std::move(listener), std::move(owner));
    }
    bool RemoveListener(Engine::SignalToken token) { return _signal.Unsubscribe(token); }

    void Invoke(Args... args) {
        // A listener may change the bindings; those present when the event began are called.
        const std::vector<MapModifierCall> calls = _persistentCalls;
        for (const MapModifierCall& call : calls) {
            Engine::Component* const target = call.target.Get();
            if (target == nullptr) {
                continue;
            }
            auto* const receiver = dynamic_cast<IMapModifierReceiver<Args...>*>(target);
            if (receiver == nullptr || !receiver->OnMapModifier(call.method, args...)) {
                detail::WarnUnboundModifier(Builder, call.method, *target);
            }
        }
        _signal.Invoke(args...);
    }

    std::vector<MapModifierCall>& persistentCalls() { return _persistentCalls; }
    int GetPersistentEventCount() const { return static_cast<int>(_persistentCalls.size()); }
    int listenerCount() const { return _signal.Count(); }

    void Reflect(Engine::Fields& fields) { fields.Field("persistentCalls", _persistentCalls); }

private:
    std::vector<MapModifierCall> _persistentCalls;
    Engine::Signal<Args...>      _signal;
};

}  // namespace TembuPavro

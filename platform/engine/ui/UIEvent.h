#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;

// A component that scene data can bind a control's event to implements this: the binding names
// the method and gives a text argument ("" when none), since C++ cannot look methods up by name.
class IUIEventReceiver {
public:
    virtual ~IUIEventReceiver() = default;
    virtual void OnUIEvent(std::string_view method, std::string_view argument) = 0;
};

// One binding of an event stored with the scene: a component on some object and the method
// named for it, as {"target": {"ref": "Path", "component": "Type"}, "method": "OnPress",
// "argument": ""}.
struct PersistentCall {
    Ref<Component> target;
    std::string    method;
    std::string    argument;

    void Reflect(Fields& fields) {
        fields.Field("target", target);
        fields.Field("method", method);
        fields.Field("argument", argument);
    }
};

namespace detail {
// Calls the persistent bindings of an event (defined where components are whole).
void InvokePersistentCalls(const std::vector<PersistentCall>& calls);
}  // namespace detail

// The event of a UI control (a click, a changed value). Persistent bindings from the scene run
// first, then the listeners added in code, in the order they were added. Listeners added or
// removed while it is invoked follow Signal's rule: the set is fixed when the invocation begins.
// A listener added with a member function of a scene object is dropped when that object is
// destroyed, and can be removed again by naming the same object and member function.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    SignalToken AddListener(Listener listener) { return _signal.Subscribe(std::move(listener)); }

    // Nothing is added for a scene object that is already destroyed.
    template <class T>
    SignalToken AddListener(T* target, void (T::*method)(Args...)) {
        Listener      bound = [target, method](Args... args) { (target->*method)(args...); };
        const Object* object = ObjectOf(target);
        if (object != nullptr && !object->IsAlive()) {
            return {};
        }
        const SignalToken token = object != nullptr
                                      ? _signal.Subscribe(std::move(bound), object->LifetimeToken())
                                      : _signal.Subscribe(std::move(bound));
        _keys.push_back(Keyed{KeyOf(target, method), token});
        return token;
    }

    bool RemoveListener(SignalToken token) {
        std::erase_if(_keys, [&](const Keyed& keyed) { return keyed.token == token; });
        return _signal.Unsubscribe(token);
    }

    // Removes every listener added with this object and member function.
    template <class T>
    bool RemoveListener(T* target, void (T::*method)(Args...)) {
        const std::string key = KeyOf(target, method);
        bool              removed = false;
        std::erase_if(_keys, [&](const Keyed& keyed) {
            if (keyed.key != key) {
                return false;
            }
            removed = _signal.Unsubscribe(keyed.token) || removed;
            return true;
        });
        return removed;
    }

    // Removes the listeners added in code; the scene's bindings stay, as the engine's do.
    void RemoveAllListeners() {
        _signal.Clear();
        _keys.clear();
    }

    void Invoke(Args... args) {
        detail::InvokePersistentCalls(_persistentCalls);
        _signal.Invoke(args...);
    }

    // The listeners added in code that an invocation beginning now would call.
    int listenerCount() const { return _signal.Count(); }
    int GetPersistentEventCount() const { return static_cast<int>(_persistentCalls.size()); }
    std::vector<PersistentCall>& persistentCalls() { return _persistentCalls; }

    void Reflect(Fields& fields) { fields.Field("persistentCalls", _persistentCalls); }

private:
    struct Keyed {
        std::string key;
        SignalToken token;
    };

    // The object's address, its type and the bytes of the member pointer name a bound method.
    template <class T, class Method>
    static std::string KeyOf(T* target, Method method) {
        std::string key(reinterpret_cast<const char*>(&target), sizeof(target));
        key.append(typeid(T).name());
        key.push_back('\0');
        key.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return key;
    }

    // The scene object (or asset) behind a target, whose destruction ends the listener.
    template <class T>
    static const Object* ObjectOf(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const Object*>(target);
        } else {
            return nullptr;
        }
    }

    std::vector<PersistentCall> _persistentCalls;
    Signal<Args...>             _signal;
    std::vector<Keyed>          _keys;  // listeners added with an object and member function
};

}  // namespace Engine

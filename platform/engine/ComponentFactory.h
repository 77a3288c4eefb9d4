#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;

// Creates components by their registered type name (scene files name them so).
class ComponentFactory {
public:
    using Creator = std::function<std::shared_ptr<Component>()>;
    static void                       Register(std::string_view typeName, Creator creator);
    static std::shared_ptr<Component> Create(std::string_view typeName);
    static bool                       IsRegistered(std::string_view typeName);
    static std::vector<std::string>   RegisteredNames();
};

namespace detail {
template <class T>
struct ComponentRegistration {
    ComponentRegistration() {
        ComponentFactory::Register(T::StaticTypeName, [] {
            auto component = std::make_shared<T>();
            ComponentCallbacks::Set(*component, CallbackKindsOf<T>());
            return component;
        });
    }
};
}  // namespace detail

}  // namespace Engine

#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
// Registers a component type (declared with ENGINE_COMPONENT) with the factory, at start-up.
#define ENGINE_REGISTER_COMPONENT(Type)                                                                      \
    static const ::Engine::detail::ComponentRegistration<Type> ENGINE_REGISTER_CONCAT(                       \
        s_componentRegistration_, __LINE__) {}

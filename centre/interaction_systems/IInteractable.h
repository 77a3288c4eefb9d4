#pragma once

#include <initializer_list>
#include <typeindex>
#include <vector>

namespace Quorvella::InteractionSystems {

// A class named at run time together with the classes and interfaces it derives from, so that a
// registry can ask "is this type, or does it derive from, that one" without an instance.
struct RuntimeType {
    std::type_index              type;
    std::vector<std::type_index> bases;

    // The descriptor of T deriving from Bases (each listed once: the caller names them all).
    template <class T, class... Bases>
    static const RuntimeType& Of() {
        static const RuntimeType descriptor{typeid(T), {std::type_index(typeid(Bases))...}};
        return descriptor;
    }
};

// Something the player's interactor can act on; it names the interaction class it stands for.
class IInteractable {
public:
    virtual ~IInteractable() = default;

    virtual const RuntimeType& InteractionType() const = 0;
    virtual void               Interact() = 0;
};

}  // namespace Quorvella::InteractionSystems

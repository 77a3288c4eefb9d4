/*
 * Maps type names to creator functions, filled at start-up by the registration objects and read
 * when a component is created by name.
 */
#include "platform/engine/ComponentFactory.h"

#include "platform/engine/Component.h"

#include <map>

namespace Engine {
namespace {
std::map<std::string, ComponentFactory::Creator, std::less<>>& Creators() {
    // Built on first use, because registrations run during static initialisation, whose order
    // across source files is not fixed.
    static std::map<std::string, ComponentFactory::Creator, std::less<>> creators;
    return creators;
}
}  // namespace

void ComponentFactory::Register(std::string_view typeName, Creator creator) {
    // Registering a name again replaces its earlier creator.
    Creators()[std::string(typeName)] = std::move(creator);
}

std::shared_ptr<Component> ComponentFactory::Create(std::string_view typeName) {
    auto& creators = Creators();
    auto  it = creators.find(typeName);
    // An unknown name gives null, not an exception.
    return it == creators.end() ? nullptr : it->second();
}

bool ComponentFactory::IsRegistered(std::string_view typeName) {
    return Creators().count(typeName) > 0;
}

std::vector<std::string> ComponentFactory::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, creator] : Creators()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace Engine

#pragma once

#include <memory>
#include <string>

namespace Engine {
class Fields;
class Prefab;
class Sprite;
}  // namespace Engine

namespace TembuPavro::Core {

// How one ledger resource looks: its icon and the template of its world object.
struct ResourceData {
    std::string                     Id;  // the ledger's resource id
    std::shared_ptr<Engine::Sprite> Icon;
    std::shared_ptr<Engine::Prefab> Template;

    // In asset files the template is the prefab's name; a name without a prefab throws
    // ContentException.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Core

#pragma once

#include <memory>
#include <string>

namespace Engine {
class Fields;
class Prefab;
class Sprite;
}  // namespace Engine

namespace TembuPavro::Core {

// How one entity type looks: a display name, an icon and a template.
struct EntityInfo {
    std::string                     Name;
    std::string                     EntityType;  // a key of the ledger's definitions
    std::shared_ptr<Engine::Sprite> Icon;
    std::shared_ptr<Engine::Prefab> Template;

    // In asset files the template is the prefab's name; a name without a prefab throws
    // ContentException.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Core

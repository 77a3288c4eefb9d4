#pragma once

#include "ledger/maps/mapgrid/MapGridEvent.h"
#include "platform/engine/Behaviour.h"

#include <string_view>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace TembuPavro::MapTool {
struct MapGridObject;
}  // namespace TembuPavro::MapTool

namespace TembuPavro::Utils {

// Turns a grid map object's metadata into the settings of the scene entity its template carries:
// "entity_id" becomes the entity id, "inventory_item_id" the entity type and "initial_level" the
// initial level. Bound in the scene to MapGrid.MapObjectModifiers, so it runs at every scene start
// before the scene entity manager binds the entities.
class MapGridPavroEntityDataAssigner final
    : public Engine::Behaviour,
      public MapTool::IMapGridModifierReceiver<MapTool::MapGridObject&, Engine::GameObject*> {
    ENGINE_COMPONENT("MapGridPavroEntityDataAssigner")

public:
    static constexpr std::string_view SetupMethod = "SetupMapGridObjectPavroEntity";

    // Objects without an "entity_id", or whose created object holds no scene entity, are skipped.
    void SetupMapGridObjectPavroEntity(MapTool::MapGridObject& object, Engine::GameObject* created);

    bool OnMapModifier(std::string_view method, MapTool::MapGridObject& object,
                       Engine::GameObject* created) override;
};

}  // namespace TembuPavro::Utils

#pragma once

#include "ledger/maps/mapgrid/MapGridEvent.h"
#include "platform/engine/Behaviour.h"

#include <string_view>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace TembuPavro::MapTool {
class MapGrid;
struct MapGridObject;
}  // namespace TembuPavro::MapTool

namespace TembuPavro::Utils {

// Points the ground payment labels of a grid map at the entity they sell, from the "parent"
// metadata of their object, and lists them with the scene entity manager. Bound in the scene to
// MapGrid.PreMapGenerationModifiers (PreMapGeneration) and MapGrid.MapObjectModifiers
// (SetupGroundPaymentLabelData). PreMapGeneration first takes the labels of an earlier build off
// the manager's list, so a label is listed once however often the map is built.
class MapGridGroundPaymentLabelsDataAssigner final
    : public Engine::Behaviour,
      public MapTool::IMapGridModifierReceiver<MapTool::MapGrid*>,
      public MapTool::IMapGridModifierReceiver<MapTool::MapGridObject&, Engine::GameObject*> {
    ENGINE_COMPONENT("MapGridGroundPaymentLabelsDataAssigner")

public:
    static constexpr std::string_view PreMapGenerationMethod = "PreMapGeneration";
    static constexpr std::string_view SetupMethod = "SetupGroundPaymentLabelData";

    void PreMapGeneration();
    void SetupGroundPaymentLabelData(MapTool::MapGridObject& object, Engine::GameObject* created);

    bool OnMapModifier(std::string_view method, MapTool::MapGrid* grid) override;
    bool OnMapModifier(std::string_view method, MapTool::MapGridObject& object,
                       Engine::GameObject* created) override;
};

}  // namespace TembuPavro::Utils

#pragma once

#include "ledger/maps/mapgrid/MapGridData.h"
#include "ledger/maps/mapgrid/MapGridEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TextResources.h"

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace TembuPavro::MapTool {

// What the editor draws over a grid map, in the map's own space (the origin is the component's
// position): the grid lines, the four corner markers and one marker per object.
struct MapGridGizmos {
    struct Line {
        glm::vec3 from;
        glm::vec3 to;
    };
    struct Marker {
        glm::vec3     at;
        float         radius;
        Engine::Color color;
    };
    std::vector<Line>   lines;
    std::vector<Marker> markers;
};

// The grid map builder, at the map's origin. Builds one container per layer below itself, holding
// the layer's tiles and objects, and switches the containers by layer id afterwards. Listeners
// bound to the modifier events may change every object as it is created (the map data assigners).
//
// Scene fields: "JsonDataAsset" (the name of the text resource holding the document) and the four
// modifier events, each {"persistentCalls": [...]}. The document itself is not stored with the
// scene: it is loaded from the text asset at every scene start.
class MapGrid final : public Engine::Behaviour {
    ENGINE_COMPONENT("MapGrid")

public:
    void Reflect(Engine::Fields& fields) override;

    // Parses a document, loads its sets and makes it `Data`. On a parse failure or a missing set
    // it logs the error, keeps the previous `Data` and returns false.
    bool LoadMapGridData(std::string_view jsonData);
    // The same, with the error's text also in `error`.
    bool LoadMapGridData(std::string_view jsonData, std::string& error);

    // What a scene start does with JsonDataAsset before it builds: checks the document (not empty,
    // an object, a "format_version" of 1 or 2 when given, sizes from 1 to MaxGridSize, a non-empty
    // list of layers with ids), loads it and resolves its assets. A document that fails throws
    // ContentException naming the document and the entry, and `Data` stays as it was; an asset that is not
    // found only skips its tile or object at the build.
    void                     LoadDocumentForBuild();
    static constexpr int32_t MaxGridSize = 1000;  // tiles per side, tile size, object steps per tile

    // Builds the scene objects of `Data` below this object, layer by layer, raising the modifier
    // events. A document that cannot be placed (a tile size or object division that is not above
    // 0, a repeated layer id) throws InvalidOperationException before anything is created. A tile
    // or object whose asset is not found, or has no template, is skipped with a warning naming it.
    void Build();

    // Every container whose layer id is listed becomes active, every other one inactive; listed ids
    // without a container are ignored.
    void OnlyEnableLayers(const std::vector<std::string>& layerIds);
    // Unknown ids are logged as errors and change nothing.
    void EnableLayer(const std::string& id);
    void DisableLayer(const std::string& id);

    // Stamps the document (now, format 1, the loaded sets' names) and returns it as JSON text.
    std::string GetMapJsonData();
    // Writes the map's state to the log, one line per item.
    void DumpCurrentSateInfo() const;
    // The grid lines and markers the editor draws over the map.
    MapGridGizmos GizmoShapes() const;

    // The container of a layer id from the last build, or nullptr.
    Engine::GameObject* LayerContainer(const std::string& id) const;

    // The document's text resource. Scenes name it by resource path; a text set here in code is
    // not written back with the scene.
    Engine::TextAsset                                 JsonDataAsset;
    MapGridData                                       Data;  // the document of the last successful load
    MapGridEvent<MapGrid*>                            PostMapGenerationModifiers;
    MapGridEvent<MapGrid*>                            PreMapGenerationModifiers;
    MapGridEvent<MapGridObject&, Engine::GameObject*> MapObjectModifiers;  // (object, its wrapper)
    MapGridEvent<MapGridTile&, Engine::GameObject*>   MapTileModifiers;    // (tile, its object)

private:
    void SetLayerActive(const std::string& id, bool active, std::string_view operation);

    std::string _jsonDataAssetPath;  // the resource name JsonDataAsset was loaded from
    Engine::Dictionary<std::string, Engine::Ref<Engine::GameObject>> _mapGridLayerContainers;
};

}  // namespace TembuPavro::MapTool

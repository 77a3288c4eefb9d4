#pragma once

#include "ledger/maps/mapgrid/MapGridAsset.h"
#include "platform/engine/ScriptableObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace TembuPavro::MapTool {

// A named list of map assets, kept as a data asset in the engine's resources and loaded by its
// resource name. Tile sets and object sets are both of this kind.
//     {"type": "MapGridObjectSet", "fields": {"Name": "maps/Tiles", "Objects": [
//         {"Id": "floor", "Template": "Floor", "UIScaleX": 1, "UIScaleY": 1, "MetaData": []}]}}
class MapGridObjectSet final : public Engine::ScriptableObject {
    ENGINE_ASSET("MapGridObjectSet")

public:
    void Reflect(Engine::Fields& fields) override;

    // The first asset with exactly this id, or nullptr.
    const MapGridAsset* GetById(std::string_view id) const;
    MapGridAsset*       GetById(std::string_view id);

    std::string               Name;  // written into a document's set names on export
    std::vector<MapGridAsset> Objects;
};

}  // namespace TembuPavro::MapTool

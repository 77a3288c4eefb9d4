#pragma once

#include "ledger/maps/mapgrid/MapGridAsset.h"
#include "ledger/maps/mapgrid/MapGridLayer.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TembuPavro::MapTool {

class MapGridObjectSet;

// A value quoted in an error, cut to its first 64 bytes ("..." marks the cut).
std::string CutShort(std::string_view value);

// A grid map document: a width x depth grid of tiles per layer and objects on a finer grid (one
// object step is TileWidth / ObjectGridDivision world units). The set name lists travel in the
// JSON; the sets themselves and each tile's and object's asset are resolved by LoadAssets.
//
// Read with MetaKit::Json: an absent member reads as empty or zero, never as the value a new
// document gets, and unknown keys are ignored.
struct MapGridData {
    int32_t                                      FormatVersion = 2;  // nothing reads it; the export writes 1
    int32_t                                      Timestamp = 0;      // time of the last export, Unix seconds
    int32_t                                      Width = 10;         // tile columns
    int32_t                                      Depth = 10;         // tile rows
    int32_t                                      TileWidth = 1;      // world size of a column along X
    int32_t                                      TileDepth = 1;      // world size of a row along Z
    Engine::Dictionary<std::string, std::string> DefaultObjectsMetadata;  // merged into objects by LoadAssets
    std::vector<std::string>                     TileSetNames;
    std::vector<std::string>                     ObjectSetNames;
    std::vector<std::shared_ptr<MapGridObjectSet>> TileSets;                // in the order of TileSetNames
    std::vector<std::shared_ptr<MapGridObjectSet>> ObjectSets;              // in the order of ObjectSetNames
    std::vector<MapGridLayer>                      Layers;                  // bottom first
    int32_t                                        ObjectGridDivision = 5;  // object steps per tile width

    // A new document has one layer, with id "1".
    MapGridData();

    void Reflect(MetaKit::JsonFields& json);

    // Loads the sets again, then resolves every tile's and object's asset and merges the default
    // metadata into the objects. Logs the first missing set or asset and returns false there,
    // keeping what was resolved so far.
    bool LoadAssets();

    // The first asset with exactly this id: the tile sets in order, then the object sets. The
    // pointer shares ownership of its set.
    std::shared_ptr<MapGridAsset> GetMapGridAsset(std::string_view id) const;

    // The checks the editing tool runs before an export; logs the first failure and returns false.
    bool Validate() const;

    // A copy of the sizes, the set names and the sets with a copy of the layers; the default
    // object metadata starts empty.
    MapGridData Clone() const;

    void CreateDefaultLayer();

    // Editing helpers: the tile size from the first tile template with a mesh renderer, and each
    // object asset's footprint from its template's mesh renderer.
    void AutoSetTileSize();
    void AutoSetObjectsUIScale();

    enum class SetKind { Tile, Object };
    // Loads each named set from the engine's resources into `sets`, in order. Logs the error for
    // the first set that is missing (or cannot be read, its name unusable as a file name included)
    // and returns false there; the error's text also goes to `error` when given. Names in the
    // text are cut short.
    static bool LoadSets(const std::vector<std::string>&                 names,
                         std::vector<std::shared_ptr<MapGridObjectSet>>& sets, SetKind kind,
                         std::string* error = nullptr);
};

}  // namespace TembuPavro::MapTool

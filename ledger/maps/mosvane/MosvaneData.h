#pragma once

#include "ledger/maps/mosvane/MosvaneDataAssets.h"
#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace MetaKit {
class JsonFields;
}  // namespace MetaKit

namespace TembuPavro::Mosvane {

class MosvaneLayer;

// A layered map document as the map-editing tool writes it: the asset sets it draws from and a tree
// of layers. Read and written with the kit's JSON fields: members under their wire names, an absent
// key reads as empty text, 0, false or an empty table or list (no constructor defaults), unknown
// keys are ignored.
class MosvaneData {
public:
    // A new document: the values a fresh map starts with and one layer from CreateDefaultLayer.
    MosvaneData();
    MosvaneData(MosvaneData&&) noexcept = default;
    MosvaneData& operator=(MosvaneData&&) noexcept = default;
    // A plain copy would share the layers; Clone copies them.
    MosvaneData(const MosvaneData&) = delete;
    MosvaneData& operator=(const MosvaneData&) = delete;

    // Reads a document. Throws MetaKit::JsonException when the text is not JSON or a member has the
    // wrong kind of value.
    static MosvaneData Parse(std::string_view json);
    // The document as JSON text, members in their order, without blanks.
    std::string ToJson() const;

    // The key of the tile at column x, row y: "x,y" in plain decimal, no spaces.
    static std::string TileKey(int32_t x, int32_t y);

    int32_t FormatVersion = 3;       // "format_version": nothing reads it; the export writes 1
    int32_t Timestamp = 0;           // "timestamp": time of the last export, Unix seconds
    int32_t Width = 10;              // "width": tile columns
    int32_t Depth = 10;              // "depth": tile rows
    int32_t TileWidth = 1;           // "tile_width": world size of a column along X
    int32_t TileDepth = 1;           // "tile_depth": world size of a row along Z
    int32_t ObjectGridDivision = 5;  // "object_grid_division": older documents only; not used to build
    Engine::Dictionary<std::string, std::string> DefaultObjectsMetadata;  // carried, not merged
    std::vector<std::string>                     TileSetNames;            // "tile_set_names"
    std::vector<std::string>                     ObjectSetNames;          // "object_set_names"
    std::vector<std::shared_ptr<MosvaneLayer>>   Layers;                  // "layers": roots, in drawing order

    // Not part of the document: the sets resolved by LoadAssets.
    MosvaneDataAssets Assets;

    // Resolves the named sets from the engine's resources, in order, then links every layer's
    // records (SetLayerInstanceProperties). A missing set logs "MosvaneAssetSet [name] not found in
    // the Resources folder" and returns false at once; the sets loaded so far stay.
    bool LoadAssets();
    // Gives every object its id, layer and asset, every tile its asset and layer, and every nested
    // layer its parent, through the whole tree below `layer`.
    void SetLayerInstanceProperties(const std::shared_ptr<MosvaneLayer>& layer);
    // Every tile key of the width x depth rectangle, column by column (x outer, y inner).
    std::vector<std::string> GetAllCoordinates() const;
    // Appends a layer whose id is a new GUID and returns it.
    std::shared_ptr<MosvaneLayer> CreateDefaultLayer();
    // A document with the same numbers, its own metadata table and name lists, a Clone of every root
    // layer and the same resolved sets. No default layer is added.
    std::shared_ptr<MosvaneData> Clone() const;

    void Reflect(MetaKit::JsonFields& json);

private:
    struct Empty {};
    // A document with nothing in it, to read into or to fill as a copy.
    explicit MosvaneData(Empty) {}
};

}  // namespace TembuPavro::Mosvane

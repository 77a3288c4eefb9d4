/*
 * Holds the map document: reads and writes it as JSON, loads the asset sets it names and links its
 * layers, tiles and objects to them. Parse yields plain data; LoadAssets must follow before tiles
 * and objects have their assets. Linking walks the layer tree from the roots down and also sets
 * the links back to the owning layers.
 */
#include "ledger/maps/mosvane/MosvaneData.h"

#include "ledger/maps/mosvane/MosvaneAssetSet.h"
#include "ledger/maps/mosvane/MosvaneLayer.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "ledger/maps/mosvane/MosvaneSharedRecords.h"
#include "ledger/maps/mosvane/MosvaneTile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/backend/JsonFields.h"

#include <fmt/format.h>

namespace TembuPavro::Mosvane {
namespace {

// Appends the named sets to `sets`; false (with the error logged) at the first name that has no set.
bool LoadSets(const std::vector<std::string>& names, std::vector<std::shared_ptr<MosvaneAssetSet>>& sets) {
    // Sets found before a missing name stay in `sets`, so a false result can leave it partly
    // filled.
    for (const std::string& name : names) {
        // The resources refuse an empty name with a warning of their own; it simply names no set.
        std::shared_ptr<MosvaneAssetSet> set =
            name.empty() ? nullptr : Engine::Resources::Load<MosvaneAssetSet>(name);
        if (!set) {
            Engine::Debug::LogError("MosvaneAssetSet [" + name + "] not found in the Resources folder");
            return false;
        }
        sets.push_back(std::move(set));
    }
    return true;
}

}  // namespace

// A new document starts with one layer. Parse and Clone take the Empty constructor instead; Clone
// appends its layers, so a default one would be an extra.
MosvaneData::MosvaneData() {
    CreateDefaultLayer();
}

MosvaneData MosvaneData::Parse(std::string_view json) {
    MosvaneData data{Empty{}};
    MetaKit::Json::ParseInto(json, data);
    return data;
}

std::string MosvaneData::ToJson() const {
    return MetaKit::Json::Write(*this);
}

// Column first, then row: x = 3, y = 7 gives "3,7".
std::string MosvaneData::TileKey(int32_t x, int32_t y) {
    return fmt::format("{},{}", x, y);
}

// Starts from empty Assets, so repeated calls don't pile up sets. If a tile set is missing, the
// object sets are not tried; after either failure no layer is linked.
bool MosvaneData::LoadAssets() {
    Assets = MosvaneDataAssets{};
    if (!LoadSets(TileSetNames, Assets.TileSets) || !LoadSets(ObjectSetNames, Assets.ObjectSets)) {
        return false;
    }
    for (const std::shared_ptr<MosvaneLayer>& layer : Layers) {
        SetLayerInstanceProperties(layer);
    }
    return true;
}

// Needs the sets in Assets, as asset ids are resolved here. An object's Id is overwritten with its
// key in the layer's table, so the key is what counts. Null entries are skipped. A nested layer
// gets its parent before the recursion; a root layer's ParentLayer is not touched.
void MosvaneData::SetLayerInstanceProperties(const std::shared_ptr<MosvaneLayer>& layer) {
    if (!layer) {
        return;
    }
    for (auto& [key, object] : layer->Objects) {
        if (object) {
            object->Id = key;
            object->ParentLayer = layer;
            object->Asset = Assets.GetAsset(object->AssetId);
        }
    }
    for (auto& [key, tile] : layer->Tiles) {
        if (tile) {
            tile->Asset = Assets.GetAsset(tile->AssetId);
            tile->Layer = layer;
        }
    }
    for (const std::shared_ptr<MosvaneLayer>& nested : layer->Layers) {
        if (nested) {
            nested->ParentLayer = layer;
            SetLayerInstanceProperties(nested);
        }
    }
}

std::vector<std::string> MosvaneData::GetAllCoordinates() const {
    std::vector<std::string> keys;
    // Must come before the reserve: a negative size cast to size_t would become a huge count.
    if (Width <= 0 || Depth <= 0) {
        return keys;
    }
    keys.reserve(static_cast<size_t>(Width) * static_cast<size_t>(Depth));
    // Depth varies fastest: width 2 and depth 3 give 0,0 0,1 0,2 1,0 1,1 1,2.
    for (int32_t x = 0; x < Width; ++x) {
        for (int32_t y = 0; y < Depth; ++y) {
            keys.push_back(TileKey(x, y));
        }
    }
    return keys;
}

// The layer is added after any existing ones under a fresh id, and the returned pointer shares it
// with the document.
std::shared_ptr<MosvaneLayer> MosvaneData::CreateDefaultLayer() {
    auto layer = std::make_shared<MosvaneLayer>();
    layer->Id = Engine::Guid::NewGuidText();
    Layers.push_back(layer);
    return layer;
}

// Layers are cloned one by one, with a null kept as null so positions match. A field added to the
// document must be added here too, or copies lose it.
std::shared_ptr<MosvaneData> MosvaneData::Clone() const {
    auto copy = std::shared_ptr<MosvaneData>(new MosvaneData(Empty{}));
    copy->FormatVersion = FormatVersion;
    copy->Timestamp = Timestamp;
    copy->Width = Width;
    copy->Depth = Depth;
    copy->TileWidth = TileWidth;
    copy->TileDepth = TileDepth;
    copy->ObjectGridDivision = ObjectGridDivision;
    copy->DefaultObjectsMetadata = DefaultObjectsMetadata;
    copy->TileSetNames = TileSetNames;
    copy->ObjectSetNames = ObjectSetNames;
    for (const std::shared_ptr<MosvaneLayer>& layer : Layers) {
        copy->Layers.push_back(layer ? layer->Clone() : nullptr);
    }
    copy->Assets = Assets;
    return copy;
}

// Assets is not among the fields, so the JSON carries set names but not the loaded sets.
void MosvaneData::Reflect(MetaKit::JsonFields& json) {
    json("format_version", FormatVersion);
    json("timestamp", Timestamp);
    json("width", Width);
    json("depth", Depth);
    json("tile_width", TileWidth);
    json("tile_depth", TileDepth);
    json("object_grid_division", ObjectGridDivision);
    json("default_objects_metadata", DefaultObjectsMetadata);
    json("tile_set_names", TileSetNames);
    json("object_set_names", ObjectSetNames);
    detail::ReflectShared(json, "layers", Layers);
}

}  // namespace TembuPavro::Mosvane

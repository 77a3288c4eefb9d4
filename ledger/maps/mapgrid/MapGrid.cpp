/*
 * Turns a JSON map document into scene objects and lets listeners adjust them on the way. A load
 * fills Data, resolving assets prepares it, and Build then walks the layers in order, placing
 * tiles first and objects second under one container per layer. The containers are remembered by
 * layer id, which is what the later switching, lookup and state dump work from. Rows run towards
 * negative z, so a map extends right and back from the component's position.
 */
#include "ledger/maps/mapgrid/MapGrid.h"

#include "ledger/maps/mapgrid/MapGridObjectSet.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/Json.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace TembuPavro::MapTool {

ENGINE_REGISTER_COMPONENT(MapGrid);

namespace {

constexpr float kLayerHeightStep = 0.002f;  // each layer's container sits this much above the one before

// The tile pointer leads into the layer's own Tiles, so entries must not be added or removed while
// a list of these is in use.
struct PlacedTile {
    int32_t      x;
    int32_t      y;
    std::string  key;
    MapGridTile* tile;
};

// Reads a tile key written "x,y" in plain decimal without spaces; any other spelling is no key.
bool ParseTileKey(const std::string& key, int32_t& x, int32_t& y) {
    const std::size_t comma = key.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const char* const begin = key.data();
    const char* const end = begin + key.size();
    const auto [xEnd, xError] = std::from_chars(begin, begin + comma, x);
    const auto [yEnd, yError] = std::from_chars(begin + comma + 1, end, y);
    // Each number must end exactly at the comma or at the end of the key, which rejects "3a,4" and
    // "3,4,5".
    if (xError != std::errc() || xEnd != begin + comma || yError != std::errc() || yEnd != end) {
        return false;
    }
    // Writing the numbers back catches spellings that from_chars accepts: "03,4" reads as 3 and 4,
    // but "3,4" is not the same text. One cell therefore has just one valid key.
    return fmt::format("{},{}", x, y) == key;
}

// The layer's tiles inside the width x depth rectangle, column by column and within a column row by
// row: the order a walk over every cell meets them, without walking the empty cells.
std::vector<PlacedTile> TilesInBuildOrder(MapGridLayer& layer, int32_t width, int32_t depth) {
    std::vector<PlacedTile> placed;
    for (auto& [key, tile] : layer.Tiles) {
        int32_t x = 0;
        int32_t y = 0;
        // Unreadable keys and cells outside the map are left out without a message. With a width
        // of 3 the columns are 0 to 2, so "3,0" is dropped.
        if (ParseTileKey(key, x, y) && x >= 0 && x < width && y >= 0 && y < depth) {
            placed.push_back(PlacedTile{x, y, key, &tile});
        }
    }
    std::sort(placed.begin(), placed.end(), [](const PlacedTile& a, const PlacedTile& b) {
        // Comparing x before y gives the column order: "0,1" comes before "1,0".
        return std::tie(a.x, a.y) < std::tie(b.x, b.y);
    });
    return placed;
}

[[noreturn]] void RefuseBuild(const std::string& reason) {
    throw Engine::InvalidOperationException("MapGrid: Build(): " + reason);
}

// Everything a build relies on, checked before the first object is made, so a document that
// cannot be placed fails whole instead of leaving a half-built or misplaced map.
void CheckBuildable(MapGridData& data) {
    // Build can run on Data that did not pass through LoadDocumentForBuild, so the sizes are
    // checked here too.
    if (data.TileWidth <= 0 || data.TileDepth <= 0) {
        RefuseBuild(fmt::format("TileWidth and TileDepth must be greater than 0 (they are {} and {})",
                                data.TileWidth, data.TileDepth));
    }
    // Build divides the tile width by this value to get the object step.
    if (data.ObjectGridDivision <= 0) {
        RefuseBuild(
            fmt::format("ObjectGridDivision must be greater than 0 (it is {})", data.ObjectGridDivision));
    }
    // The list points at the ids inside data.Layers, which stays unchanged during the check. Ids
    // must differ because containers are stored and switched by layer id; LoadDocumentForBuild
    // only requires them to be non-empty, so a repeat is caught here.
    std::vector<const std::string*> seen;
    for (MapGridLayer& layer : data.Layers) {
        const bool repeated =
            std::any_of(seen.begin(), seen.end(), [&](const std::string* id) { return *id == layer.Id; });
        if (repeated) {
            RefuseBuild(fmt::format("Layer id [{}] is used by more than one layer", layer.Id));
        }
        seen.push_back(&layer.Id);
    }
}

// The asset a tile or object is built from: the one LoadAssets resolved, else looked up again
// (LoadAssets stops at the first one it cannot find). One that is missing or has no prefab skips
// that tile or object alone, with a warning naming it, and the rest of the map is built.
// `document` names the map document's file, empty when the grid holds a document of no resource.
const MapGridAsset* UsableAsset(const MapGridData& data, std::shared_ptr<MapGridAsset>& asset,
                                const std::string& id, std::string_view what, const std::string& layerId,
                                std::string_view document) {
    // The parameter is a reference to the tile's or object's own pointer, so a late lookup is
    // stored there. Build relies on this when it reads Asset directly after a non-null result.
    if (!asset) {
        asset = data.GetMapGridAsset(id);
    }
    if (!asset || !asset->Template) {
        Engine::Debug::LogWarning(
            fmt::format("MapGrid: Build(): {} of layer [{}]: asset [{}] {}; it is skipped{}{}{}", what,
                        CutShort(layerId), CutShort(id), asset ? "has no prefab" : "not found",
                        document.empty() ? "" : " (map document [", document, document.empty() ? "" : "])"));
        return nullptr;
    }
    return asset.get();
}

// Mirroring flips the x axis alone; height and depth keep their scale.
glm::vec3 MirrorScale(bool mirrored) {
    return mirrored ? glm::vec3(-1, 1, 1) : glm::vec3(1, 1, 1);
}

void TurnAboutVertical(Engine::Transform& placement, int32_t degrees) {
    placement.set_eulerAngles(glm::vec3(0, static_cast<float>(degrees), 0));
}

std::string JoinSetNames(const std::vector<std::shared_ptr<MapGridObjectSet>>& sets) {
    std::string joined;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (i > 0) {
            joined += ", ";
        }
        // A null set adds an empty name, so the other names keep their positions, as in "a, , b".
        joined += sets[i] ? sets[i]->Name : std::string();
    }
    return joined;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += ", ";
        }
        joined += parts[i];
    }
    return joined;
}

}  // namespace

void MapGrid::Reflect(Engine::Fields& fields) {
    // Works on a copy, so the stored path changes only after the new text has been loaded. If the
    // resource is missing, the exception leaves the old path and the old text together.
    std::string assetPath = _jsonDataAssetPath;
    fields.Field("JsonDataAsset", assetPath);
    // The text is read again only when loading brings a different path. Saving just writes the
    // path, and an empty path on loading clears the text.
    if (fields.IsLoading() && assetPath != _jsonDataAssetPath) {
        if (assetPath.empty()) {
            JsonDataAsset = Engine::TextAsset{};
        } else {
            std::optional<Engine::TextAsset> text = Engine::Resources::LoadText(assetPath);
            if (!text) {
                throw Engine::ContentException(
                    fmt::format("MapGrid: no text resource named '{}' for JsonDataAsset", assetPath));
            }
            JsonDataAsset = std::move(*text);
        }
        _jsonDataAssetPath = std::move(assetPath);
    }
    fields.Field("PostMapGenerationModifiers", PostMapGenerationModifiers);
    fields.Field("PreMapGenerationModifiers", PreMapGenerationModifiers);
    fields.Field("MapObjectModifiers", MapObjectModifiers);
    fields.Field("MapTileModifiers", MapTileModifiers);
}

bool MapGrid::LoadMapGridData(std::string_view jsonData) {
    std::string error;
    return LoadMapGridData(jsonData, error);
}

// Parsing and set loading work on a local document that replaces Data only at the end, which is
// why a failure at either step leaves the current map document intact. Assets are not resolved
// here; LoadDocumentForBuild does that afterwards.
bool MapGrid::LoadMapGridData(std::string_view jsonData, std::string& error) {
    MapGridData data;
    try {
        MetaKit::Json::ParseInto(jsonData, data);
    } catch (const std::exception& failure) {
        // The reader's own errors and any other (a number out of range) alike.
        error = std::string("Error Parsing Map Grid Data Json : ") + failure.what();
        Engine::Debug::LogError(error);
        return false;
    }
    // The parsed document has no sets yet; a missing one leaves the previous document in place.
    if (!MapGridData::LoadSets(data.TileSetNames, data.TileSets, MapGridData::SetKind::Tile, &error) ||
        !MapGridData::LoadSets(data.ObjectSetNames, data.ObjectSets, MapGridData::SetKind::Object, &error)) {
        return false;
    }
    Data = std::move(data);
    return true;
}

// Checks the raw JSON before handing the same text to LoadMapGridData, so a bad entry can be
// reported by its name. The text is parsed twice for this. The fail helper always throws, so the
// code after a failed check can rely on the condition it tested.
void MapGrid::LoadDocumentForBuild() {
    const std::string document = _jsonDataAssetPath.empty() ? std::string("(no JsonDataAsset)")
                                                            : "resources/" + _jsonDataAssetPath + ".json";
    const auto        fail = [&document](std::string_view entry, std::string_view problem) {
        throw Engine::ContentException(fmt::format("MapGrid: the map document [{}] cannot be built: {}{}{}",
                                                          document, entry, entry.empty() ? "" : ": ", problem));
    };
    const std::string& text = JsonDataAsset.text;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        fail("", "it is empty");
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value and
    // gets the same message as a document that is not an object.
    const nlohmann::json raw = nlohmann::json::parse(text, nullptr, false);
    if (raw.is_discarded() || !raw.is_object()) {
        fail("", "it is not a JSON object");
    }
    const auto number = [&raw, &fail](const char* name, int32_t low, int32_t high, bool required) {
        const auto found = raw.find(name);
        if (found == raw.end() && !required) {
            return;
        }
        // The tests run from left to right, so the value is read only when the entry exists and is
        // an integer. A size of 32.0 is refused because JSON stores it as a floating-point number.
        // Reading 64 bits before comparing keeps large values from being cut down into the
        // permitted range.
        if (found == raw.end() || !found->is_number_integer() || found->get<int64_t>() < low ||
            found->get<int64_t>() > high) {
            fail(name, found == raw.end() ? std::string("is missing")
                                          : fmt::format("must be a whole number from {} to {} (it is {})",
                                                        low, high, CutShort(found->dump())));
        }
    };
    // The export writes 1 and a new document holds 2; any other is a format this reader does not
    // know. Documents written by hand may leave it out.
    number("format_version", 1, 2, false);
    // Unlike the format version, these entries must be present. The limits include both ends, so 1
    // and 1000 pass while 0 and 1001 fail.
    for (const char* size : {"width", "depth", "tile_width", "tile_depth", "object_grid_division"}) {
        number(size, 1, MaxGridSize, true);
    }
    const auto layers = raw.find("layers");
    if (layers == raw.end() || !layers->is_array() || layers->empty()) {
        fail("layers", layers == raw.end() ? "is missing" : "must be a list of at least one layer");
    }
    for (std::size_t i = 0; i < layers->size(); ++i) {
        const nlohmann::json& layer = (*layers)[i];
        const auto            id = layer.is_object() ? layer.find("id") : layer.end();
        // The object test comes first so that the id iterator is used only for a real object. The
        // index in the message counts from 0, so the second layer is "layers[1]".
        if (!layer.is_object() || id == layer.end() || !id->is_string() ||
            id->get_ref<const std::string&>().empty()) {
            fail(fmt::format("layers[{}]", i), "must be an object with a non-empty \"id\"");
        }
    }
    std::string error;
    if (!LoadMapGridData(text, error)) {
        fail("", error);
    }
    // A tile or object whose asset is missing is skipped at the build, with a warning naming it.
    Data.LoadAssets();
}

// Needs Data to be loaded already. Assets may still be unresolved, since UsableAsset looks them up
// on demand. Modifier events are raised in between the placing steps, so listeners run
// synchronously and see the map as far as it has been built.
void MapGrid::Build() {
    CheckBuildable(Data);
    PreMapGenerationModifiers.Invoke(this);
    // Cleared after the pre-generation event, so its listeners can still reach the containers of
    // the previous build through LayerContainer.
    _mapGridLayerContainers.Clear();

    // Listeners may change the objects they are given, but must not add or remove layers, tiles
    // or objects of Data while it is built.
    const glm::vec3   origin = transform()->position();
    const float       tileWidth = static_cast<float>(Data.TileWidth);
    const float       tileDepth = static_cast<float>(Data.TileDepth);
    // Objects sit on a finer grid than tiles: a tile width of 10 with a division of 4 gives steps
    // of 2.5. The same step serves both axes, so it follows the width even when the tile depth
    // differs.
    const float       objectStep = tileWidth / static_cast<float>(Data.ObjectGridDivision);
    const std::string document =
        _jsonDataAssetPath.empty() ? std::string() : "resources/" + _jsonDataAssetPath + ".json";
    for (std::size_t i = 0; i < Data.Layers.size(); ++i) {
        MapGridLayer&       layer = Data.Layers[i];
        Engine::GameObject* container = Engine::GameObject::Create(layer.Id, transform());
        // The third layer, with i at 2, sits 0.004 above the map's origin, so layers follow the
        // document's order in height.
        container->transform()->set_localPosition(glm::vec3(0, static_cast<float>(i) * kLayerHeightStep, 0));
        container->transform()->set_localScale(glm::vec3(1, 1, 1));

        for (const PlacedTile& placed : TilesInBuildOrder(layer, Data.Width, Data.Depth)) {
            MapGridTile& tile = *placed.tile;
            if (UsableAsset(Data, tile.Asset, tile.Id, "Tile [" + placed.key + "]", layer.Id, document) ==
                nullptr) {
                continue;
            }
            Engine::GameObject* created = Engine::Instantiate(*tile.Asset->Template, container->transform());
            TurnAboutVertical(*created->transform(), tile.Rotation);
            created->set_name(placed.key);
            // The position is in world space, hence the added origin, and marks the middle of the
            // cell. With tiles of 10 by 10, "2,1" lands at x 20 + 5 = 25 and z -10 - 5 = -15 from
            // the origin. Its height is the origin's, without the container's layer offset.
            created->transform()->set_position(
                origin + glm::vec3(static_cast<float>(placed.x) * tileWidth + tileWidth / 2, 0,
                                   -static_cast<float>(placed.y) * tileDepth - tileDepth / 2));
            created->transform()->set_localScale(MirrorScale(tile.IsMirrored));
            // Raised last, so listeners receive a tile object that is already named, turned,
            // placed and scaled.
            MapTileModifiers.Invoke(tile, created);
        }

        for (MapGridObject& object : layer.Objects) {
            if (UsableAsset(Data, object.Asset, object.ObjectId, "Object [" + object.ObjectId + "]", layer.Id,
                            document) == nullptr) {
                continue;
            }
            // LoadAssets merges the document's defaults after resolving every asset, so a missing
            // asset left them out; merging again adds only the keys still missing.
            for (const auto& [key, value] : Data.DefaultObjectsMetadata) {
                object.Metadata.TryAdd(key, value);
            }
            const std::shared_ptr<MapGridAsset> asset = object.Asset;
            // Rotation, mirroring and position go on this wrapper and not on the template's
            // instance below it, so the transform the template brings along is not overwritten.
            Engine::GameObject* wrapper = Engine::GameObject::Create(object.ObjectId, container->transform());
            Engine::Instantiate(*asset->Template, wrapper->transform());
            TurnAboutVertical(*wrapper->transform(), object.Rotation);
            wrapper->transform()->set_localScale(MirrorScale(object.IsMirrored));
            // The wrapper stands at the centre of the asset's footprint.
            wrapper->transform()->set_position(
                origin + glm::vec3(objectStep * object.X + asset->UIScaleX * tileWidth / 2, 0,
                                   -objectStep * object.Y - asset->UIScaleY * tileDepth / 2));
            // Asset entries come last and so have the lowest priority: a value on the object wins
            // over the document's default, which wins over the asset's. If the default for a key
            // is "2" and the asset says "5", listeners see "2". The merge must stay ahead of the
            // event below, because listeners read their settings from this metadata.
            for (const MapGridAssetMetaData& entry : asset->MetaData) {
                object.Metadata.TryAdd(entry.Key, entry.Value);
            }
            MapObjectModifiers.Invoke(object, wrapper);
        }

        // Visibility is applied once the layer is full, so modifiers have also run for the
        // contents of hidden layers.
        container->SetActive(layer.IsVisible);
        _mapGridLayerContainers.Add(layer.Id, Engine::Ref<Engine::GameObject>(container));
    }
    // By now the containers are registered, so listeners can look up or switch layers by id.
    PostMapGenerationModifiers.Invoke(this);
}

// An empty list switches off each container that still exists. Entries whose object is gone are
// passed over.
void MapGrid::OnlyEnableLayers(const std::vector<std::string>& layerIds) {
    for (auto& [id, container] : _mapGridLayerContainers) {
        if (Engine::GameObject* const object = container.Get()) {
            object->SetActive(std::find(layerIds.begin(), layerIds.end(), id) != layerIds.end());
        }
    }
}

void MapGrid::EnableLayer(const std::string& id) {
    SetLayerActive(id, true, "EnableLayer");
}

void MapGrid::DisableLayer(const std::string& id) {
    SetLayerActive(id, false, "DisableLayer");
}

// Shared by EnableLayer and DisableLayer; the operation name only serves the error message. An id
// whose container no longer exists is reported as not found, just like an unknown one.
void MapGrid::SetLayerActive(const std::string& id, bool active, std::string_view operation) {
    Engine::GameObject* const container = LayerContainer(id);
    if (container == nullptr) {
        Engine::Debug::LogError(fmt::format("MapGrid: {}(): Layer with id [{}] not found", operation, id));
        return;
    }
    container->SetActive(active);
}

Engine::GameObject* MapGrid::LayerContainer(const std::string& id) const {
    const Engine::Ref<Engine::GameObject>* const container = _mapGridLayerContainers.Find(id);
    return container == nullptr ? nullptr : container->Get();
}

// Changes Data as well as returning text: the name lists are rebuilt from the loaded sets, so sets
// added or removed in memory show up in the result. A null set is written as an empty name and
// keeps its place.
std::string MapGrid::GetMapJsonData() {
    Data.Timestamp = static_cast<int32_t>(Engine::WallClock::UtcNowSeconds());
    Data.FormatVersion = 1;
    Data.TileSetNames.clear();
    for (const std::shared_ptr<MapGridObjectSet>& set : Data.TileSets) {
        Data.TileSetNames.push_back(set ? set->Name : std::string());
    }
    Data.ObjectSetNames.clear();
    for (const std::shared_ptr<MapGridObjectSet>& set : Data.ObjectSets) {
        Data.ObjectSetNames.push_back(set ? set->Name : std::string());
    }
    return MetaKit::Json::Write(Data);
}

// The enabled and disabled lists come from the built containers, while the layer count comes from
// Data. Before the first build both lists are empty however many layers the document has, and a
// container whose object is gone appears in neither.
void MapGrid::DumpCurrentSateInfo() const {
    std::vector<std::string> enabled;
    std::vector<std::string> disabled;
    for (const auto& [id, container] : _mapGridLayerContainers) {
        if (const Engine::GameObject* const object = container.Get()) {
            (object->activeSelf() ? enabled : disabled).push_back(id);
        }
    }
    Engine::Debug::Log("[MapGrid " + gameObject()->name() + "] ----------");
    Engine::Debug::LogFormat("Width: {0}", Data.Width);
    Engine::Debug::LogFormat("Depth: {0}", Data.Depth);
    Engine::Debug::LogFormat("TileWidth: {0}", Data.TileWidth);
    Engine::Debug::LogFormat("TileDepth: {0}", Data.TileDepth);
    Engine::Debug::Log("TileSets: " + JoinSetNames(Data.TileSets));
    Engine::Debug::Log("ObjectSets: " + JoinSetNames(Data.ObjectSets));
    Engine::Debug::LogFormat("MapGridLayers Count: {0}", Data.Layers.size());
    Engine::Debug::LogFormat("Enabled Layers Count: {0}", enabled.size());
    Engine::Debug::LogFormat("Disabled Layers Count: {0}", disabled.size());
    Engine::Debug::Log("Enabled Layers: " + Join(enabled));
    Engine::Debug::Log("Disabled Layers: " + Join(disabled));
}

MapGridGizmos MapGrid::GizmoShapes() const {
    MapGridGizmos gizmos;
    const float   tileWidth = static_cast<float>(Data.TileWidth);
    const float   tileDepth = static_cast<float>(Data.TileDepth);
    const float   right = static_cast<float>(Data.Width) * tileWidth;
    const float   back = -static_cast<float>(Data.Depth) * tileDepth;
    // The end is included because a row of cells has one more border than it has cells: a width of
    // 3 draws four lines, at 0, 1, 2 and 3 tile widths.
    for (int32_t x = 0; x <= Data.Width; ++x) {
        const float at = static_cast<float>(x) * tileWidth;
        gizmos.lines.push_back({glm::vec3(at, 0, 0), glm::vec3(at, 0, back)});
    }
    for (int32_t y = 0; y <= Data.Depth; ++y) {
        const float at = -static_cast<float>(y) * tileDepth;
        gizmos.lines.push_back({glm::vec3(0, 0, at), glm::vec3(right, 0, at)});
    }
    gizmos.markers.push_back({glm::vec3(0, 0, 0), 1.0f, Engine::Color::white});
    gizmos.markers.push_back({glm::vec3(0, 0, back), 1.0f, Engine::Color::red});
    gizmos.markers.push_back({glm::vec3(right, 0, 0), 1.0f, Engine::Color::green});
    gizmos.markers.push_back({glm::vec3(right, 0, back), 1.0f, Engine::Color::blue});
    // The editor's object markers use the step in whole numbers.
    const int32_t step = Data.ObjectGridDivision == 0 ? 0 : Data.TileWidth / Data.ObjectGridDivision;
    // With a tile width of 10 and a division of 4 the step here is 2, where Build uses 2.5. A
    // division of 0 gives a step of 0, because this method can run on a document that Build has
    // not checked.
    for (const MapGridLayer& layer : Data.Layers) {
        for (const MapGridObject& object : layer.Objects) {
            // The marker shows the object's grid point, without the half footprint that Build adds
            // to reach the centre. At a step of 5, X 3 and Y 1 give x 15 and z -5.
            gizmos.markers.push_back(
                {glm::vec3(object.X * static_cast<float>(step), 0, -object.Y * static_cast<float>(step)),
                 0.5f, Engine::Color::blue});
        }
    }
    return gizmos;
}

}  // namespace TembuPavro::MapTool

/*
 * Turns a parsed grid map document into one whose tiles and objects point at their assets, and
 * checks or measures those assets for the editing tool. LoadAssets works from the name lists and
 * layers already in the document: it loads the sets, then looks each id up through
 * GetMapGridAsset, which searches the loaded sets. Validate and the two AutoSet methods also look
 * at the loaded sets, so they come after it. AutoSetTileSize writes the tile size that
 * AutoSetObjectsUIScale divides by, which fixes their order when both are wanted.
 */
#include "ledger/maps/mapgrid/MapGridData.h"

#include "ledger/maps/mapgrid/MapGridObjectSet.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/media/rendering/MeshRenderer.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>

namespace TembuPavro::MapTool {
namespace {

// Instantiates a template below an inactive holder, so none of its components wakes, hands the
// copy to `inspect` and destroys it again.
void InspectTemplate(const Engine::Prefab& prefab, const std::function<void(Engine::GameObject&)>& inspect) {
    Engine::GameObject* const holder = Engine::GameObject::Create("MapGridTemplateInspection");
    holder->SetActive(false);
    try {
        Engine::GameObject* const copy = Engine::Instantiate(prefab, holder->transform());
        inspect(*copy);
    } catch (...) {
        // The copy hangs below the holder, so destroying the holder removes both, whether
        // Instantiate or `inspect` threw.
        Engine::DestroyImmediate(holder);
        throw;
    }
    Engine::DestroyImmediate(holder);
}

// Logs the error of a missing asset and returns false, for the resolving steps of LoadAssets.
bool MissingAsset(std::string_view kind, const std::string& id, const std::string& layerId) {
    Engine::Debug::LogError(
        fmt::format("MapGridData: Non existing {} asset [{}] referenced in layer [{}]", kind, id, layerId));
    return false;
}

// The checks of one kind of set; `kind` is "tile" or "object". `names` are the sets' resource
// names, in the order of `sets`, so a message names the file to mend.
bool ValidateSets(const std::vector<std::shared_ptr<MapGridObjectSet>>& sets,
                  const std::vector<std::string>& names, std::string_view kind, std::string_view listName) {
    // An empty list passes. The loop looks at loaded sets and not at names, so a document that was
    // read but not yet resolved has nothing here to fail on.
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::shared_ptr<MapGridObjectSet>& set = sets[i];
        if (!set) {
            Engine::Debug::LogError(fmt::format("MapGridData: One of the {} is null", listName));
            return false;
        }
        // A set beyond the end of `names` has no known resource name; its message then leaves the
        // file out instead of reading past the list.
        const std::string file =
            i < names.size() ? fmt::format(" (resources/{}.json)", CutShort(names[i])) : "";
        // Made once per set and completed by whichever check fails. For a tile set named "Base"
        // loaded from "maps/a" a message reads: One of the tiles in [Base] tile set
        // (resources/maps/a.json) has a null prefab.
        const std::string prefix = fmt::format("MapGridData: One of the {}s in [{}] {} set{} has ", kind,
                                               CutShort(set->Name), kind, file);
        for (const MapGridAsset& asset : set->Objects) {
            if (asset.Id.empty()) {
                Engine::Debug::LogError(prefix + "an empty Id");
                return false;
            }
            if (!asset.Template) {
                Engine::Debug::LogError(prefix + "a null prefab");
                return false;
            }
            if (!asset.Image) {
                Engine::Debug::LogError(prefix + "a null image");
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string CutShort(std::string_view value) {
    // The limit counts bytes of the value without the dots: 64 bytes come back unchanged, 65 bytes
    // come back as 67.
    constexpr std::size_t Longest = 64;
    return value.size() <= Longest ? std::string(value) : std::string(value.substr(0, Longest)) + "...";
}

// Code that fills a new document has to replace Layers, as Clone does; appending would leave layer
// "1" in front of its own layers.
MapGridData::MapGridData() {
    CreateDefaultLayer();
}

void MapGridData::Reflect(MetaKit::JsonFields& json) {
    json("format_version", FormatVersion);
    json("timestamp", Timestamp);
    json("width", Width);
    json("depth", Depth);
    json("tile_width", TileWidth);
    json("tile_depth", TileDepth);
    json("default_objects_metadata", DefaultObjectsMetadata);
    json("tile_set_names", TileSetNames);
    json("object_set_names", ObjectSetNames);
    json("layers", Layers);
    json("object_grid_division", ObjectGridDivision);
}

bool MapGridData::LoadSets(const std::vector<std::string>&                 names,
                           std::vector<std::shared_ptr<MapGridObjectSet>>& sets, SetKind kind,
                           std::string* error) {
    const char* const label = kind == SetKind::Tile ? "Tile Set" : "Object Set";
    // The message is logged before it is moved into `error`, since its text can't be relied on
    // after the move. The false result lets each failing branch leave with a single return.
    const auto        fail = [error](std::string message) {
        Engine::Debug::LogError(message);
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    // Emptied before the first load, so sets of an earlier call don't mix with the new ones. When
    // b is missing among the names a, b, c, `sets` ends up holding a alone.
    sets.clear();
    for (const std::string& name : names) {
        std::shared_ptr<MapGridObjectSet> set;
        try {
            set = Engine::Resources::Load<MapGridObjectSet>(name);
        } catch (const std::exception& failure) {
            // A malformed set, or a name no file can have, is as unusable as a missing one; the
            // load fails the same way.
            // The reason may quote the whole name (a file-system error does): it is cut there too.
            std::string reason = failure.what();
            // The search restarts one byte after each hit: a short name is replaced by itself, and
            // looking again from the same place would find it forever. An empty name is left out
            // because it matches at every position.
            for (std::size_t at = reason.find(name); !name.empty() && at != std::string::npos;
                 at = reason.find(name, at + 1)) {
                reason.replace(at, name.size(), CutShort(name));
            }
            return fail(fmt::format("{} [{}] could not be read: {}", label, CutShort(name), reason));
        }
        if (!set) {
            return fail(fmt::format("{} [{}] not found in the Resources folder", label, CutShort(name)));
        }
        sets.push_back(std::move(set));
    }
    return true;
}

bool MapGridData::LoadAssets() {
    // An absent "default_objects_metadata" already reads as an empty table.
    if (!LoadSets(TileSetNames, TileSets, SetKind::Tile) ||
        !LoadSets(ObjectSetNames, ObjectSets, SetKind::Object)) {
        // A failing tile set stops the condition before the object sets are tried, so ObjectSets
        // then still holds what it had before the call, and no asset pointer in the layers has
        // been touched.
        return false;
    }
    // Every id is resolved before any default is merged, so a missing asset leaves the metadata of
    // all objects as it was.
    for (MapGridLayer& layer : Layers) {
        for (auto& [key, tile] : layer.Tiles) {
            tile.Asset = GetMapGridAsset(tile.Id);
            if (!tile.Asset) {
                return MissingAsset("tile", tile.Id, layer.Id);
            }
        }
        for (MapGridObject& object : layer.Objects) {
            object.Asset = GetMapGridAsset(object.ObjectId);
            if (!object.Asset) {
                return MissingAsset("object", object.ObjectId, layer.Id);
            }
        }
    }
    for (MapGridLayer& layer : Layers) {
        for (MapGridObject& object : layer.Objects) {
            // A key the object already has is left alone: with the default color=red, an object
            // carrying color=blue stays blue. Added entries become part of the object's own
            // Metadata and are written with it when the document is saved.
            for (const auto& [key, value] : DefaultObjectsMetadata) {
                object.Metadata.TryAdd(key, value);
            }
            object.Asset = GetMapGridAsset(object.ObjectId);
            if (!object.Asset) {
                return MissingAsset("object", object.ObjectId, layer.Id);
            }
        }
    }
    return true;
}

std::shared_ptr<MapGridAsset> MapGridData::GetMapGridAsset(std::string_view id) const {
    // The lookup isn't told whether a tile or an object is asking. An object whose id also occurs
    // in a tile set therefore gets the tile set's asset.
    for (const auto* sets : {&TileSets, &ObjectSets}) {
        for (const std::shared_ptr<MapGridObjectSet>& set : *sets) {
            if (!set) {
                continue;
            }
            if (MapGridAsset* asset = set->GetById(id)) {
                // Points at the asset but counts as an owner of the set, which keeps the asset's
                // storage alive. The asset sits inside the set's Objects vector, so adding or
                // erasing entries there can invalidate pointers handed out earlier.
                return std::shared_ptr<MapGridAsset>(set, asset);
            }
        }
    }
    return nullptr;
}

bool MapGridData::Validate() const {
    if (Width <= 0 || Depth <= 0) {
        Engine::Debug::LogError("MapGridData: Width and Depth must be greater than 0");
        return false;
    }
    if (TileWidth <= 0 || TileDepth <= 0) {
        Engine::Debug::LogError("MapGridData: TileWidth and TileDepth must be greater than 0");
        return false;
    }
    if (ObjectGridDivision <= 0) {
        Engine::Debug::LogError("MapGridData: ObjectGridDivision must be greater than 0");
        return false;
    }
    if (Layers.empty()) {
        Engine::Debug::LogError("MapGridData: MapGridLayers must have at least 1 layer");
        return false;
    }
    if (!ValidateSets(TileSets, TileSetNames, "tile", "TileSets") ||
        !ValidateSets(ObjectSets, ObjectSetNames, "object", "ObjectSets")) {
        return false;
    }
    for (const MapGridLayer& layer : Layers) {
        if (layer.Id.empty()) {
            Engine::Debug::LogError("MapGridData: One of the layers has an empty Id");
            return false;
        }
    }
    return true;
}

MapGridData MapGridData::Clone() const {
    MapGridData copy;
    copy.FormatVersion = FormatVersion;
    copy.Timestamp = Timestamp;
    copy.Width = Width;
    copy.Depth = Depth;
    copy.TileWidth = TileWidth;
    copy.TileDepth = TileDepth;
    copy.ObjectGridDivision = ObjectGridDivision;
    copy.TileSetNames = TileSetNames;
    copy.ObjectSetNames = ObjectSetNames;
    // Both documents hold the same set objects. A footprint that AutoSetObjectsUIScale writes
    // through one of them shows in the other.
    copy.TileSets = TileSets;
    copy.ObjectSets = ObjectSets;
    // Replaces the default layer made by the constructor. The copied tiles and objects keep their
    // asset pointers, so the copy needs no LoadAssets of its own.
    copy.Layers = Layers;
    return copy;
}

void MapGridData::CreateDefaultLayer() {
    MapGridLayer layer;
    layer.Id = "1";
    Layers.push_back(std::move(layer));
}

void MapGridData::AutoSetTileSize() {
    if (TileSets.empty()) {
        Engine::Debug::LogError("No tile sets found!");
        return;
    }
    // Null sets and assets without a template are passed over. If no template yields a renderer,
    // TileWidth and TileDepth keep their values.
    for (const std::shared_ptr<MapGridObjectSet>& set : TileSets) {
        if (!set) {
            continue;
        }
        for (const MapGridAsset& asset : set->Objects) {
            if (!asset.Template) {
                continue;
            }
            bool found = false;
            InspectTemplate(*asset.Template, [&](Engine::GameObject& copy) {
                // Asks the template's top object alone, whereas AutoSetObjectsUIScale also looks
                // through the children.
                const auto* renderer = copy.GetComponent<Engine::MeshRenderer>();
                if (renderer == nullptr) {
                    return;
                }
                const glm::vec3 size = renderer->bounds().size();
                // The tile size is kept in whole units, so fractions are dropped: a mesh of 2.9 by
                // 3.0 gives 2 x 3, and one under 1 unit gives 0, which Validate rejects. The log
                // line shows the measured size before this step.
                TileWidth = static_cast<int32_t>(std::trunc(size.x));
                TileDepth = static_cast<int32_t>(std::trunc(size.z));
                Engine::Debug::Log(fmt::format("Tile size detected: [{0} x {1}] From tile set: {2} - {3}",
                                               size.x, size.z, set->Name, asset.Template->name()));
                // A return inside the callback leaves just the callback, so this flag is what ends
                // the search in the loops outside.
                found = true;
            });
            if (found) {
                return;
            }
        }
    }
}

void MapGridData::AutoSetObjectsUIScale() {
    // A size of zero (or below) would make every footprint meaningless.
    if (TileWidth <= 0 || TileDepth <= 0) {
        Engine::Debug::LogError("Cell ( Tile ) size not set!");
        return;
    }
    for (const std::shared_ptr<MapGridObjectSet>& set : ObjectSets) {
        if (!set) {
            continue;
        }
        for (MapGridAsset& asset : set->Objects) {
            if (!asset.Template) {
                continue;
            }
            InspectTemplate(*asset.Template, [&](Engine::GameObject& copy) {
                const auto* renderer = copy.GetComponentInChildren<Engine::MeshRenderer>(true);
                if (renderer == nullptr) {
                    return;
                }
                const glm::vec3 size = renderer->bounds().size();
                // A mesh 3 units wide and 4 deep on tiles of 2 x 2 gets a footprint of 1.5 by 2.
                // Assets without a renderer keep the scale they had. The values go into the shared
                // set, not into this document.
                asset.UIScaleX = size.x / static_cast<float>(TileWidth);
                asset.UIScaleY = size.z / static_cast<float>(TileDepth);
            });
        }
    }
}

}  // namespace TembuPavro::MapTool

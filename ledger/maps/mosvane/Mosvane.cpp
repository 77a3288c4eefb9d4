/*
 * Builds a layered map as scene objects from its JSON document, then switches the built layers on
 * and off by easy id. Build parses the text, links the records to their assets, clears the tables
 * in MosvaneBuildData and calls BuildLayer for each root layer; BuildLayer creates tiles and
 * objects, fills the tables and calls itself for nested layers. The enabling methods work from
 * those tables, so they need a finished build or tables read back through Reflect. Export and
 * gizmos work from Data instead, which Build sets and Reflect leaves out.
 */
#include "ledger/maps/mosvane/Mosvane.h"

#include "ledger/maps/mosvane/MosvaneAsset.h"
#include "ledger/maps/mosvane/MosvaneAssetSet.h"
#include "ledger/maps/mosvane/MosvaneData.h"
#include "ledger/maps/mosvane/MosvaneEditMode.h"
#include "ledger/maps/mosvane/MosvaneLayer.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "ledger/maps/mosvane/MosvaneTile.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace TembuPavro::Mosvane {

ENGINE_REGISTER_COMPONENT(Mosvane);

namespace {

// Measures the phases of a build for its log lines, on the engine's real-time clock (a build in
// one frame reads 0:00.000 on the simulated clock of a headless run).
class BuildStopwatch {
public:
    BuildStopwatch() : _start(Engine::Time::unscaledTimeAsDouble()) {}

    // "m:ss.fff": whole minutes, two-digit seconds, three-digit milliseconds.
    std::string Elapsed() const {
        // For 83.4567 seconds the cast leaves 83456 ms, shown as 1:23.456 (83456 / 60000 = 1, 83 %
        // 60 = 23, 83456 % 1000 = 456). Minutes don't roll over into hours, so two hours read
        // 120:00.000.
        const auto ms = static_cast<int64_t>((Engine::Time::unscaledTimeAsDouble() - _start) * 1000.0);
        return fmt::format("{}:{:02}.{:03}", ms / 60000, ms / 1000 % 60, ms % 1000);
    }

private:
    double _start;
};

// The column and row a tile key names, when it is written exactly "x,y" (plain decimal, no signs,
// blanks or leading zeros) and lies inside the width x depth rectangle.
std::optional<std::pair<int32_t, int32_t>> ParseTileKey(const std::string& key, int32_t width,
                                                        int32_t depth) {
    const size_t comma = key.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    int32_t     x = 0;
    int32_t     y = 0;
    const char* begin = key.data();
    const char* end = key.data() + key.size();
    const auto  xRead = std::from_chars(begin, begin + comma, x);
    const auto  yRead = std::from_chars(begin + comma + 1, end, y);
    // from_chars stops quietly at the first character it can't use, so the end pointers are
    // compared too: "3x,4" reads a 3 but stops short of the comma and is refused. Empty parts and
    // numbers too large for int32_t come back as an error code.
    if (xRead.ec != std::errc() || xRead.ptr != begin + comma || yRead.ec != std::errc() ||
        yRead.ptr != end) {
        return std::nullopt;
    }
    // Writing the numbers back catches spellings that from_chars accepts: "03,4" reads as 3 and 4,
    // but its key would be "3,4". On a 10 x 10 map "9,9" passes and "10,0" does not.
    if (MosvaneData::TileKey(x, y) != key || x < 0 || y < 0 || x >= width || y >= depth) {
        return std::nullopt;
    }
    return std::make_pair(x, y);
}

glm::quat TurnAboutVertical(int32_t degrees) {
    return Engine::Quaternion::Euler(0.0f, static_cast<float>(degrees), 0.0f);
}

glm::vec3 FlipScale(bool flipped) {
    return flipped ? glm::vec3(-1, 1, 1) : glm::vec3(1, 1, 1);
}

std::string JoinIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += id;
    }
    return joined;
}

std::vector<std::string> SetNames(const std::vector<std::shared_ptr<MosvaneAssetSet>>& sets) {
    std::vector<std::string> names;
    for (const std::shared_ptr<MosvaneAssetSet>& set : sets) {
        // A null set still takes a place in the list, so name i keeps belonging to set i.
        names.push_back(set ? set->Name : std::string());
    }
    return names;
}

}  // namespace

void Mosvane::Reflect(Engine::Fields& fields) {
    std::string documentName = JsonDataAsset.name;
    fields.Field("JsonDataAsset", documentName);
    // An unchanged name keeps the asset together with any text it already holds. A different name
    // starts with empty text, which makes Build look the document up by that name.
    if (fields.IsLoading() && documentName != JsonDataAsset.name) {
        // The text is read when a build needs it; the run time never does.
        JsonDataAsset = Engine::TextAsset{documentName, {}};
    }
    fields.Field("AutoEnableParentLayers", AutoEnableParentLayers);
    fields.Field("PostMapGenerationModifiers", PostMapGenerationModifiers);
    fields.Field("PreMapGenerationModifiers", PreMapGenerationModifiers);
    fields.Field("MapObjectModifiers", MapObjectModifiers);
    fields.Field("MapTileModifiers", MapTileModifiers);
    fields.Field("MosvaneBuildData", MosvaneBuildData);
}

void Mosvane::Build() {
    std::string text = JsonDataAsset.text;
    // Text already held by the asset takes precedence over the text resource of the same name.
    if (text.empty()) {
        const std::optional<Engine::TextAsset> loaded =
            JsonDataAsset.name.empty() ? std::nullopt : Engine::TextResources::Load(JsonDataAsset.name);
        // Checked before anything is destroyed, so a missing document leaves the present map
        // standing.
        if (!loaded) {
            throw Engine::InvalidOperationException("Mosvane: JsonDataAsset [" + JsonDataAsset.name +
                                                    "] names no text resource; set the map document first");
        }
        text = loaded->text;
    }

    // Editor destruction: the old map is gone before the new one is made.
    const std::vector<Engine::Transform*> children = transform()->children();
    // Walks a copy of the child list, because destroying a child changes the transform's own list.
    // Every child goes, whether a build made it or not, so nothing that should outlast a rebuild
    // belongs directly below this object.
    for (Engine::Transform* child : children) {
        Engine::DestroyImmediate(child->gameObject());
    }

    const BuildStopwatch loading;
    Data = std::make_shared<MosvaneData>(MosvaneData::Parse(text));
    Engine::Debug::Log("[Mosvane] Json Loading Time: " + loading.Elapsed());

    const BuildStopwatch resolving;
    if (!Data->LoadAssets()) {
        // The build goes on; the records are still linked, so whatever the sets that loaded provide
        // is built and the rest is reported as it is passed over.
        for (const std::shared_ptr<MosvaneLayer>& layer : Data->Layers) {
            Data->SetLayerInstanceProperties(layer);
        }
    }
    Engine::Debug::Log("[Mosvane] Map LoadAssets() Time: " + resolving.Elapsed());

    const BuildStopwatch building;
    // Hold the document: a modifier may start another build, which replaces Data.
    const std::shared_ptr<MosvaneData> data = Data;
    // Runs when the records are linked and the old children are gone but no container exists yet,
    // so changes a modifier makes to the layers of this document affect what is built. Entries it
    // adds to the build tables don't last, as they are cleared next.
    PreMapGenerationModifiers.Invoke(this);
    // A rebuild starts from an empty index, so no destroyed container or stale path survives it.
    MosvaneBuildData.ClearTables();
    for (const std::shared_ptr<MosvaneLayer>& layer : data->Layers) {
        if (!layer) {
            continue;
        }
        Engine::GameObject* container = BuildLayer(layer, transform());
        // Of two root layers with the same id both are built, and both can still be switched by
        // easy id; this table knows the first one.
        if (!MosvaneBuildData.RootLayersContainers.TryAdd(layer->Id, container)) {
            Engine::Debug::LogWarning("[Mosvane] Root layer id [" + layer->Id +
                                      "] is repeated; the index keeps the first layer with it");
        }
    }
    // Comes after the last layer, when the tables are complete, so a modifier can already use
    // EnableLayer and the other switches.
    PostMapGenerationModifiers.Invoke(this);
    Engine::Debug::Log("[Mosvane] Map Modifiers & Building Time: " + building.Elapsed());
}

// Returns the layer's container, or null when a modifier destroyed it on the way. The grid sizes
// come from Data, which therefore has to be the document the layer belongs to. Without Data the
// rectangle is 0 x 0: no tile key lies inside it, while objects are still built.
Engine::GameObject* Mosvane::BuildLayer(const std::shared_ptr<MosvaneLayer>& layer,
                                        Engine::Transform*                   parent) {
    if (!layer) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'layer')");
    }
    const std::shared_ptr<MosvaneData> data = Data;
    const int32_t                      width = data ? data->Width : 0;
    const int32_t                      depth = data ? data->Depth : 0;
    const float                        tileWidth = data ? static_cast<float>(data->TileWidth) : 0.0f;
    const float                        tileDepth = data ? static_cast<float>(data->TileDepth) : 0.0f;
    const glm::vec3                    origin = transform()->position();

    // Created below the map and not below `parent`, so ContainerHeight is measured from the map
    // for a nested layer as well. The container moves to `parent` once its content is in place.
    Engine::GameObject* container = Engine::GameObject::Create(layer->Id, transform());
    container->transform()->set_localPosition(glm::vec3(0, ContainerHeight, 0));
    container->transform()->set_localScale(glm::vec3(1, 1, 1));
    // Held as a handle: a modifier may destroy the container, and the layer's build then stops.
    const Engine::Ref<Engine::GameObject> containerRef(container);

    // Tiles, column by column. Only keys written exactly "x,y" inside the rectangle are built; the
    // table is walked rather than the rectangle, so a huge width costs nothing.
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::shared_ptr<MosvaneTile>>> placed;
    for (const auto& [key, tile] : layer->Tiles) {
        if (tile) {
            if (const auto cell = ParseTileKey(key, width, depth)) {
                placed.emplace_back(*cell, tile);
            }
        }
    }
    // Pairs compare by column, then by row, as numbers: 2,0 comes before 10,0, which a comparison
    // of the key texts would turn round. A cell has one accepted spelling and so occurs once,
    // which leaves no ties.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Engine::Ref<Engine::Transform>> builtTiles;
    for (const auto& [cell, tile] : placed) {
        const auto [x, y] = cell;
        const std::string key = MosvaneData::TileKey(x, y);
        if (!containerRef) {
            break;
        }
        if (!tile->Asset || !tile->Asset->Template) {
            Engine::Debug::LogWarning("[Mosvane] Tile [" + key + "] of layer [" + layer->Id + "]: asset [" +
                                      tile->AssetId + "] has no template; the tile is not built");
            continue;
        }
        Engine::GameObject* built = Engine::Instantiate(*tile->Asset->Template, containerRef->transform());
        built->transform()->set_rotation(TurnAboutVertical(tile->Rotation));
        built->set_name(key);
        // The middle of the cell, with rows running along -Z. For tiles of 2 x 2, key "3,1" lands
        // at the origin plus (3 * 2 + 1, 0, -1 * 2 - 1) = (7, 0, -3).
        built->transform()->set_position(origin +
                                         glm::vec3(static_cast<float>(x) * tileWidth + tileWidth / 2, 0,
                                                   -static_cast<float>(y) * tileDepth - tileDepth / 2));
        // Replaces the scale of the template's top object, so a tile template that needs a scale
        // of its own has to carry it on a child.
        built->transform()->set_localScale(FlipScale(tile->IsFlipped));
        // Recorded before the modifiers run and held as a handle, so a tile that a modifier
        // destroys can be recognized later as gone.
        builtTiles.emplace_back(built->transform());
        MapTileModifiers.Invoke(*tile, built);
    }

    // Objects, in the order of the document.
    std::vector<Engine::Ref<Engine::Transform>> builtObjects;
    for (const auto& [id, object] : layer->Objects) {
        if (!containerRef) {
            break;
        }
        if (!object) {
            continue;
        }
        if (!object->Asset || !object->Asset->Template) {
            Engine::Debug::LogWarning("[Mosvane] Object [" + id + "] of layer [" + layer->Id + "]: asset [" +
                                      object->AssetId + "] has no template; the object is not built");
            continue;
        }
        Engine::GameObject* wrapper = Engine::GameObject::Create(id, containerRef->transform());
        // The template keeps its own placement below the wrapper.
        Engine::Instantiate(*object->Asset->Template, wrapper->transform());
        // Turn and mirroring go on the wrapper, so they combine with the template's own rotation
        // and scale instead of overwriting them as happens for a tile.
        wrapper->transform()->set_rotation(TurnAboutVertical(object->Rotation));
        wrapper->transform()->set_localScale(FlipScale(object->IsFlipped));
        // X and Y are used as world units with no tile size involved: an object at 7.5, 3 stands
        // at the origin plus (7.5, 0, -3).
        wrapper->transform()->set_position(origin + glm::vec3(object->X, 0, -object->Y));
        // Merged before MapObjectModifiers runs, so the modifiers find the defaults too. The
        // entries go into the document's own record, not into a copy.
        for (const MosvaneAssetMetaDataEntry& entry : object->Asset->DefaultMetaData) {
            object->Metadata.TryAdd(entry.Key, entry.Value);  // the object's own value wins
        }
        builtObjects.emplace_back(wrapper->transform());
        MapObjectModifiers.Invoke(id, *object, wrapper);
    }

    // A modifier may have destroyed the container: the layer is then described without it, and
    // neither it nor its nested layers go into the index.
    container = containerRef.Get();
    // The first layer with an easy id keeps the entry. When two layers share one, this table
    // describes the one recorded first, while EasyIdLayersIndex collects the containers of both.
    MosvaneBuildData.ConstructedLayersInfo.TryAdd(
        layer->EasyId, ConstructedMosvaneMapLayerInfo{layer, container ? container->transform() : nullptr,
                                                      std::move(builtTiles), std::move(builtObjects)});
    if (container == nullptr) {
        return nullptr;
    }

    // In play mode each container starts switched off whatever the document says, and stays so
    // until it is enabled; otherwise the layer's own flag decides. This comes after the tiles and
    // objects went through their modifiers, which thus ran before the layer was hidden.
    container->SetActive(!MosvaneEditMode::IsPlaying() && layer->IsEnabled);
    container->transform()->SetParent(parent, true);

    // Nested layers follow once this container has reached its final parent, so each is attached
    // below a container already in place. They enter themselves into the tables, which is why the
    // result isn't used.
    for (const std::shared_ptr<MosvaneLayer>& nested : layer->Layers) {
        if (nested) {
            BuildLayer(nested, container->transform());
        }
    }

    std::vector<std::string> path;
    // The path runs from the layer itself up to its root: c inside b inside a gives c, b, a. It
    // relies on the parent links set when the records were linked; lock() yields null at a layer
    // without a parent, and the walk ends there.
    for (std::shared_ptr<MosvaneLayer> at = layer; at; at = at->ParentLayer.lock()) {
        path.push_back(at->EasyId);
    }
    MosvaneBuildData.LayersEasyIdPath.TryAdd(layer->EasyId, std::move(path));

    // An easy id may stand for several layers, so their containers are gathered in a list and
    // switched together. The first use of an id creates its list.
    MosvaneBuildData.EasyIdLayersIndex[layer->EasyId].emplace_back(container);
    return container;
}

void Mosvane::SetContainersActive(const std::vector<Engine::Ref<Engine::GameObject>>& containers,
                                  bool                                                active) const {
    for (const Engine::Ref<Engine::GameObject>& container : containers) {
        // A container destroyed since the build gives null here and is passed over, so the tables
        // need no cleaning when one disappears.
        if (Engine::GameObject* object = container.Get()) {
            object->SetActive(active);
        }
    }
}

// Decides for every indexed container, so an empty list switches all of them off and an id without
// a layer has no effect. AutoEnableParentLayers plays no part: for b nested in a, listing b alone
// leaves its parent a inactive, so both have to be listed.
void Mosvane::OnlyEnableLayers(const std::vector<std::string>& easyIds) {
    for (const auto& [easyId, containers] : MosvaneBuildData.EasyIdLayersIndex) {
        const bool listed = std::find(easyIds.begin(), easyIds.end(), easyId) != easyIds.end();
        SetContainersActive(containers, listed);
    }
}

void Mosvane::EnableLayer(const std::string& easyId) {
    const auto* containers = MosvaneBuildData.EasyIdLayersIndex.Find(easyId);
    if (containers == nullptr) {
        Engine::Debug::Log("MapGrid: EnableLayer(): Layer with easy id [" + easyId + "] not found");
        return;
    }
    SetContainersActive(*containers, true);
    if (!AutoEnableParentLayers) {
        return;
    }
    // The path starts with the layer itself, so its own containers are simply set active once
    // more. Parents are looked up by easy id, which switches on every container sharing a parent's
    // id and not just the direct ancestor.
    if (const auto* path = MosvaneBuildData.LayersEasyIdPath.Find(easyId)) {
        for (const std::string& onPath : *path) {
            if (const auto* parents = MosvaneBuildData.EasyIdLayersIndex.Find(onPath)) {
                SetContainersActive(*parents, true);
            }
        }
    }
}

void Mosvane::DisableLayer(const std::string& easyId) {
    const auto* containers = MosvaneBuildData.EasyIdLayersIndex.Find(easyId);
    if (containers == nullptr) {
        Engine::Debug::Log("MapGrid: DisableLayer(): Layer with easy id [" + easyId + "] not found");
        return;
    }
    // Parents and nested layers keep their own active flags, so a nested layer that was on is
    // still marked on when this one is enabled again.
    SetContainersActive(*containers, false);
}

std::string Mosvane::GetMapJsonData() {
    if (!Data) {
        throw Engine::InvalidOperationException("Mosvane: there is no map document to export; Build first");
    }
    // The time, the version and the names below are written into the held document itself, so an
    // export changes Data as well as returning its text.
    Data->Timestamp = static_cast<int32_t>(Engine::WallClock::UtcNowSeconds());
    Data->FormatVersion = 1;
    // The names come from the resolved sets. A list whose sets did not all resolve keeps the names
    // it has, so an export after a missing set does not drop that set from the document.
    const auto exportNames = [](const std::vector<std::shared_ptr<MosvaneAssetSet>>& sets,
                                std::vector<std::string>& names, std::string_view list) {
        // Equal lengths count as a full match. Two names with one resolved set differ, so both
        // names stay; two names with two sets are replaced by the Name of each set.
        if (sets.size() == names.size()) {
            names = SetNames(sets);
        } else {
            Engine::Debug::LogWarning("[Mosvane] Not every set of \"" + std::string(list) +
                                      "\" was found; the export keeps the document's names");
        }
    };
    exportNames(Data->Assets.TileSets, Data->TileSetNames, "tile_set_names");
    exportNames(Data->Assets.ObjectSets, Data->ObjectSetNames, "object_set_names");
    return Data->ToJson();
}

void Mosvane::DumpCurrentSateInfo() const {
    std::vector<std::string> enabled;
    std::vector<std::string> disabled;
    // Covers root layers alone and goes by each container's own flag. Containers that are gone
    // fall in neither list, so the two counts can add up to less than the layer count.
    for (const auto& [id, container] : MosvaneBuildData.RootLayersContainers) {
        if (const Engine::GameObject* object = container.Get()) {
            (object->activeSelf() ? enabled : disabled).push_back(id);
        }
    }
    // Without a document the sizes and the layer count are logged as 0 and the set lists as empty,
    // so this can be called before a build.
    const MosvaneData* data = Data.get();
    Engine::Debug::Log("[Mosvane " + gameObject()->name() + "] ----------");
    Engine::Debug::Log(fmt::format("Width: {}", data ? data->Width : 0));
    Engine::Debug::Log(fmt::format("Depth: {}", data ? data->Depth : 0));
    Engine::Debug::Log(fmt::format("TileWidth: {}", data ? data->TileWidth : 0));
    Engine::Debug::Log(fmt::format("TileDepth: {}", data ? data->TileDepth : 0));
    Engine::Debug::Log("TileSets: " + (data ? JoinIds(SetNames(data->Assets.TileSets)) : std::string()));
    Engine::Debug::Log("ObjectSets: " + (data ? JoinIds(SetNames(data->Assets.ObjectSets)) : std::string()));
    Engine::Debug::Log(fmt::format("MapGridLayers Count: {}", data ? data->Layers.size() : 0));
    Engine::Debug::Log(fmt::format("Enabled Layers Count: {}", enabled.size()));
    Engine::Debug::Log(fmt::format("Disabled Layers Count: {}", disabled.size()));
    Engine::Debug::Log("Enabled Layers: " + JoinIds(enabled));
    Engine::Debug::Log("Disabled Layers: " + JoinIds(disabled));
}

MosvaneGizmos Mosvane::GizmoShapes() const {
    MosvaneGizmos shapes;
    if (!Data) {
        return shapes;
    }
    // Each factor is converted before multiplying, so a large map can't overflow an int32_t
    // product.
    const float width = static_cast<float>(Data->Width) * static_cast<float>(Data->TileWidth);
    const float depth = static_cast<float>(Data->Depth) * static_cast<float>(Data->TileDepth);
    // The end is included to draw the closing edge: 10 columns need 11 lines. The coordinates
    // start at zero, with the map's position not added.
    for (int32_t x = 0; x <= Data->Width; ++x) {
        const float at = static_cast<float>(x) * static_cast<float>(Data->TileWidth);
        shapes.lines.push_back({glm::vec3(at, 0, 0), glm::vec3(at, 0, -depth)});
    }
    for (int32_t y = 0; y <= Data->Depth; ++y) {
        const float at = -static_cast<float>(y) * static_cast<float>(Data->TileDepth);
        shapes.lines.push_back({glm::vec3(0, 0, at), glm::vec3(width, 0, at)});
    }
    shapes.markers.push_back({glm::vec3(0, 0, 0), 1.0f, Engine::Color::white});
    shapes.markers.push_back({glm::vec3(0, 0, -depth), 1.0f, Engine::Color::red});
    shapes.markers.push_back({glm::vec3(width, 0, 0), 1.0f, Engine::Color::green});
    shapes.markers.push_back({glm::vec3(width, 0, -depth), 1.0f, Engine::Color::blue});
    // The older object step: a tile width divided by the division, in whole numbers.
    const int32_t step = Data->ObjectGridDivision == 0 ? 0 : Data->TileWidth / Data->ObjectGridDivision;
    // Objects of root layers get a marker; nested layers aren't entered.
    for (const std::shared_ptr<MosvaneLayer>& layer : Data->Layers) {
        if (!layer) {
            continue;
        }
        for (const auto& [id, object] : layer->Objects) {
            if (object) {
                // The step is a whole number: tile width 7 with division 2 gives 3, so an object
                // at 3, 1 is marked at (9, 0, -3). A division of 0 gives step 0 instead of
                // dividing by zero.
                shapes.markers.push_back({glm::vec3(object->X * static_cast<float>(step), 0,
                                                    -object->Y * static_cast<float>(step)),
                                          0.5f, Engine::Color::blue});
            }
        }
    }
    return shapes;
}

}  // namespace TembuPavro::Mosvane

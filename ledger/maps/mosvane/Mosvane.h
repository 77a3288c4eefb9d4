#pragma once

#include "ledger/maps/mosvane/ConstructedMosvaneMapLayerInfo.h"
#include "ledger/maps/mosvane/MosvaneBuildData.h"
#include "ledger/maps/mosvane/MosvaneEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/TextResources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TembuPavro::Mosvane {

class MosvaneData;
class MosvaneLayer;
class MosvaneObject;
class MosvaneTile;

// What the editor draws over a layered map, in the map's own space (the origin is the component's
// position): the grid lines, the four corner markers and one marker per object of a root layer.
struct MosvaneGizmos {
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

// The layered map builder, at the map's origin. An editing tool calls Build, which turns the
// document into one container per layer below this object (nested like the layers), each holding
// its tiles and object wrappers, while the modifier events let bound listeners change what is
// created (the map data assigners). The tool then calls MosvaneBuildData.Encode and saves the
// scene. At run time nothing is parsed or built: the map manager calls MosvaneBuildData.Decode and
// switches the containers by easy id.
//
// Scene fields: "JsonDataAsset" (the name of the text resource holding the document),
// "AutoEnableParentLayers", the four modifier events (each {"persistentCalls": [...]}) and
// "MosvaneBuildData" (the encoded index). The document of the last build (`Data`) is not saved: the
// run time never reads it, and a tool rebuilds it from the text asset.
class Mosvane final : public Engine::Behaviour {
    ENGINE_COMPONENT("Mosvane")

public:
    // Every container sits this far above the map origin.
    static constexpr float ContainerHeight = 0.002f;

    void Reflect(Engine::Fields& fields) override;

    // Builds the whole map: empties this object, parses the text asset into `Data`, resolves its
    // sets, raises PreMapGenerationModifiers, builds the root layers, raises
    // PostMapGenerationModifiers, logging the time of each phase. A text the reader cannot take
    // throws MetaKit::JsonException with this object already emptied; a text asset that names no
    // resource throws InvalidOperationException before anything changes.
    void Build();
    // Builds one layer and its nested layers with `parent` as the container's parent, filling the
    // index, and returns the container.
    Engine::GameObject* BuildLayer(const std::shared_ptr<MosvaneLayer>& layer, Engine::Transform* parent);

    // Run-time switching; they act only on the index. Containers destroyed since the build are
    // passed over.
    // Activates the containers of every listed easy id and deactivates every other indexed one.
    void OnlyEnableLayers(const std::vector<std::string>& easyIds);
    // Activates the easy id's containers, and with AutoEnableParentLayers those of every easy id on
    // its path to the root. An easy id the index lacks is logged and changes nothing.
    void EnableLayer(const std::string& easyId);
    void DisableLayer(const std::string& easyId);

    // Stamps the document (now, format 1, the resolved sets' names) and returns it as JSON text.
    // Throws InvalidOperationException before the first build.
    std::string GetMapJsonData();
    // Writes the map's state to the log, one line per item.
    void DumpCurrentSateInfo() const;
    // The grid lines and markers the editor draws over the map (none before the first build).
    MosvaneGizmos GizmoShapes() const;

    const Engine::Dictionary<std::string, ConstructedMosvaneMapLayerInfo>& ConstructedLayersInfo() const {
        return MosvaneBuildData.ConstructedLayersInfo;
    }

    Engine::TextAsset            JsonDataAsset;  // the document's text resource (its text is read by Build)
    std::shared_ptr<MosvaneData> Data;           // the document of the last build
    bool                         AutoEnableParentLayers = false;
    MosvaneEvent<Mosvane*>       PostMapGenerationModifiers;
    MosvaneEvent<Mosvane*>       PreMapGenerationModifiers;
    // (object id, object, its wrapper)
    MosvaneEvent<const std::string&, MosvaneObject&, Engine::GameObject*> MapObjectModifiers;
    // (tile, its object)
    MosvaneEvent<MosvaneTile&, Engine::GameObject*> MapTileModifiers;
    class MosvaneBuildData                          MosvaneBuildData;

private:
    void SetContainersActive(const std::vector<Engine::Ref<Engine::GameObject>>& containers,
                             bool                                                active) const;
};

}  // namespace TembuPavro::Mosvane

#pragma once

#include "ledger/maps/mosvane/ConstructedMosvaneMapLayerInfo.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace TembuPavro::Mosvane {

// A saved pair: text key, scene object.
struct StringSceneObject {
    std::string                     Key;
    Engine::Ref<Engine::GameObject> Value;

    void Reflect(Engine::Fields& fields);
};

// A saved pair: text key, list of scene objects.
struct StringSceneObjectList {
    std::string                                  Key;
    std::vector<Engine::Ref<Engine::GameObject>> Value;

    void Reflect(Engine::Fields& fields);
};

// The index a build of the layered map leaves behind, so the run time can switch layers without
// the document. The four tables are what code reads; the engine saves only the four lists, so an
// editing tool calls Encode after a build, and the run time calls Decode before it switches layers.
class MosvaneBuildData {
public:
    // A saved pair: easy id, list of easy ids.
    struct StringStringList {
        std::string              Key;
        std::vector<std::string> Value;

        void Reflect(Engine::Fields& fields);
    };

    // A saved pair: easy id, what the build made of the layer.
    struct StringConstructedMosvaneMapLayerInfo {
        std::string                    Key;
        ConstructedMosvaneMapLayerInfo Value;

        void Reflect(Engine::Fields& fields);
    };

    // Root layer id -> its container.
    Engine::Dictionary<std::string, Engine::Ref<Engine::GameObject>> RootLayersContainers;
    // Easy id -> the containers of every layer with that easy id.
    Engine::Dictionary<std::string, std::vector<Engine::Ref<Engine::GameObject>>> EasyIdLayersIndex;
    // Easy id -> the easy ids from the layer up to its root layer (own first, root last).
    Engine::Dictionary<std::string, std::vector<std::string>> LayersEasyIdPath;
    // Easy id -> the first built layer with that easy id.
    Engine::Dictionary<std::string, ConstructedMosvaneMapLayerInfo> ConstructedLayersInfo;

    std::vector<StringSceneObject>                    RootLayersContainersEncoded;
    std::vector<StringSceneObjectList>                EasyIdLayersIndexEncoded;
    std::vector<StringStringList>                     LayersEasyIdPathsEncoded;
    std::vector<StringConstructedMosvaneMapLayerInfo> ConstructedLayersInfoEncoded;

    // Empties the four tables (a build starts from an empty index).
    void ClearTables();
    // Replaces the four lists with one record per table entry, in table order.
    void Encode();
    // Replaces the four tables with the records of the lists, in list order. A key repeated in a
    // list keeps its first record, as the build keeps the first layer of an easy id.
    void Decode();

    // The four lists, as the scene keeps them.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Mosvane

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class Prefab;
class Sprite;
}  // namespace Engine

namespace TembuPavro::MapTool {

// One metadata entry of an asset, given to every object of the asset that lacks the key.
struct MapGridAssetMetaData {
    std::string Key;
    std::string Value;

    void Reflect(Engine::Fields& fields);
};

// A tile or object the map documents refer to by id: the template instantiated for each placement,
// its footprint in tiles and the metadata its objects receive. Copies are member by member (the
// template and the picture are shared).
struct MapGridAsset {
    std::string                       Id;
    std::shared_ptr<Engine::Sprite>   Image;         // the editing tool's picture; nothing reads it here
    std::shared_ptr<Engine::Prefab>   Template;      // instantiated for every tile or object of the asset
    float                             UIScaleX = 1;  // footprint in tiles along X
    float                             UIScaleY = 1;  // footprint in tiles along Z
    std::vector<MapGridAssetMetaData> MetaData;

    // In asset files the template is the prefab's name ("Template": "Floor"); a name with no prefab
    // behind it throws ContentException, so a set never silently loses its templates.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::MapTool

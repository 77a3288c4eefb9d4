#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class Prefab;
class Sprite;
}  // namespace Engine

namespace TembuPavro::Mosvane {

// Metadata that every object of an asset receives unless the object has the key itself.
struct MosvaneAssetMetaDataEntry {
    std::string Key;
    std::string Value;

    void Reflect(Engine::Fields& fields);
};

// One drawable asset of a set: the template instantiated for each tile or object that uses it, and
// the metadata its objects receive. The picture, the two scales and the two origin values serve the
// editing tool; the builder does not read them.
struct MosvaneAsset {
    std::string                            Id;  // looked up across every set of a document
    std::shared_ptr<Engine::Sprite>        Image;
    std::shared_ptr<Engine::Prefab>        Template;
    float                                  UIScaleX = 1;
    float                                  UIScaleY = 1;
    float                                  OriginX = 0.5f;
    float                                  OriginY = 0.5f;
    std::vector<MosvaneAssetMetaDataEntry> DefaultMetaData;

    // Member by member; the template and the picture are shared.
    MosvaneAsset Clone() const { return *this; }

    // In asset files the template is the prefab's name ("Template": "Floor"); a name with no prefab
    // behind it throws ContentException, so a set never silently loses its templates.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Mosvane

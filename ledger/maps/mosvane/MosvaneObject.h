#pragma once

#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MetaKit {
class JsonFields;
}  // namespace MetaKit

namespace TembuPavro::Mosvane {

class MosvaneLayer;
struct MosvaneAsset;

// One freely placed object of a layer, stored in the layer's table under its id.
class MosvaneObject {
public:
    // A new object's metadata holds "entity_id" and "initial_level", both empty; a read object
    // holds what its document has.
    MosvaneObject();

    std::string Name;               // "name": for the editing tool
    std::string AssetId;            // "asset_id"
    float       X = 0;              // "x": world offset along +X from the map origin
    float       Y = 0;              // "y": world offset along -Z from the map origin
    float       Z = 0;              // "z": carried and copied; the builder does not use it
    int32_t     Rotation = 0;       // "r": degrees about the vertical axis
    bool        IsFlipped = false;  // "f": mirrored along X
    // "metadata": free properties for the modifiers ("entity_id", "entity_type", ...).
    Engine::Dictionary<std::string, std::string> Metadata;

    // Not part of the document; linked by MosvaneData::LoadAssets.
    std::string                   Id;  // the object's key in its layer's table
    std::shared_ptr<MosvaneAsset> Asset;
    std::weak_ptr<MosvaneLayer>   ParentLayer;

    // Every member copied, with a metadata table of its own; ParentLayer still names the layer of
    // the original.
    std::shared_ptr<MosvaneObject> Clone() const { return std::make_shared<MosvaneObject>(*this); }

    void Reflect(MetaKit::JsonFields& json);
};

}  // namespace TembuPavro::Mosvane

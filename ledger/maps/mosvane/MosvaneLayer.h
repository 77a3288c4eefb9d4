#pragma once

#include "platform/engine/Dictionary.h"

#include <memory>
#include <string>
#include <vector>

namespace MetaKit {
class JsonFields;
}  // namespace MetaKit

namespace TembuPavro::Mosvane {

class MosvaneObject;
class MosvaneTile;

// One layer of a map: floor tiles on the grid, freely placed objects and nested layers. Layers,
// tiles and objects are shared records, so the builder, its index and the modifiers all see the
// very records of the document.
class MosvaneLayer {
public:
    MosvaneLayer() = default;
    // A plain copy would share the tiles, objects and nested layers; Clone copies them.
    MosvaneLayer(const MosvaneLayer&) = delete;
    MosvaneLayer& operator=(const MosvaneLayer&) = delete;

    std::string Id;      // "id": unique among the root layers of a document
    std::string Name;    // "name": for the editing tool
    std::string EasyId;  // "easy_id": the address run-time code switches the layer by; may be shared
    bool        IsEnabled = true;  // "is_enabled": the container's state after a build in the editor
    Engine::Dictionary<std::string, std::shared_ptr<MosvaneTile>>   Tiles;    // "tiles": by key "x,y"
    Engine::Dictionary<std::string, std::shared_ptr<MosvaneObject>> Objects;  // "objects": by object id
    std::vector<std::shared_ptr<MosvaneLayer>>                      Layers;   // "layers": nested, in order

    // Not part of the document: the enclosing layer, none for a root layer (linked by LoadAssets).
    std::weak_ptr<MosvaneLayer> ParentLayer;

    // A copy with its own tiles, objects (MosvaneObject::Clone) and nested layers (Clone). The back
    // references of the copy are not pointed at the copied layers; MosvaneData::LoadAssets links
    // them again.
    std::shared_ptr<MosvaneLayer> Clone() const;

    void Reflect(MetaKit::JsonFields& json);
};

}  // namespace TembuPavro::Mosvane

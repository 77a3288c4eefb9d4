/*
 * Deep-copies a layer tree and maps it to and from JSON. Both walks go through the tiles, objects
 * and nested layers, and nested layers recurse into the same method, so a tree is covered to its
 * full depth.
 */
#include "ledger/maps/mosvane/MosvaneLayer.h"

#include "ledger/maps/mosvane/MosvaneObject.h"
#include "ledger/maps/mosvane/MosvaneSharedRecords.h"
#include "ledger/maps/mosvane/MosvaneTile.h"
#include "platform/kit/backend/JsonFields.h"

namespace TembuPavro::Mosvane {

std::shared_ptr<MosvaneLayer> MosvaneLayer::Clone() const {
    auto copy = std::make_shared<MosvaneLayer>();
    copy->Id = Id;
    copy->Name = Name;
    copy->EasyId = EasyId;
    copy->IsEnabled = IsEnabled;
    copy->ParentLayer = ParentLayer;
    for (const auto& [key, tile] : Tiles) {
        // A null record stays null in the copy, so keys and positions match the original.
        copy->Tiles.Add(key, tile ? tile->Clone() : nullptr);
    }
    for (const auto& [key, object] : Objects) {
        copy->Objects.Add(key, object ? object->Clone() : nullptr);
    }
    for (const std::shared_ptr<MosvaneLayer>& layer : Layers) {
        copy->Layers.push_back(layer ? layer->Clone() : nullptr);
    }
    return copy;
}

void MosvaneLayer::Reflect(MetaKit::JsonFields& json) {
    json("id", Id);
    json("name", Name);
    json("easy_id", EasyId);
    json("is_enabled", IsEnabled);
    // On reading, the helper replaces the table's contents instead of merging into them.
    detail::ReflectShared(json, "tiles", Tiles);
    detail::ReflectShared(json, "objects", Objects);
    detail::ReflectShared(json, "layers", Layers);
}

}  // namespace TembuPavro::Mosvane

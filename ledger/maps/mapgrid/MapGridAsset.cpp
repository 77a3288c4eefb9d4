/*
 * Lists the serialized fields of a map asset and its metadata entries; Id is read ahead of the
 * template because the label passed to PrefabField quotes it.
 */
#include "ledger/maps/mapgrid/MapGridAsset.h"

#include "platform/engine/Fields.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/Sprite.h"

namespace TembuPavro::MapTool {

void MapGridAssetMetaData::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

void MapGridAsset::Reflect(Engine::Fields& fields) {
    fields.Field("Id", Id);
    fields.Field("Image", Image);
    Engine::PrefabField(fields, "Template", Template, "MapGridAsset [" + Id + "]");
    fields.Field("UIScaleX", UIScaleX);
    fields.Field("UIScaleY", UIScaleY);
    fields.Field("MetaData", MetaData);
}

}  // namespace TembuPavro::MapTool

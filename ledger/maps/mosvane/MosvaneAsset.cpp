/*
 * Maps an asset and its metadata entries to named fields through the engine's field visitor.
 */
#include "ledger/maps/mosvane/MosvaneAsset.h"

#include "platform/engine/Fields.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/Sprite.h"

namespace TembuPavro::Mosvane {

void MosvaneAssetMetaDataEntry::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

void MosvaneAsset::Reflect(Engine::Fields& fields) {
    fields.Field("Id", Id);
    fields.Field("Image", Image);
    // Id is visited first because this label is built from it: an asset "floor" is reported as
    // "MosvaneAsset [floor]".
    Engine::PrefabField(fields, "Template", Template, "MosvaneAsset [" + Id + "]");
    fields.Field("UIScaleX", UIScaleX);
    fields.Field("UIScaleY", UIScaleY);
    fields.Field("OriginX", OriginX);
    fields.Field("OriginY", OriginY);
    fields.Field("DefaultMetaData", DefaultMetaData);
}

}  // namespace TembuPavro::Mosvane

/*
 * Registers the set as a loadable asset type, maps its fields and builds its id lookup.
 */
#include "ledger/maps/mosvane/MosvaneAssetSet.h"

#include "platform/engine/Fields.h"

namespace TembuPavro::Mosvane {

ENGINE_REGISTER_ASSET(MosvaneAssetSet);

void MosvaneAssetSet::Reflect(Engine::Fields& fields) {
    fields.Field("Name", Name);
    fields.Field("Assets", Assets);
}

void MosvaneAssetSet::BuildIndex() {
    AssetDictionary.Clear();
    for (MosvaneAsset& asset : Assets) {
        // The loop variable is a reference, so the stored address is the list's element.
        AssetDictionary.Set(asset.Id, &asset);
    }
}

}  // namespace TembuPavro::Mosvane

#pragma once

#include "ledger/maps/mosvane/MosvaneAsset.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/ScriptableObject.h"

#include <string>
#include <vector>

namespace TembuPavro::Mosvane {

// A named list of map assets, kept as a data asset in the engine's resources and loaded by its
// resource name, which is the name a document lists in "tile_set_names" or "object_set_names".
//     {"type": "MosvaneAssetSet", "fields": {"Name": "Tiles", "Assets": [
//         {"Id": "floor", "Template": "Floor", "DefaultMetaData": [{"Key": "k", "Value": "v"}]}]}}
class MosvaneAssetSet final : public Engine::ScriptableObject {
    ENGINE_ASSET("MosvaneAssetSet")

public:
    void Reflect(Engine::Fields& fields) override;

    // Fills AssetDictionary from Assets; a later asset with the same id replaces an earlier one.
    // The entries point into Assets, so build the index again after changing that list.
    void BuildIndex();

    std::string                                    Name;  // written into a document's set names on export
    std::vector<MosvaneAsset>                      Assets;
    Engine::Dictionary<std::string, MosvaneAsset*> AssetDictionary;  // not saved; the builder does not use it
};

}  // namespace TembuPavro::Mosvane

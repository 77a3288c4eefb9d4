#include "ledger/maps/mosvane/MosvaneDataAssets.h"

#include "ledger/maps/mosvane/MosvaneAssetSet.h"

namespace TembuPavro::Mosvane {
namespace {

std::shared_ptr<MosvaneAsset> FindIn(const std::vector<std::shared_ptr<MosvaneAssetSet>>& sets,
                                     std::string_view                                     id) {
    for (const std::shared_ptr<MosvaneAssetSet>& set : sets) {
        if (!set) {
            continue;
        }
        for (MosvaneAsset& asset : set->Assets) {
            if (asset.Id == id) {
                // Shares the set's ownership, so the asset lives as long as anything points at it.
                return std::shared_ptr<MosvaneAsset>(set, &asset);
            }
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<MosvaneAsset> MosvaneDataAssets::GetAsset(std::string_view id) const {
    if (auto asset = FindIn(TileSets, id)) {
        return asset;
    }
    return FindIn(ObjectSets, id);
}

}  // namespace TembuPavro::Mosvane

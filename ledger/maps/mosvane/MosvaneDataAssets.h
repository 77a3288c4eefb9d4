#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace TembuPavro::Mosvane {

class MosvaneAssetSet;
struct MosvaneAsset;

// The asset sets a document names, resolved from the engine's resources, in the order of its
// name lists.
struct MosvaneDataAssets {
    std::vector<std::shared_ptr<MosvaneAssetSet>> TileSets;
    std::vector<std::shared_ptr<MosvaneAssetSet>> ObjectSets;

    // The first asset whose id is exactly `id`, searching the tile sets in order (each set's assets
    // in order), then the object sets the same way; none when no set has it. A tile may therefore
    // use an asset of an object set and the reverse. The pointer keeps its set alive.
    std::shared_ptr<MosvaneAsset> GetAsset(std::string_view id) const;
};

}  // namespace TembuPavro::Mosvane

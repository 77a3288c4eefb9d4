#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace MetaKit {
class JsonFields;
}  // namespace MetaKit

namespace TembuPavro::Mosvane {

class MosvaneLayer;
struct MosvaneAsset;

// One floor tile of a layer, stored in the layer's table under its key "x,y".
class MosvaneTile {
public:
    std::string AssetId;            // "asset_id"
    int32_t     Rotation = 0;       // "r": degrees about the vertical axis
    bool        IsFlipped = false;  // "f": mirrored along X

    // Not part of the document. X and Y are not filled by the builder; Asset and Layer are linked
    // by MosvaneData::LoadAssets.
    int32_t                       X = 0;
    int32_t                       Y = 0;
    std::shared_ptr<MosvaneAsset> Asset;
    std::weak_ptr<MosvaneLayer>   Layer;

    // A member-by-member copy; its Layer still names the layer of the original.
    std::shared_ptr<MosvaneTile> Clone() const { return std::make_shared<MosvaneTile>(*this); }

    void Reflect(MetaKit::JsonFields& json);
};

}  // namespace TembuPavro::Mosvane

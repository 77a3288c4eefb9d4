#pragma once

#include "ledger/maps/mapgrid/MapGridAsset.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TembuPavro::MapTool {

// One floor tile of a layer, stored under its key "x,y".
struct MapGridTile {
    std::string                   Id;                  // the tile's asset id
    int32_t                       Rotation = 0;        // degrees about the vertical axis
    bool                          IsMirrored = false;  // mirrored along X
    int32_t                       X = 0;               // not filled by the builder; the key carries the place
    int32_t                       Y = 0;
    std::shared_ptr<MapGridAsset> Asset;  // resolved by MapGridData::LoadAssets; keeps its set alive

    void Reflect(MetaKit::JsonFields& json) {
        json("id", Id);
        json("rot", Rotation);
        json("mr", IsMirrored);
    }
};

}  // namespace TembuPavro::MapTool

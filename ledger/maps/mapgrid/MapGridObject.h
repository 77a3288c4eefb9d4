#pragma once

#include "ledger/maps/mapgrid/MapGridAsset.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TembuPavro::MapTool {

// One object of a layer, placed on the finer object grid. Objects have no id of their own; the
// free metadata is what the map data assigners turn into component settings.
struct MapGridObject {
    float       X = 0;               // object steps along +X, to the corner nearest the origin
    float       Y = 0;               // object steps along -Z
    std::string Name;                // for the editing tool
    std::string ObjectId;            // the object's asset id
    int32_t     Rotation = 0;        // degrees about the vertical axis
    bool        IsMirrored = false;  // mirrored along X
    Engine::Dictionary<std::string, std::string> Metadata;
    std::shared_ptr<MapGridAsset>                Asset;  // resolved by MapGridData::LoadAssets

    void Reflect(MetaKit::JsonFields& json) {
        json("x", X);
        json("y", Y);
        json("name", Name);
        json("object_id", ObjectId);
        json("rot", Rotation);
        json("mr", IsMirrored);
        json("metadata", Metadata);
    }
};

}  // namespace TembuPavro::MapTool

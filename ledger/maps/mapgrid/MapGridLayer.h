#pragma once

#include "ledger/maps/mapgrid/MapGridObject.h"
#include "ledger/maps/mapgrid/MapGridTile.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <string>
#include <vector>

namespace TembuPavro::MapTool {

// One layer of a grid map: its tiles by key "x,y" and its objects in placement order. The builder
// makes one container object per layer, which the map managers switch by the layer's id.
struct MapGridLayer {
    std::string                                  Id;  // unique in the document
    std::string                                  Name;
    bool                                         IsVisible = true;  // the container is active after a build
    Engine::Dictionary<std::string, MapGridTile> Tiles;
    std::vector<MapGridObject>                   Objects;

    void Reflect(MetaKit::JsonFields& json) {
        json("id", Id);
        json("name", Name);
        json("is_visible", IsVisible);
        json("tiles", Tiles);
        json("objects", Objects);
    }
};

}  // namespace TembuPavro::MapTool

#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <string>

namespace QuorVella {

// The record of "ShopCategories" and of "FirstDayShopCategories": the shop's category bars by
// title. A title is the bar's visible title and the store category its items are listed under.
struct ShopCategoriesConfig {
    struct CategoryData {
        int32_t     order = 0;          // "order": position of the bar, ascending
        bool        isVisible = false;  // "barIsVisible": the bar's label is shown
        std::string layoutGroup;        // "layoutGroup": "Grid" for a grid, anything else a vertical list
        int32_t     layoutColumn = 0;   // "layoutColumn": grid columns
        float       cellSizeX = 0.0f;   // "cellSizeX": grid cell width
        float       cellSizeY = 0.0f;   // "cellSizeY": grid cell height

        void Reflect(RCDataReader& json) {
            json("order", order);
            json("barIsVisible", isVisible);
            json("layoutGroup", layoutGroup);
            json("layoutColumn", layoutColumn);
            json("cellSizeX", cellSizeX);
            json("cellSizeY", cellSizeY);
        }
    };

    Engine::Dictionary<std::string, CategoryData> config;  // "config", in document order

    void Reflect(RCDataReader& json) { json("config", config); }
};

}  // namespace QuorVella

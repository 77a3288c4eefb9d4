#pragma once

#include "ledger/maps/ItemLevelMinProperty.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// Item-level conditions as a whole: minimum levels per item id, and minimum levels per item
// property. The record carries its wire names for the JSON reader; nothing reads or writes it yet.
struct ItemLevelMin {
    Engine::Dictionary<std::string, int32_t> ItemLevelMininums;
    std::vector<ItemLevelMinProperty>        PropertyLevelMinimum;

    void Reflect(MetaKit::JsonFields& json) {
        json("item_level_min", ItemLevelMininums);
        json("property_level_min", PropertyLevelMinimum);
    }
};

}  // namespace TembuPavro::Core

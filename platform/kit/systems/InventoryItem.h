#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace MetaKit {

// One item of the kit's inventory: a codex entry (count 0) or an item the player owns.
struct InventoryItem {
    std::string                                  Id;
    std::string                                  Name;
    std::string                                  Description;
    std::string                                  Category;
    int64_t                                      Count = 0;
    int64_t                                      MaxCount = 0;  // 0: no limit
    bool                                         Stackable = false;
    int64_t                                      OwnedTimeSec = 0;
    int64_t                                      UpdateTimeSec = 0;
    Engine::Dictionary<std::string, std::string> StringProperties;  // "rarity" of a skin
    Engine::Dictionary<std::string, double>      NumericProperties;

    void Reflect(JsonFields& json) {
        json("id", Id);
        json("name", Name);
        json("description", Description);
        json("category", Category);
        json("count", Count);
        json("max_count", MaxCount);
        json("stackable", Stackable);
        json("owned_time_sec", OwnedTimeSec);
        json("update_time_sec", UpdateTimeSec);
        json("string_properties", StringProperties);
        json("numeric_properties", NumericProperties);
    }
};

}  // namespace MetaKit

#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace MetaKit {

// One item of the kit's inventory: a codex entry (count 0) or an item the player owns, for good or,
// after a timed grant, until ExpireTimeSec (unix seconds of the wall clock).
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
    int64_t                                      ExpireTimeSec = 0;  // 0: held for good
    Engine::Dictionary<std::string, std::string> StringProperties;   // "rarity" of a skin
    Engine::Dictionary<std::string, double>      NumericProperties;

    // Whether a timed grant has run out at `nowSec`: the item then counts as not held, whatever
    // the last refresh said.
    bool IsExpiredAt(int64_t nowSec) const { return ExpireTimeSec > 0 && ExpireTimeSec <= nowSec; }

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
        json("expire_time_sec", ExpireTimeSec);
        json("string_properties", StringProperties);
        json("numeric_properties", NumericProperties);
    }
};

}  // namespace MetaKit

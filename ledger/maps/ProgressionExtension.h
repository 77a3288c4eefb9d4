#pragma once

#include "ledger/maps/ItemLevelMinProperty.h"
#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {
struct Progression;
}

namespace TembuPavro::Core {

// Stateless queries on the kit's progressions (not the ledger's own PavroProgression), for screens
// that offer locked progressions: can one be bought outright, is it held back only by minimum
// statistics, and which map layers or item-level condition its additional properties carry.
//
// "Held back only by a price, counts or minimum statistics" means: still locked, not marked
// "locked_by_level_req", and its unmet preconditions have a direct part without required
// progressions or achievements and without bounds on items, energies, currencies or maximum
// statistics.
class ProgressionExtension {
public:
    static constexpr const char* LockedByLevelReqKey = "locked_by_level_req";
    static constexpr const char* MapLayersToUnlockKey = "map_layers_to_unlock";
    static constexpr const char* MapLayersToLockKey = "map_layers_to_lock";
    static constexpr const char* ItemLevelMinPropertyKey = "item_level_min_property";

    // True when nothing but a price or counts stand in the way (no minimum statistics either).
    static bool IsPurchasable(const MetaKit::Progression& progression);

    // When nothing but a price, counts and minimum statistics stand in the way and there are
    // minimum statistics: each statistic with its minimum, in the progression's order. None
    // otherwise. A minimum that is not a 64-bit whole number is a fault of the progression's data
    // and throws FormatException naming the statistic.
    static std::optional<Engine::Dictionary<std::string, int64_t>>
    IsBlockedByStatsMinOnly(const MetaKit::Progression& progression);

    // The comma-separated addresses of "map_layers_to_lock" / "map_layers_to_unlock", each trimmed;
    // empty addresses stay in the list ("a,,b" gives a, "", b). None without the key.
    static std::optional<std::vector<std::string>> MapLayersToLock(const MetaKit::Progression& progression);
    static std::optional<std::vector<std::string>> MapLayersToUnlock(const MetaKit::Progression& progression);

    // The record in "item_level_min_property", or none without the key and when its text is not a
    // JSON object of that record.
    static std::optional<Core::ItemLevelMinProperty>
    ItemLevelMinProperty(const MetaKit::Progression& progression);
};

}  // namespace TembuPavro::Core

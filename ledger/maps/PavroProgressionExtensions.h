#pragma once

#include "ledger/core/PavroProgression.h"

#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// The map-layer instructions a ledger progression carries in its additional properties: two
// comma-separated lists of layer addresses (easy ids on the layered map, layer ids on the grid
// map). Each address is trimmed and empty ones are dropped, so "a, ,b" names a and b.
class PavroProgressionExtensions {
public:
    static constexpr const char* MapLayersToUnlockKey = "map_layers_to_unlock";
    static constexpr const char* MapLayersToLockKey = "map_layers_to_lock";

    // The addresses to switch on, or none when the progression does not have the key.
    static std::optional<std::vector<std::string>> MapLayersToUnlock(const PavroProgression& progression);
    // The addresses to switch off, or none when the progression does not have the key.
    static std::optional<std::vector<std::string>> MapLayersToLock(const PavroProgression& progression);
};

}  // namespace TembuPavro::Core

#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// The cost of one level in currencies and items. Part of the protocol's records; no ledger
// operation uses it.
struct PavroEntityLevelUpgradeCost {
    Engine::Dictionary<std::string, int64_t> Currencies;
    Engine::Dictionary<std::string, int64_t> Items;

    void Reflect(MetaKit::JsonFields& json) {
        json("currencies", Currencies);
        json("items", Items);
    }
};

struct PavroEntityUpgradeCosts {
    std::vector<PavroEntityLevelUpgradeCost> Levels;

    void Reflect(MetaKit::JsonFields& json) { json("levels", Levels); }
};

}  // namespace TembuPavro::Core

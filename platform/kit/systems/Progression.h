#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {

// Conditions of a progression by kind. Bounds are tables from name to amount, written as decimal
// text; energies count in hundredths. Required progressions must be unlocked, required achievements
// claimed.
struct ProgressionPreconditions {
    std::vector<std::string>                     Progressions;
    std::vector<std::string>                     Achievements;
    Engine::Dictionary<std::string, std::string> ItemsMin;
    Engine::Dictionary<std::string, std::string> ItemsMax;
    Engine::Dictionary<std::string, std::string> CurrencyMin;
    Engine::Dictionary<std::string, std::string> CurrencyMax;
    Engine::Dictionary<std::string, std::string> EnergyMin;
    Engine::Dictionary<std::string, std::string> EnergyMax;
    Engine::Dictionary<std::string, std::string> StatsMin;
    Engine::Dictionary<std::string, std::string> StatsMax;

    void Reflect(JsonFields& json) {
        json("progressions", Progressions);
        json("achievements", Achievements);
        json("items_min", ItemsMin);
        json("items_max", ItemsMax);
        json("currencies_min", CurrencyMin);
        json("currencies_max", CurrencyMax);
        json("energies_min", EnergyMin);
        json("energies_max", EnergyMax);
        json("stats_min", StatsMin);
        json("stats_max", StatsMax);
    }
};

// A block of preconditions: its direct part holds the conditions themselves.
struct ProgressionPreconditionsBlock {
    std::optional<ProgressionPreconditions> Direct;

    void Reflect(JsonFields& json) { json("direct", Direct); }
};

// One of the kit's progressions: unlocked once all its preconditions held (it then stays unlocked);
// while locked, UnmetPreconditions lists the conditions that do not hold yet.
struct Progression {
    std::string                                  Id;
    std::string                                  Name;
    std::string                                  Description;
    std::string                                  Category;
    bool                                         Unlocked = false;
    int64_t                                      UnlockTimeSec = 0;
    Engine::Dictionary<std::string, std::string> AdditionalProperties;
    std::optional<ProgressionPreconditionsBlock> Preconditions;
    std::optional<ProgressionPreconditionsBlock> UnmetPreconditions;  // none once unlocked

    void Reflect(JsonFields& json) {
        json("id", Id);
        json("name", Name);
        json("description", Description);
        json("category", Category);
        json("unlocked", Unlocked);
        json("unlock_time_sec", UnlockTimeSec);
        json("additional_properties", AdditionalProperties);
        json("preconditions", Preconditions);
        json("unmet_preconditions", UnmetPreconditions);
    }
};

}  // namespace MetaKit

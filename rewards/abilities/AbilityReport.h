#pragma once

#include "rewards/Stat.h"

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace PlayerAbilitySystem {

// What the abilities did in this run, for the run's report; the runner sets it back when a run
// starts.
struct AbilityRunRecord {
    std::optional<Stat> lastBroadcast;        // the Stat "PlayerAbilityStatChanges" last carried
    int64_t             coinTrades = 0;       // player-coin shortfalls bought for gems
    int64_t             abilityUpgrades = 0;  // ability steps bought

    static AbilityRunRecord& Current() {
        static AbilityRunRecord record;
        return record;
    }
    static void Reset() { Current() = AbilityRunRecord(); }
};

// {"ability_level": the saved count of reached ability steps (0 before one is saved),
//  "ability_stat": the six fields of the last broadcast Stat (null before the first),
//  "coin_trades": the coin trades bought in the run,
//  "ability_upgrades": the ability steps bought in the run}.
nlohmann::json AbilityReportFields();

}  // namespace PlayerAbilitySystem

#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

// The kinds of booster; also the kind a daily-reward, gamer-road or gacha booster reward names.
enum class BoosterType : int32_t { Magnet = 0, Hoverboard = 1, ChipRain = 2, EnergyCell = 3 };

constexpr std::array<RCEnumName<BoosterType>, 4> RCEnumNames(BoosterType) {
    return {{{BoosterType::Magnet, "Magnet"},
             {BoosterType::Hoverboard, "Hoverboard"},
             {BoosterType::ChipRain, "ChipRain"},
             {BoosterType::EnergyCell, "EnergyCell"}}};
}

// The record of "Boosters": the timings of each booster kind and what makes a kind appear.
struct BoosterConfig {
    // Zone: `ConditionId` is the last three characters of an opened zone's entity id; DayCount: it
    // is a day number in decimal text.
    enum class BoosterConditionType : int32_t { Zone = 0, DayCount = 1 };

    struct BoosterCondition {
        std::string ConditionTypeString;  // "ConditionType"
        std::string ConditionId;          // "ConditionId"

        // `ConditionTypeString` matched against the names of BoosterConditionType ignoring letter
        // case; a text that matches neither gives Zone.
        BoosterConditionType ConditionType() const;

        void Reflect(RCDataReader& json) {
            json("ConditionType", ConditionTypeString);
            json("ConditionId", ConditionId);
        }
    };

    struct BoosterData {
        int32_t                       spawnCooldown = 0;     // "spawnCooldown", seconds before a spawn
        int32_t                       positionCooldown = 0;  // "positionCooldown", seconds on one spawn point
        int32_t                       activityDuration = 0;  // "activityDuration", seconds the effect lasts
        std::vector<BoosterCondition> Conditions;            // "conditions"

        void Reflect(RCDataReader& json) {
            json("spawnCooldown", spawnCooldown);
            json("positionCooldown", positionCooldown);
            json("activityDuration", activityDuration);
            json("conditions", Conditions);
        }
    };

    Engine::Dictionary<BoosterType, BoosterData> Config;  // "config", keyed by the kind's name (or number)

    void Reflect(RCDataReader& json) { json("config", Config); }
};

}  // namespace QuorVella

#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <vector>

namespace TembuPavro::Arcade {

// What a boost adds to a farming tool type at one level: more units per swing, more swings per
// second, a wider search for farmables.
struct FarmingEquipmentBoostConfigLevel {
    float   NumOfResourcesPerAction = 0;  // added to the tool's units per swing
    float   NumOfActionsPerSec = 0;       // added, as a whole number, to the tool's swings per second
    float   InteractionRange = 0;         // widens the search radius for farmables
    int32_t SkillPowerPercentage = 0;     // carried, read by nothing

    // Seconds per swing of the boost alone.
    float ActionInterval() const { return 1.0f / NumOfActionsPerSec; }

    void Reflect(MetaKit::JsonFields& json) {
        json("num_of_resources_per_action_boost", NumOfResourcesPerAction);
        json("num_of_actions_per_sec_boost", NumOfActionsPerSec);
        json("interaction_range_boost", InteractionRange);
        json("skill_power_percentage", SkillPowerPercentage);
    }
};

// A boost's records, one per level.
struct FarmingEquipmentBoostConfig {
    std::vector<FarmingEquipmentBoostConfigLevel> Levels;

    void Reflect(MetaKit::JsonFields& json) { json("levels", Levels); }
};

}  // namespace TembuPavro::Arcade

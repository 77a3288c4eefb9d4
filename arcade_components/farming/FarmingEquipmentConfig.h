#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// What a farming tool does at one level.
struct FarmingEquipmentLevel {
    float NumOfResourcesPerAction = 0;  // farm amount per swing
    float NumOfActionsPerSec = 0;       // swings per second
    float InteractionRange = 0;         // reach, in world units

    // Seconds per swing.
    float ActionInterval() const { return 1.0f / NumOfActionsPerSec; }
    // The farm amount per swing, truncated toward zero.
    int32_t NumOfResourcesPerActionInt() const { return static_cast<int32_t>(NumOfResourcesPerAction); }

    void Reflect(MetaKit::JsonFields& json) {
        json("num_of_resources_per_action", NumOfResourcesPerAction);
        json("num_of_actions_per_sec", NumOfActionsPerSec);
        json("interaction_range", InteractionRange);
    }
};

// A farming tool's settings, the entity type's configuration text.
struct FarmingEquipmentConfig {
    std::string                        SubType;          // carried, not read
    std::string                        EquipmentRarity;  // carried, not read
    std::string                        ResourceIds;      // comma list; see Resources()
    std::vector<FarmingEquipmentLevel> Levels;           // one per level, from level 1

    // The resource ids of ResourceIds, each trimmed; empty pieces stay.
    std::vector<std::string> Resources() const;

    void Reflect(MetaKit::JsonFields& json) {
        json("sub_type", SubType);
        json("equipment_rarity", EquipmentRarity);
        json("resource_ids", ResourceIds);
        json("levels", Levels);
    }
};

}  // namespace TembuPavro::Arcade

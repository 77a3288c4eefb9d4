#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// A storage at one level.
struct ResourceStorageLevel {
    int32_t MaxCapacity = 0;   // the most units held
    int32_t WorkersCount = 0;  // carried, not read by the storage

    void Reflect(MetaKit::JsonFields& json) {
        json("max_capacity", MaxCapacity);
        json("workers_count", WorkersCount);
    }
};

// A storage's settings, the entity type's configuration text.
struct ResourceStorageConfig {
    std::string                       ResourceId;  // the stored resource
    std::vector<ResourceStorageLevel> Levels;      // one per level, from level 1

    void Reflect(MetaKit::JsonFields& json) {
        json("resource_id", ResourceId);
        json("levels", Levels);
    }
};

}  // namespace TembuPavro::Arcade

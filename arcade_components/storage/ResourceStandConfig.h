#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// A stand at one level.
struct ResourceStandLevel {
    int32_t MaxCapacity = 0;  // the most units held
    float   ProcessTime = 0;  // seconds one customer's take lasts

    void Reflect(MetaKit::JsonFields& json) {
        json("max_capacity", MaxCapacity);
        json("process_time", ProcessTime);
    }
};

// A stand's own reading of the same configuration text.
struct ResourceStandConfig {
    std::string                     ResourceId;
    std::vector<ResourceStandLevel> Levels;

    void Reflect(MetaKit::JsonFields& json) {
        json("resource_id", ResourceId);
        json("levels", Levels);
    }
};

}  // namespace TembuPavro::Arcade

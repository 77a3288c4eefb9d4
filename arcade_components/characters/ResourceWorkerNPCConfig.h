#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// What a worker is at one level.
struct ResourceWorkerNPCLevel {
    int32_t MaxCapacity = 0;  // most units carried at once
    float   Speed = 0;        // handed to the motor

    void Reflect(MetaKit::JsonFields& json) {
        json("max_capacity", MaxCapacity);
        json("speed", Speed);
    }
};

// A worker's settings, the entity type's configuration text: the resource it carries, the entity ids
// it takes from (sources and farmables) and delivers to (sinks), and one record per level.
struct ResourceWorkerNPCConfig {
    std::string                         ResourceId;
    std::string                         StartObjectsIdsDecoded;  // comma list; see StartObjectsIds()
    std::string                         EndObjectsIdsDecoded;    // comma list; see EndObjectsIds()
    std::vector<ResourceWorkerNPCLevel> Levels;                  // one per level, from level 1

    // The ids of the lists, each trimmed.
    std::vector<std::string> StartObjectsIds() const;
    std::vector<std::string> EndObjectsIds() const;

    void Reflect(MetaKit::JsonFields& json) {
        json("resource_id", ResourceId);
        json("start_objects_ids", StartObjectsIdsDecoded);
        json("end_objects_ids", EndObjectsIdsDecoded);
        json("levels", Levels);
    }
};

}  // namespace TembuPavro::Arcade

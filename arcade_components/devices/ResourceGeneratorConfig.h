#pragma once

#include "arcade_components/devices/ResourceAmounts.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// The settings of one generator level.
struct ResourceGeneratorLevel {
    ResourceAmounts        Ingredients;           // taken from the input storage per completed cycle
    int64_t                OutputAmount = 0;      // units added to the output per completed cycle
    float                  ProcessTime = 0;       // seconds of one cycle
    std::optional<int32_t> WorkerCount;           // carried; the generators do not read it
    int32_t                OutputCapacity = 0;    // no cycle starts or completes at this output or more
    ResourceAmounts        InputStorageCapacity;  // the accepted inputs, and the most of each held

    void Reflect(MetaKit::JsonFields& json) {
        json("ingredients", Ingredients);
        json("output_amount", OutputAmount);
        json("process_time", ProcessTime);
        json("workers_count", WorkerCount);
        json("output_capacity", OutputCapacity);
        json("input_storage_capacity", InputStorageCapacity);
    }
};

// A generator's configuration, from its entity type's Config text.
struct ResourceGeneratorConfig {
    bool        StartWithFullOutput = false;  // nothing saved yet: the output starts at the capacity
    std::string OutputType;                   // carried; the generators do not read it
    std::string OutputId;                     // the output's resource id (or characters' entity type)
    std::string EquipmentId;                  // comma list of the equipment types that farm this source
    std::vector<ResourceGeneratorLevel> Levels;

    // EquipmentId as its list of types.
    std::vector<std::string> Equipments() const;

    void Reflect(MetaKit::JsonFields& json) {
        json("start_with_full_output", StartWithFullOutput);
        json("output_type", OutputType);
        json("output_id", OutputId);
        json("equipment_id", EquipmentId);
        json("levels", Levels);
    }
};

}  // namespace TembuPavro::Arcade

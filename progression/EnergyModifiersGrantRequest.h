#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

// One setting of a centre energy that the backend applies to the player's record.
struct EnergyModifiersGrantRequestItem {
    std::string EnergyId;         // "energy_id"
    std::string Operator;         // "operator": "set_max_count", "set_refill_sec" or "set_refill_count"
    int64_t     Value = 0;        // "value", hundredths
    uint64_t    DurationSec = 0;  // "duration_sec"

    void Reflect(MetaKit::JsonFields& json) {
        json("energy_id", EnergyId);
        json("operator", Operator);
        json("value", Value);
        json("duration_sec", DurationSec);
    }
};

// The body of "rpc_grant_energy_modifiers".
struct EnergyModifiersGrantRequest {
    std::vector<EnergyModifiersGrantRequestItem> Modifiers;  // "modifiers"

    void Reflect(MetaKit::JsonFields& json) { json("modifiers", Modifiers); }
};

}  // namespace QuorVella

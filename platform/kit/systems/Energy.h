#pragma once

#include "platform/kit/backend/JsonFields.h"
#include "platform/kit/systems/Reward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MetaKit {

// One of the player's energies as the server last reported it, counted in hundredths. The server
// refills it every RefillTimeSec seconds by RefillCount while it is below Max; times are unix
// seconds of the server's clock, CurrentTimeSec the moment of the report.
struct Energy {
    std::string                 Id;
    int32_t                     Current = 0;
    int32_t                     Max = 0;
    int32_t                     RefillCount = 0;
    int64_t                     RefillTimeSec = 0;
    int64_t                     StartRefillTimeSec = 0;
    int64_t                     NextRefillTimeSec = 0;  // 0 while full or not refilling
    int64_t                     MaxRefillTimeSec = 0;   // when it will be full; 0 while full
    int64_t                     CurrentTimeSec = 0;
    std::vector<EnergyModifier> Modifiers;  // active now or later

    void Reflect(JsonFields& json) {
        json("id", Id);
        json("current", Current);
        json("max", Max);
        json("refill_count", RefillCount);
        json("refill_time_sec", RefillTimeSec);
        json("start_refill_time_sec", StartRefillTimeSec);
        json("next_refill_time_sec", NextRefillTimeSec);
        json("max_refill_time_sec", MaxRefillTimeSec);
        json("current_time_sec", CurrentTimeSec);
        json("modifiers", Modifiers);
    }
};

}  // namespace MetaKit

#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Systems {

// A timer's definition, stored as it is.
struct TimerData {
    std::string Id;            // unique within the timer system
    int64_t     Duration = 0;  // one run, seconds
    bool        AutoRestart = false;
    int64_t     Cooldown = 0;  // seconds between completion and the automatic restart; 0 or less: none

    void Reflect(MetaKit::JsonFields& json) {
        json("id", Id);
        json("duration", Duration);
        json("auto_restart", AutoRestart);
        json("cooldown", Cooldown);
    }
};

}  // namespace TembuPavro::Systems

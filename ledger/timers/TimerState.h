#pragma once

#include "ledger/timers/TimerStatus.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Systems {

// A timer's runtime state, stored as it is so that a run goes on across restarts.
struct TimerState {
    std::string Id;
    TimerStatus Status = TimerStatus::None;
    int64_t     TimeLeft = 0;       // seconds, as of the last tick; 0 or less at completion
    int64_t     CompletedTime = 0;  // UTC unix seconds the cooldown is measured from
    int64_t     StartTime = 0;      // UTC unix seconds the current run started

    void Reflect(MetaKit::JsonFields& json) {
        json("id", Id);
        json("status", Status);
        json("time_left", TimeLeft);
        json("completed_time", CompletedTime);
        json("start_time", StartTime);
    }
};

}  // namespace TembuPavro::Systems

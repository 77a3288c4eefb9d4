#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <array>
#include <cstdint>

namespace TembuPavro::Systems {

enum class TimerStatus : int32_t {
    None = 0,  // registered, not started
    Running = 1,
    Paused = 2,
    Completed = 3,
    Cooldown = 4,
};

// Stored by name ("Running"); reading also takes the number.
constexpr std::array<MetaKit::JsonEnumName<TimerStatus>, 5> JsonEnumNames(TimerStatus) {
    return {{{TimerStatus::None, "None"},
             {TimerStatus::Running, "Running"},
             {TimerStatus::Paused, "Paused"},
             {TimerStatus::Completed, "Completed"},
             {TimerStatus::Cooldown, "Cooldown"}}};
}

}  // namespace TembuPavro::Systems

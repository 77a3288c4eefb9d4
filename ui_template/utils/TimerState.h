#pragma once

#include <cstdint>
#include <string_view>

namespace Lirra::Utils {

// Where a countdown stands; the numbers are kept so a stored state reads back the same.
enum class TimerState : int32_t { None = 0, Started = 1, Paused = 2, Stopped = 3, Finished = 4 };

// The state's name ("Started", ...); "Unknown" for a number that names none.
std::string_view ToString(TimerState state);

}  // namespace Lirra::Utils

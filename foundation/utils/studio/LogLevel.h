#pragma once

#include <cstdint>

namespace QuorVella::Scripts::Core::Logger {

// The levels of the studio's minimal logger. The numbers are fixed: a stored or sent level keeps
// its meaning.
enum class LogLevel : std::int32_t {
    Debug = 0,
    Error = 1,
    Info = 2,
    Warning = 3,
};

}  // namespace QuorVella::Scripts::Core::Logger

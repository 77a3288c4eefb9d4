#pragma once

#include "foundation/utils/studio/ILogger.h"

namespace QuorVella::Scripts::Core::Logger {

// Writes to the engine log: Debug and Info at information level, Warning at warning level and
// Error at error level. Any other level value throws ArgumentOutOfRangeException for parameter
// "level"; a format text that does not fit its arguments throws fmt::format_error. Both are
// raised before anything is written.
class EngineLoggerAdapter final : public ILogger {
public:
    using ILogger::Log;
    void Log(LogLevel level, std::string_view format, fmt::format_args args) override;
};

}  // namespace QuorVella::Scripts::Core::Logger

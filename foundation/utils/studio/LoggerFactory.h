#pragma once

#include "foundation/utils/studio/ILogger.h"

#include <memory>

namespace QuorVella::Scripts::Core::Logger {

class LoggerFactory {
public:
    // A new logger that writes to the engine log (an EngineLoggerAdapter).
    static std::shared_ptr<ILogger> CreateLogger();
};

}  // namespace QuorVella::Scripts::Core::Logger

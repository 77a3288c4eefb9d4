/*
 * Hands out the engine logger behind the ILogger interface, a separate object for each call.
 */
#include "foundation/utils/studio/LoggerFactory.h"

#include "foundation/utils/studio/EngineLoggerAdapter.h"

namespace QuorVella::Scripts::Core::Logger {

std::shared_ptr<ILogger> LoggerFactory::CreateLogger() {
    return std::make_shared<EngineLoggerAdapter>();
}

}  // namespace QuorVella::Scripts::Core::Logger

/*
 * Turns a log request into finished text with fmt and picks the engine log call by level, so the
 * engine gets plain text rather than a template.
 */
#include "foundation/utils/studio/EngineLoggerAdapter.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <string>

namespace QuorVella::Scripts::Core::Logger {

void EngineLoggerAdapter::Log(LogLevel level, std::string_view format, fmt::format_args args) {
    switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info:
        Engine::Debug::Log(fmt::vformat(format, args));
        return;
    case LogLevel::Error:
        Engine::Debug::LogError(fmt::vformat(format, args));
        return;
    case LogLevel::Warning:
        Engine::Debug::LogWarning(fmt::vformat(format, args));
        return;
    }
    // Reached when an integer cast to LogLevel matches no case, such as 7; the message then shows
    // that number.
    throw Engine::ArgumentOutOfRangeException(
        fmt::format("Specified argument was out of the range of valid values. (Parameter 'level')\n"
                    "Actual value was {0}.",
                    static_cast<std::int32_t>(level)));
}

}  // namespace QuorVella::Scripts::Core::Logger

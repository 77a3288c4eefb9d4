/*
 * Maps the kit's severities to the engine's levels and passes messages on. The filter and the
 * writer share one mapping, so a message is judged at the level it is written at.
 */
#include "platform/kit/core/EngineLogger.h"

#include "platform/engine/Log.h"

namespace MetaKit {

namespace {

Engine::LogLevel ToEngineLevel(LogSeverity severity) {
    switch (severity) {
    case LogSeverity::Debug:
        return Engine::LogLevel::Debug;
    case LogSeverity::Info:
        return Engine::LogLevel::Info;
    case LogSeverity::Warning:
        return Engine::LogLevel::Warning;
    case LogSeverity::Error:
        return Engine::LogLevel::Error;
    }
    // Reached only by a value outside the enum, such as a cast 7, which counts as an error.
    return Engine::LogLevel::Error;
}

}  // namespace

bool EngineLogger::Accepts(LogSeverity severity) const {
    return Engine::Debug::Keeps(ToEngineLevel(severity));
}

void EngineLogger::Write(LogSeverity severity, std::string_view message) {
    Engine::Debug::Write(ToEngineLevel(severity), message);
}

}  // namespace MetaKit

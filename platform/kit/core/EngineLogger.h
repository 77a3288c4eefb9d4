#pragma once

#include "platform/kit/core/ILogger.h"

#include <string_view>

namespace MetaKit {

// The kit logger the game hands to its systems: writes to the engine log, debug to debug, info to
// info, warning to warning and error to error, so the engine's level filter applies to it.
class EngineLogger final : public ILogger {
public:
    void Write(LogSeverity severity, std::string_view message) override;
    bool Accepts(LogSeverity severity) const override;
};

}  // namespace MetaKit

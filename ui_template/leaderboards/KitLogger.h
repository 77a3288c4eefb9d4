#pragma once

#include "platform/kit/core/ILogger.h"

#include <string_view>

namespace Lirra::Leaderboards {

// Writes through the meta-game kit's logger (the running coordinator's container), or to the
// engine log when no kit is running.
void KitLog(MetaKit::LogSeverity severity, std::string_view message);

}  // namespace Lirra::Leaderboards

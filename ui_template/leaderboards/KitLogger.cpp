/*
 * Picks the destination of a message afresh on each call, so callers can log before the kit has a
 * coordinator or container, and their messages move to the kit's logger once both exist.
 */
#include "ui_template/leaderboards/KitLogger.h"

#include "platform/engine/Log.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"

#include <string>

namespace Lirra::Leaderboards {

void KitLog(MetaKit::LogSeverity severity, std::string_view message) {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        if (const auto& container = coordinator->Container()) {
            container->Logger().Write(severity, message);
            // Without this return the message would be written to the engine log as well.
            return;
        }
    }
    switch (severity) {
    case MetaKit::LogSeverity::Error:
        Engine::Debug::LogError(std::string(message));
        break;
    case MetaKit::LogSeverity::Warning:
        Engine::Debug::LogWarning(std::string(message));
        break;
    // Severities other than Error and Warning, Info among them, become plain log lines.
    default:
        Engine::Debug::Log(std::string(message));
        break;
    }
}

}  // namespace Lirra::Leaderboards

/*
 * Gives a navigator a usable logger from construction on, and replaces it only when a non-null one
 * is passed to Initialize.
 */
#include "ui_template/ui/AbstractNavigator.h"

#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/ILogger.h"

#include <utility>

namespace Lirra::UI {

AbstractNavigator::AbstractNavigator() : _logger(std::make_shared<MetaKit::EngineLogger>()) {}

Engine::Task<void> AbstractNavigator::Initialize(std::shared_ptr<MetaKit::ILogger> logger) {
    if (logger != nullptr) {
        _logger = std::move(logger);
    }
    return Initialize();
}

}  // namespace Lirra::UI

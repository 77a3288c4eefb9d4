/*
 * Carries out the start-up life cycle without doing any sign-in work: initialisation and shutdown
 * change nothing, and a failure is just logged.
 */
#include "foundation/startup/GameCenterSystem.h"

#include "platform/engine/Log.h"
#include "platform/kit/core/ILogger.h"

namespace QuorVella {

Engine::Task<void> GameCenterSystem::InitializeAsync() {
    co_return;
}

Engine::Task<void> GameCenterSystem::InitializeFailedAsync(MetaKit::ILogger&  logger,
                                                           std::exception_ptr error) {
    // The error is not rethrown, so for the awaiting caller this task completes normally.
    logger.Error("Initalize failed when initalizing {0} : {1}", SystemName, Engine::Debug::Describe(error));
    co_return;
}

Engine::Task<void> GameCenterSystem::ShutdownAsync() {
    co_return;
}

}  // namespace QuorVella

/*
 * Mirrors the backend's evaluation of the progressions and decides nothing about unlocking
 * locally. RefreshAsync is the sole writer of _progressions: it fetches the full set, indexes it
 * by id, swaps it in and notifies the observers. Initialisation is one such refresh behind a
 * sign-in check.
 */
#include "platform/kit/systems/ProgressionSystem.h"

#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/KitRpc.h"

#include <vector>

namespace MetaKit {
namespace {

struct ProgressionsAnswer {
    std::vector<Progression> Progressions;

    void Reflect(JsonFields& json) { json("progressions", Progressions); }
};

}  // namespace

ProgressionSystem::ProgressionSystem(std::shared_ptr<ILogger>       logger,
                                     std::shared_ptr<BackendSystem> backendSystem)
    : ObservableSystem<ProgressionSystem>(logger), _logger(std::move(logger)),
      _backend(std::move(backendSystem)) {
    if (!_logger || !_backend) {
        throw Engine::ArgumentNullException("The progression system needs a logger and the backend system.");
    }
}

Engine::Task<void> ProgressionSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    RequireSignedIn(_backend, Name());
    co_await RefreshAsync();
    // Left false when the refresh throws, so initialisation can be run again; once true, further
    // calls return without a request.
    _isInitialized = true;
}

Engine::Task<void> ProgressionSystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    logger.Warning("{0}: no progressions; everything that waits on one stays locked.", Name());
    co_return;
}

Engine::Task<void> ProgressionSystem::ShutdownAsync() {
    co_return;
}

Engine::Task<void> ProgressionSystem::RefreshAsync() {
    Engine::Task<std::string> call = KitRpcAsync(_backend, Name(), Backend::KitRpc::ProgressionsGet, "{}");
    const std::string         answer = co_await call;
    // Built apart from _progressions so that a failed parse changes nothing and observers never
    // see a half-filled set.
    Engine::Dictionary<std::string, Progression> progressions;
    for (Progression& progression : Json::Parse<ProgressionsAnswer>(answer).Progressions) {
        std::string id = progression.Id;
        progressions.Set(std::move(id), std::move(progression));
    }
    // Replaces every record, so a pointer from Find must not be kept across a refresh.
    _progressions = std::move(progressions);
    NotifyObservers();
}

}  // namespace MetaKit

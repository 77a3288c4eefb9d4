#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/ObservableSystem.h"
#include "platform/kit/systems/Progression.h"

#include <memory>
#include <string>

namespace MetaKit {

class BackendSystem;
class ILogger;

// The kit's progressions, by id in the server's order, as the backend last evaluated them.
// Observable: a subscriber (the ledger) is told at once and again after every refresh.
class ProgressionSystem : public IGlobalSystem, public ObservableSystem<ProgressionSystem> {
public:
    ProgressionSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem);

    std::string Name() const override { return "ProgressionSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Needs the backend system signed in; reads the progressions.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    const Engine::Dictionary<std::string, Progression>& Progressions() const { return _progressions; }
    // The progression of `id`, or none.
    const Progression* Find(const std::string& id) const { return _progressions.Find(id); }

    // Asks the backend to evaluate the progressions anew (unlocking those whose conditions now
    // hold), then tells the subscribers.
    Engine::Task<void> RefreshAsync();

private:
    std::shared_ptr<ILogger>                     _logger;
    std::shared_ptr<BackendSystem>               _backend;
    Engine::Dictionary<std::string, Progression> _progressions;
    bool                                         _isInitialized = false;
};

}  // namespace MetaKit

#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/ObservableSystem.h"
#include "platform/kit/systems/Energy.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MetaKit {

class BackendSystem;
class ILogger;

// The kit's energies: the player's energy records, by id, as the backend last reported them (it
// refills them over time by itself). Observable: a subscriber is told at once and again after every
// refresh, grant and spend, once the new records are in.
class EnergiesSystem : public IGlobalSystem, public ObservableSystem<EnergiesSystem> {
public:
    EnergiesSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem);

    std::string Name() const override { return "EnergiesSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Needs the backend system signed in; reads the records.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    const Engine::Dictionary<std::string, Energy>& Energies() const { return _energies; }
    // The record of `energyId`, or none.
    const Energy* Find(const std::string& energyId) const;

    Engine::Task<void> RefreshAsync();
    // Amounts are hundredths. The server takes all or nothing: an unknown id is NotFound, a
    // negative amount (or, when spending, more than the record holds) BadRequest.
    Engine::Task<void> GrantAsync(Engine::Dictionary<std::string, int32_t> amounts);
    Engine::Task<void> GrantAsync(std::string energyId, int32_t amount);
    Engine::Task<void> SpendAsync(Engine::Dictionary<std::string, int32_t> amounts);
    Engine::Task<void> SpendAsync(std::string energyId, int32_t amount);

private:
    Engine::Task<void> CallAsync(std::string_view id, std::string payload);

    std::shared_ptr<ILogger>                _logger;
    std::shared_ptr<BackendSystem>          _backend;
    Engine::Dictionary<std::string, Energy> _energies;
    bool                                    _isInitialized = false;
};

}  // namespace MetaKit

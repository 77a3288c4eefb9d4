/*
 * Keeps a local copy of the player's energy records and changes it only with what the backend
 * answers. Refresh, grant and spend differ just in procedure id and payload: all end in CallAsync,
 * which sends the request, replaces the whole of _energies with the records answered and then
 * notifies the observers. No balance is worked out locally, so when calls overlap, the answer
 * handled last stands.
 */
#include "platform/kit/systems/EnergiesSystem.h"

#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/KitRpc.h"

#include <vector>

namespace MetaKit {
namespace {

struct EnergiesAnswer {
    std::vector<Energy> Energies;

    void Reflect(JsonFields& json) { json("energies", Energies); }
};

struct AmountsRequest {
    Engine::Dictionary<std::string, int32_t> Amounts;

    void Reflect(JsonFields& json) { json("amounts", Amounts); }
};

// Lets the single-energy overloads share the request path of the table ones: One("stamina", 250)
// gives a table with one entry of 250 hundredths, that is 2.5 energy.
Engine::Dictionary<std::string, int32_t> One(std::string energyId, int32_t amount) {
    Engine::Dictionary<std::string, int32_t> amounts;
    amounts.Add(std::move(energyId), amount);
    return amounts;
}

}  // namespace

EnergiesSystem::EnergiesSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem)
    : ObservableSystem<EnergiesSystem>(logger), _logger(std::move(logger)),
      _backend(std::move(backendSystem)) {
    // Tests the members, as the parameters are moved from by now; the base class was handed logger
    // without a move, so _logger still receives it.
    if (!_logger || !_backend) {
        throw Engine::ArgumentNullException("The energies system needs a logger and the backend system.");
    }
}

Engine::Task<void> EnergiesSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    RequireSignedIn(_backend, Name());
    co_await RefreshAsync();
    // Reached only when the refresh succeeded; after a failure the flag stays false and a later
    // call tries again.
    _isInitialized = true;
}

Engine::Task<void> EnergiesSystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    logger.Warning("{0}: no energy records; energy calls will fail until the next start.", Name());
    co_return;
}

Engine::Task<void> EnergiesSystem::ShutdownAsync() {
    co_return;
}

const Energy* EnergiesSystem::Find(const std::string& energyId) const {
    return _energies.Find(energyId);
}

Engine::Task<void> EnergiesSystem::CallAsync(std::string_view id, std::string payload) {
    Engine::Task<std::string>               call = KitRpcAsync(_backend, Name(), id, std::move(payload));
    const std::string                       answer = co_await call;
    // Filled aside and moved in last, so a failed call or an unreadable answer leaves the old
    // records in place.
    Engine::Dictionary<std::string, Energy> energies;
    for (Energy& energy : Json::Parse<EnergiesAnswer>(answer).Energies) {
        // The key is copied out first because the record it belongs to is moved from in the next
        // statement.
        std::string energyId = energy.Id;
        energies.Set(std::move(energyId), std::move(energy));
    }
    _energies = std::move(energies);
    NotifyObservers();
}

Engine::Task<void> EnergiesSystem::RefreshAsync() {
    return CallAsync(Backend::KitRpc::EnergiesGet, "{}");
}

Engine::Task<void> EnergiesSystem::GrantAsync(Engine::Dictionary<std::string, int32_t> amounts) {
    return CallAsync(Backend::KitRpc::EnergiesGrant, Json::Write(AmountsRequest{std::move(amounts)}));
}

Engine::Task<void> EnergiesSystem::GrantAsync(std::string energyId, int32_t amount) {
    return GrantAsync(One(std::move(energyId), amount));
}

Engine::Task<void> EnergiesSystem::SpendAsync(Engine::Dictionary<std::string, int32_t> amounts) {
    return CallAsync(Backend::KitRpc::EnergiesSpend, Json::Write(AmountsRequest{std::move(amounts)}));
}

Engine::Task<void> EnergiesSystem::SpendAsync(std::string energyId, int32_t amount) {
    return SpendAsync(One(std::move(energyId), amount));
}

}  // namespace MetaKit

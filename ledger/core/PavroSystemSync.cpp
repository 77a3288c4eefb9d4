// The ledger's life cycle and its exchange with the backend: initialisation, synchronisation,
// refresh, and the local deltas in the device preferences.
#include "ledger/core/PavroSystem.h"

#include "ledger/core/ErrorText.h"
#include "ledger/timers/TimerSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TembuPavro::Core {
namespace {

using MetaKit::Json;

bool SameCreation(const EntityCreationData& a, const EntityCreationData& b) {
    if (a.EntityId != b.EntityId || a.EntityType != b.EntityType || a.InitialLevel != b.InitialLevel ||
        a.AdditionalProperties.Count() != b.AdditionalProperties.Count()) {
        return false;
    }
    for (const auto& [key, value] : a.AdditionalProperties) {
        const std::string* other = b.AdditionalProperties.Find(key);
        if (other == nullptr || *other != value) {
            return false;
        }
    }
    return true;
}

// The largest saved resource delta taken at load: 2^53, the largest whole number every JSON reader
// keeps exact.
constexpr int64_t MaxSavedResourceDelta = int64_t{1} << 53;

// A damaged ledger preference stops the ledger rather than lose the money it records; the error
// names the key, so the device's file can be mended.
template <class T>
T ReadPreference(const char* key, const char* fallback) {
    try {
        return Json::Parse<T>(Engine::PlayerPrefs::GetString(key, fallback));
    } catch (const MetaKit::JsonException& error) {
        throw MetaKit::JsonException(fmt::format("the saved \"{}\" cannot be read: {}", key, error.what()));
    }
}

// The deltas that remain once a batch settled, as one preference, so the step that writes them and
// ends the batch can be finished after an interruption.
struct SettlementRecord {
    Engine::Dictionary<std::string, int64_t> Resources;
    std::vector<EntityCreationData>          Creations;
    std::vector<std::string>                 Consumes;
    Engine::Dictionary<std::string, int64_t> LevelSets;

    void Reflect(MetaKit::JsonFields& json) {
        json("resources", Resources);
        json("creations", Creations);
        json("consumes", Consumes);
        json("level_sets", LevelSets);
    }
};

// The backend answered and refused the batch: sent again it would be refused again. A lost or
// expired session, a missing procedure or a failure of the backend itself says nothing about the
// batch, which then goes again like one whose answer was lost.
bool IsRefusal(const MetaKit::BackendException& error) {
    if (dynamic_cast<const MetaKit::BackendConnectionException*>(&error) != nullptr) {
        return false;
    }
    switch (error.Status()) {
    case MetaKit::BackendStatus::BadRequest:
    case MetaKit::BackendStatus::Forbidden:
    case MetaKit::BackendStatus::Conflict:
        return true;
    default:
        return false;
    }
}

// The state's JSON is long: it is built only when the engine log would print it.
bool DebugLogOn() {
    return Engine::Debug::Level() <= Engine::LogLevel::Info;
}

}  // namespace

// Releases the synchronisation lock when the flow leaves, on every path.
class PavroSystem::LockRelease {
public:
    explicit LockRelease(Engine::SemaphoreSlim& semaphore) : _semaphore(&semaphore) {}
    ~LockRelease() { Release(); }
    LockRelease(const LockRelease&) = delete;
    LockRelease& operator=(const LockRelease&) = delete;

    void Release() {
        if (_semaphore != nullptr) {
            std::exchange(_semaphore, nullptr)->Release();
        }
    }

private:
    Engine::SemaphoreSlim* _semaphore;
};

// --- Life cycle ----------------------------------------------------------------------------------

Engine::Task<void> PavroSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    if (!_backendSystem || !_backendSystem->IsInitialized() || !_progressionSystem ||
        !_progressionSystem->IsInitialized()) {
        throw Engine::InvalidOperationException(
            "PavroSystem Initialize Failed: BackendSystem and ProgressionSystem must be initialized before "
            "PavroSystem.");
    }
    const std::shared_ptr<MetaKit::Session>& session = _backendSystem->CurrentSession();
    if (session && session->Created()) {
        // A new account starts clean, whatever another account left on this device.
        for (const char* key :
             {ResourcesDeltaKey, PartialConsumptionsKey, EntityCreationsDeltaKey, EntityUpgradesDeltaKey,
              EntityConsumesDeltaKey, EntityLevelSetDeltaKey, SyncInFlightKey}) {
            Engine::PlayerPrefs::DeleteKey(key);
        }
    }

    Engine::Task<std::string> configCall = CallAsync(RPC_ID_PAVRO_GET_CONFIG, "");
    const std::string         configText = co_await configCall;
    PavroConfig               config = Json::Parse<PavroConfig>(configText);
    DefinitionTable           definitions;
    for (auto& [type, definition] : config.Definitions) {
        definition.Id = type;
        definitions.Set(type, std::make_shared<const PavroEntityConfigDefinition>(std::move(definition)));
    }
    config.Definitions.Clear();
    for (auto& [entityId, instance] : config.Instances) {
        instance.EntityId = entityId;
    }
    _pavroConfig = std::move(config);
    _entityDefinitions = std::move(definitions);
    _baseResources.Clear();
    _netResources.Clear();
    _resourcesDelta.Clear();
    for (const auto& [resourceId, resource] : _pavroConfig.Resources) {
        _baseResources.Set(resourceId, 0);
        _netResources.Set(resourceId, 0);
        _resourcesDelta.Set(resourceId, 0);
    }

    LoadDeltas();
    DropUndefinedCreations();
    PavroState state;
    if (_syncInFlight) {
        // The last batch's outcome is unknown: sending it again tells, and its answer (or, when it
        // is refused, the state read in its place) is the state.
        Engine::Task<PavroState> resolve = SendInFlightAsync();
        PavroState               settled = co_await resolve;
        state = std::move(settled);
    } else {
        Engine::Task<std::string> stateCall = CallAsync(RPC_ID_GET_STATE, "");
        const std::string         stateText = co_await stateCall;
        state = Json::Parse<PavroState>(stateText);
    }
    Engine::Task<void> progressions = _progressionSystem->RefreshAsync();
    co_await progressions;

    ApplyDeltas(state, LiveDeltas());
    Recalculate(state);
    ProcessStartupTimedUpgrades(state);
    Publish(std::move(state));
    _progressionObserver =
        _progressionSystem->Subscribe(static_cast<MetaKit::IObserver<MetaKit::ProgressionSystem>&>(*this));
    _isInitialized = true;
    OnInitialized.Invoke();
}

Engine::Task<void> PavroSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                      std::exception_ptr error) {
    _logger->Error("PavroSystem Initialize Failed: {0}, {1}", ErrorText::Message(error),
                   ErrorText::Trace(error));
    return Engine::Task<void>::FromException(error);
}

Engine::Task<void> PavroSystem::ShutdownAsync() {
    _progressionObserver.Dispose();
    SaveChangedDeltas();
    return Engine::Task<void>::CompletedTask();
}

// --- Synchronisation -----------------------------------------------------------------------------

Engine::Task<void> PavroSystem::SyncAsync(bool force, bool /*silent*/) {
    if (_syncSemaphore.CurrentCount() == 0 && !force) {
        _logger->Info("SyncAsync() already in progress, ignoring this call.");
        co_return;
    }
    _logger->Info("SyncAsync(force = {0})", force);
    Engine::Task<void> wait = _syncSemaphore.WaitAsync();
    co_await wait;
    LockRelease lock(_syncSemaphore);
    LogState("previousState");
    try {
        bool sent = false;
        if (_syncInFlight) {
            // What was sent before must be settled before anything newer goes.
            Engine::Task<PavroState> resolve = SendInFlightAsync();
            PavroState               settled = co_await resolve;
            Publish(std::move(settled));
            sent = true;
        }
        PavroBasicSyncRequest request = SnapshotDeltas();
        if (request.IsEmpty() && !sent) {
            _logger->Info("SyncAsync() no changes to sync, returning.");
            co_return;
        }
        if (!request.IsEmpty()) {
            // What the batch carries is saved before it leaves: settling it subtracts it from the
            // saved deltas.
            SaveChangedDeltas();
            // The batch's number tells batches of one millisecond apart; a count at the end of 32
            // bits or below none (a damaged store) starts over rather than overflow.
            int32_t last = Engine::PlayerPrefs::GetInt(SyncCounterKey, 0);
            if (last < 0 || last == std::numeric_limits<int32_t>::max()) {
                _logger->Warning(
                    "PavroSystem: the saved \"{0}\" of {1} cannot count on; it starts over at 1.",
                    SyncCounterKey, last);
                last = 0;
            }
            const int32_t number = last + 1;
            Engine::PlayerPrefs::SetInt(SyncCounterKey, number);
            request.SyncId = fmt::format("{}-{}", Engine::WallClock::UtcNowMs(), number);
            _syncInFlight = std::move(request);
            SaveSyncInFlight();
            // The backend applies the batch at once and for good: the preferences must hold it as
            // in flight first, through a power cut too. The frame's commit syncs it; the request
            // leaves in the next scheduler pass, so it reaches the backend after that commit even
            // when this frame's pass is still to come.
            Engine::PlayerPrefs::Save();
            Engine::Task<void> committed = Engine::NextFrame();
            co_await committed;
            Engine::Task<PavroState> send = SendInFlightAsync();
            PavroState               answered = co_await send;
            Publish(std::move(answered));
        }
    } catch (const std::exception& error) {
        _logger->Error("SyncAsync() failed: {0}", error.what());
    }
    lock.Release();
    LogState("newState");
}

Engine::Task<void> PavroSystem::RefreshAsync() {
    Engine::Task<void> wait = _syncSemaphore.WaitAsync();
    co_await wait;
    LockRelease               lock(_syncSemaphore);
    std::optional<PavroState> state;
    try {
        if (_syncInFlight) {
            // The backend's state may or may not hold the unsettled batch; settling it first gives a
            // state that certainly does, so nothing is counted twice.
            Engine::Task<PavroState> resolve = SendInFlightAsync();
            PavroState               settled = co_await resolve;
            state = std::move(settled);
        } else {
            Engine::Task<std::string> call = CallAsync(RPC_ID_GET_STATE, "");
            const std::string         answer = co_await call;
            state = Json::Parse<PavroState>(answer);
        }
        Engine::Task<void> progressions = _progressionSystem->RefreshAsync();
        co_await progressions;
    } catch (const std::exception& error) {
        _logger->Error("RefreshAsync() failed: {0}", error.what());
    }
    if (!state) {
        co_return;
    }
    // A state taken is published even when the kit's refresh failed after it: a settled batch has
    // already left the deltas. Deltas made during the waits count too.
    try {
        ApplyDeltas(*state, LiveDeltas());
        Recalculate(*state);
        Publish(std::move(*state));
    } catch (const std::exception& error) {
        _logger->Error("RefreshAsync() failed: {0}", error.what());
    }
}

Engine::Task<std::string> PavroSystem::CallAsync(std::string rpcId, std::string payload) {
    if (!_backendSystem) {
        throw Engine::InvalidOperationException("PavroSystem has no BackendSystem to call.");
    }
    Engine::Task<std::string> call = _backendSystem->Client()->RpcAsync(_backendSystem->CurrentSession(),
                                                                        std::move(rpcId), std::move(payload));
    std::string               answer = co_await call;
    co_return answer;
}

PavroBasicSyncRequest PavroSystem::SnapshotDeltas() const {
    PavroBasicSyncRequest request;
    for (const auto& [resourceId, amount] : _resourcesDelta) {
        // The backend refuses resources it does not configure; such a delta stays where it is.
        if (amount != 0 && _pavroConfig.Resources.ContainsKey(resourceId)) {
            request.Resources.Set(resourceId, amount);
        }
    }
    request.EntityConsumes = _entityConsumesDeltas;
    request.EntityLevelSets = _entityLevelSetDeltas;
    request.EntityGrants = _entityCreationsDeltas;
    return request;
}

Engine::Task<PavroState> PavroSystem::SendInFlightAsync() {
    const PavroBasicSyncRequest sent = *_syncInFlight;
    std::string                 payload = Json::Write(sent);
    if (DebugLogOn()) {
        Engine::Debug::Log(payload);
    }
    std::optional<std::string> answer;
    std::string                refusal;
    try {
        Engine::Task<std::string> call = CallAsync(RPC_ID_PAVRO_BASIC_SYNC, payload);
        std::string               answered = co_await call;
        answer = std::move(answered);
    } catch (const MetaKit::BackendException& error) {
        if (!IsRefusal(error)) {
            throw;
        }
        refusal = error.what();
    }

    if (!answer) {
        _logger->Error(
            "SyncAsync() refused: the backend refused the batch [{0}], which is dropped with everything it "
            "held: {1}. The backend said: {2}",
            sent.SyncId.value_or(""), payload, refusal);
        SettleInFlight(RemainingAfter(sent));
        Engine::Task<PavroState> read = ReadStateAsync();
        PavroState               state = co_await read;
        co_return state;
    }

    // Nothing changes until the answer is read and the new state computed: an answer that cannot be
    // taken leaves the batch in flight, to be sent again unchanged.
    PavroState state = Json::Parse<PavroState>(*answer);
    Deltas     remaining = RemainingAfter(sent);
    ApplyDeltas(state, remaining);
    Recalculate(state);
    SettleInFlight(std::move(remaining));
    co_return state;
}

Engine::Task<PavroState> PavroSystem::ReadStateAsync() {
    Engine::Task<std::string> call = CallAsync(RPC_ID_GET_STATE, "");
    const std::string         answer = co_await call;
    PavroState                state = Json::Parse<PavroState>(answer);
    ApplyDeltas(state, LiveDeltas());
    Recalculate(state);
    co_return state;
}

void PavroSystem::SettleInFlight(Deltas remaining) {
    // The remaining deltas go first into one record: a restart that finds it finishes the step
    // from it, so the batch is never subtracted twice, nor sent again after it settled.
    SettlementRecord record{std::move(remaining.Resources), std::move(remaining.Creations),
                            std::move(remaining.Consumes), std::move(remaining.LevelSets)};
    Engine::PlayerPrefs::SetString(SyncSettlementKey, Json::Write(record));
    _resourcesDelta = std::move(record.Resources);
    _entityCreationsDeltas = std::move(record.Creations);
    _entityConsumesDeltas = std::move(record.Consumes);
    _entityLevelSetDeltas = std::move(record.LevelSets);
    _syncInFlight.reset();
    FinishSettlement();
}

void PavroSystem::FinishSettlement() {
    WriteKeys(SavedResources | SavedCreations | SavedConsumes | SavedLevelSets);
    Engine::PlayerPrefs::DeleteKey(SyncInFlightKey);
    Engine::PlayerPrefs::DeleteKey(SyncSettlementKey);
}

void PavroSystem::DropUndefinedCreations() {
    const auto undefined = [this](const EntityCreationData& creation) {
        return !_entityDefinitions.ContainsKey(creation.EntityType);
    };
    for (const EntityCreationData& creation : _entityCreationsDeltas) {
        if (undefined(creation)) {
            _logger->Warning(
                "PavroSystem: the pending creation of [{0}] is of the entity type [{1}], which the "
                "configuration no longer defines; the backend would refuse it, so it is dropped.",
                creation.EntityId, creation.EntityType);
        }
    }
    if (std::erase_if(_entityCreationsDeltas, undefined) > 0) {
        _changedKeys |= SavedCreations;
    }
    // Taken out of the batch in flight too: the backend answers a batch it applied already with
    // its state whatever the batch holds, and applies one it has not seen without them.
    if (_syncInFlight && std::erase_if(_syncInFlight->EntityGrants, undefined) > 0) {
        SaveSyncInFlight();
    }
}

PavroSystem::Deltas PavroSystem::LiveDeltas() const {
    return Deltas{_resourcesDelta, _entityCreationsDeltas, _entityConsumesDeltas, _entityLevelSetDeltas};
}

PavroSystem::Deltas PavroSystem::RemainingAfter(const PavroBasicSyncRequest& sent) const {
    Deltas remaining = LiveDeltas();
    // Amounts added while the batch was away remain.
    for (const auto& [resourceId, amount] : sent.Resources) {
        if (int64_t* live = remaining.Resources.Find(resourceId)) {
            *live -= amount;
        }
    }
    // The batch's creations are the first ones of the list, so the first equal record is the sent one.
    for (const EntityCreationData& creation : sent.EntityGrants) {
        const auto found =
            std::find_if(remaining.Creations.begin(), remaining.Creations.end(),
                         [&creation](const EntityCreationData& c) { return SameCreation(c, creation); });
        if (found != remaining.Creations.end()) {
            remaining.Creations.erase(found);
        }
    }
    for (const std::string& entityId : sent.EntityConsumes) {
        const auto found = std::find(remaining.Consumes.begin(), remaining.Consumes.end(), entityId);
        if (found != remaining.Consumes.end()) {
            remaining.Consumes.erase(found);
        }
    }
    // A level set changed while the batch was away is newer than the one sent: it stays.
    for (const auto& [entityId, level] : sent.EntityLevelSets) {
        if (const int64_t* live = remaining.LevelSets.Find(entityId); live != nullptr && *live == level) {
            remaining.LevelSets.Remove(entityId);
        }
    }
    return remaining;
}

void PavroSystem::ApplyDeltas(PavroState& state, const Deltas& deltas) const {
    // Removals first: an entity removed and then created again under its id is the new one. Each
    // step is idempotent, so applying the same deltas twice changes nothing more.
    for (const std::string& entityId : deltas.Consumes) {
        state.Entities.Remove(entityId);
    }
    for (const EntityCreationData& creation : deltas.Creations) {
        const auto* definition = _entityDefinitions.Find(creation.EntityType);
        if (state.Entities.ContainsKey(creation.EntityId) || definition == nullptr) {
            continue;
        }
        PavroEntityData record;
        record.EntityId = creation.EntityId;
        record.EntityType = creation.EntityType;
        record.Level = creation.InitialLevel;
        record.Definition = *definition;
        record.AdditionalProperties = creation.AdditionalProperties;
        state.Entities.Set(creation.EntityId, std::move(record));
    }
    for (const auto& [entityId, level] : deltas.LevelSets) {
        if (PavroEntityData* record = state.Entities.Find(entityId)) {
            record->Level = static_cast<int32_t>(level);
        }
    }
}

void PavroSystem::LogState(const char* label) const {
    if (!DebugLogOn()) {
        return;
    }
    Engine::Debug::Log(label);
    Engine::Debug::Log(Json::Write(CurrentState()));
}

// --- Persistence ---------------------------------------------------------------------------------

void PavroSystem::SaveChangedDeltas() {
    WriteKeys(_changedKeys);
}

void PavroSystem::WriteKeys(uint32_t keys) {
    // Cleared first: a write that throws is not retried every frame.
    _changedKeys &= ~keys;
    if ((keys & SavedResources) != 0) {
        Engine::PlayerPrefs::SetString(ResourcesDeltaKey, Json::Write(_resourcesDelta));
    }
    if ((keys & SavedCreations) != 0) {
        Engine::PlayerPrefs::SetString(EntityCreationsDeltaKey, Json::Write(_entityCreationsDeltas));
    }
    if ((keys & SavedUpgrades) != 0) {
        Engine::PlayerPrefs::SetString(EntityUpgradesDeltaKey, Json::Write(_entityUpgradesDeltas));
    }
    if ((keys & SavedConsumes) != 0) {
        Engine::PlayerPrefs::SetString(EntityConsumesDeltaKey, Json::Write(_entityConsumesDeltas));
    }
    if ((keys & SavedLevelSets) != 0) {
        Engine::PlayerPrefs::SetString(EntityLevelSetDeltaKey, Json::Write(_entityLevelSetDeltas));
    }
    if ((keys & SavedPartials) != 0) {
        Engine::PlayerPrefs::SetString(PartialConsumptionsKey, Json::Write(_partialTransactions));
    }
    if ((keys & SavedUpgrading) != 0) {
        Engine::PlayerPrefs::SetString(EntitiesCurrentlyUpgradingKey,
                                       Json::Write(_entitiesCurrentlyUpgrading));
    }
}

void PavroSystem::SaveSyncInFlight() {
    if (_syncInFlight) {
        Engine::PlayerPrefs::SetString(SyncInFlightKey, Json::Write(*_syncInFlight));
    } else {
        Engine::PlayerPrefs::DeleteKey(SyncInFlightKey);
    }
}

void PavroSystem::LoadDeltas() {
    auto resources = ReadPreference<Engine::Dictionary<std::string, int64_t>>(ResourcesDeltaKey, "{}");
    auto creations = ReadPreference<std::vector<EntityCreationData>>(EntityCreationsDeltaKey, "[]");
    auto upgrades = ReadPreference<std::vector<std::string>>(EntityUpgradesDeltaKey, "[]");
    auto consumes = ReadPreference<std::vector<std::string>>(EntityConsumesDeltaKey, "[]");
    auto levelSets = ReadPreference<Engine::Dictionary<std::string, int64_t>>(EntityLevelSetDeltaKey, "{}");
    auto reservations =
        ReadPreference<Engine::Dictionary<std::string, CostTable>>(PartialConsumptionsKey, "{}");
    auto upgrading = ReadPreference<std::vector<std::string>>(EntitiesCurrentlyUpgradingKey, "[]");
    // A reservation holds part of a price, which is more than nothing and fits 32 bits; one outside
    // that (a damaged save) is released, so the area asks for its whole price again.
    std::vector<std::string> released;
    for (const auto& [transactionId, reservation] : reservations) {
        for (const auto& [resourceId, amount] : reservation) {
            if (amount <= 0 || amount > std::numeric_limits<int32_t>::max()) {
                _logger->Warning(
                    "PavroSystem: the saved \"{0}\" reserves {1} {2} under [{3}]; the reservation "
                    "is released.",
                    PartialConsumptionsKey, amount, resourceId, transactionId);
                released.push_back(transactionId);
                break;
            }
        }
    }
    for (const std::string& transactionId : released) {
        reservations.Remove(transactionId);
    }
    std::optional<PavroBasicSyncRequest> inFlight;
    if (Engine::PlayerPrefs::HasKey(SyncInFlightKey)) {
        inFlight = ReadPreference<PavroBasicSyncRequest>(SyncInFlightKey, "{}");
    }
    const bool settling = Engine::PlayerPrefs::HasKey(SyncSettlementKey);
    if (settling) {
        // The last run stopped while it settled a batch: the record holds the deltas that remain.
        auto record = ReadPreference<SettlementRecord>(SyncSettlementKey, "{}");
        resources = std::move(record.Resources);
        creations = std::move(record.Creations);
        consumes = std::move(record.Consumes);
        levelSets = std::move(record.LevelSets);
        inFlight.reset();
    }
    for (const auto& [resourceId, resource] : _pavroConfig.Resources) {
        resources.TryAdd(resourceId, 0);
    }
    for (auto& [resourceId, amount] : resources) {
        // A delta is what this device earned or spent since its last sync. Past 2^53 (no play comes
        // near it) it is a damaged save, whose sum with the balance could pass 64 bits: it is dropped.
        if (amount > MaxSavedResourceDelta || amount < -MaxSavedResourceDelta) {
            _logger->Warning("PavroSystem: the saved \"{0}\" holds {1} {2}, outside -{3} to {3}; that delta "
                             "is dropped.",
                             settling ? SyncSettlementKey : ResourcesDeltaKey, amount, resourceId,
                             MaxSavedResourceDelta);
            amount = 0;
        }
        if (!_pavroConfig.Resources.ContainsKey(resourceId)) {
            _logger->Warning(
                "PavroSystem: the saved delta of [{0}] ({1}) names a resource the configuration does not "
                "list; it is kept but not sent.",
                resourceId, amount);
        }
    }
    // A level is a 32-bit count from 0; one past that (a damaged save) would be cut to a wrong,
    // possibly negative, level: that level set is dropped and the backend's level stays.
    std::vector<std::string> wrongLevels;
    for (const auto& [entityId, level] : levelSets) {
        if (level < 0 || level > std::numeric_limits<int32_t>::max()) {
            _logger->Warning(
                "PavroSystem: the saved \"{0}\" sets [{1}] to level {2}, outside 0 to {3}; that level "
                "set is dropped.",
                settling ? SyncSettlementKey : EntityLevelSetDeltaKey, entityId, level,
                std::numeric_limits<int32_t>::max());
            wrongLevels.push_back(entityId);
        }
    }
    for (const std::string& entityId : wrongLevels) {
        levelSets.Remove(entityId);
    }
    _resourcesDelta = std::move(resources);
    _entityCreationsDeltas = std::move(creations);
    _entityUpgradesDeltas = std::move(upgrades);
    _entityConsumesDeltas = std::move(consumes);
    _entityLevelSetDeltas = std::move(levelSets);
    _partialTransactions = std::move(reservations);
    _entitiesCurrentlyUpgrading = std::move(upgrading);
    _syncInFlight = std::move(inFlight);
    _changedKeys = 0;
    if (settling) {
        _logger->Info("PavroSystem: finishing the settlement of the last batch, which the previous run left "
                      "half-written.");
        FinishSettlement();
    }
}

}  // namespace TembuPavro::Core

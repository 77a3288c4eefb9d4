#pragma once

#include "ledger/core/EntityAutoTriggerData.h"
#include "ledger/core/EntityChangeType.h"
#include "ledger/core/EntityCreationData.h"
#include "ledger/core/IPavroSystem.h"
#include "ledger/core/PavroBasicSyncRequest.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroProgression.h"
#include "ledger/core/PavroState.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/IObserver.h"
#include "platform/kit/core/ObservableSystem.h"
#include "platform/kit/core/Subscription.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {
class BackendSystem;
class ILogger;
class ProgressionSystem;
}  // namespace MetaKit

namespace TembuPavro::Systems {
class TimerSystem;
}

namespace TembuPavro::Core {

// The game's ledger of resources (every currency) and entities (everything with a level), offline
// first: every grant, spending, creation, upgrade and level change is applied to memory at once,
// recorded as a local delta, saved to the device preferences and announced; the backend learns of
// the deltas when the ledger synchronises.
//
// Net balance of a configured resource = base (what the backend held in the last state) + local
// delta - everything reserved under partial payments. An entity operation works on a copy of the
// state, recalculates it (upgradability, unlock conditions), saves its deltas and then publishes
// the result: removals, then per-entity announcements in table order, then the resource handlers,
// then the observers. An operation that fails (an unknown resource, a missing definition, a
// refused upgrade) changes nothing.
//
// Synchronisation sends every pending delta in one batch under a one-slot lock and takes the
// backend's answer, a complete state that includes the batch, as the new base; what arrived during
// the call stays pending. A batch whose outcome is unknown (no answer came, or its answer could
// not be read) is kept, in memory and in the preferences, and sent again unchanged, under the same
// id, before anything newer: the backend applies a batch once, so nothing is lost or doubled. A
// batch the backend refuses (it answered with a refusal: a balance would fall below zero, an
// unknown type) would be refused again every time, so it is dropped with an error naming what it
// held, and the backend's state is read in place of an answer; what was recorded after it stays
// pending. Settling a batch, accepted or refused, is one atomic step in the preferences.
//
// The deltas are written to the preferences once per frame (at its end), only the keys that
// changed, and at once before a batch leaves, when a batch settles, at shutdown and when the
// ledger is destroyed; an operation itself costs nothing in the number of pending deltas. Inside a
// frame every one of these writes joins the frame's commit of the preferences, with the saved
// documents and whatever else the frame changed, so a crash leaves the deltas, the reservations
// and the documents as one frame left them. A batch in flight reaches the backend only after the
// frame that recorded it has committed (and synced) it.
//
// Everything runs on the main thread. The entity operations return tasks that are already
// complete; their errors are thrown by the call itself.
class PavroSystem : public MetaKit::IGlobalSystem,
                    public MetaKit::ObservableSystem<PavroSystem>,
                    public MetaKit::IObserver<MetaKit::ProgressionSystem>,
                    public IPavroSystem {
public:
    static constexpr const char* RPC_ID_PAVRO_GET_CONFIG = "rpc_pavro_get_config";
    static constexpr const char* RPC_ID_GET_STATE = "rpc_pavro_get_state";
    static constexpr const char* RPC_ID_PAVRO_BASIC_SYNC = "rpc_pavro_basic_sync";
    static constexpr const char* RPC_ID_PAVRO_GET_RESOURCES = "rpc_pavro_consume_entities";  // never called
    static constexpr const char* RPC_ID_PAVRO_SYNC = "rpc_pavro_sync";                       // never called

    // Device preferences, each a JSON text.
    static constexpr const char* ResourcesDeltaKey = "pavro-resources-delta";
    static constexpr const char* PartialConsumptionsKey = "pavro-partial-consumptions";
    static constexpr const char* EntityCreationsDeltaKey = "pavro-entity-creations-delta";
    static constexpr const char* EntityUpgradesDeltaKey = "pavro-entity-upgrades-delta";
    static constexpr const char* EntityConsumesDeltaKey = "pavro-entity-consumes-delta";
    static constexpr const char* EntityLevelSetDeltaKey = "pavro-entity-level-set-delta";
    static constexpr const char* EntitiesCurrentlyUpgradingKey = "pavro-entities-currently-upgrading";
    // The batch whose outcome is unknown, with its id; absent when there is none.
    static constexpr const char* SyncInFlightKey = "pavro-sync-in-flight";
    // Numbers the batches (an int), so each has an id of its own.
    static constexpr const char* SyncCounterKey = "pavro-sync-counter";
    // The deltas that remain once the batch in flight settled, written before the delta keys and
    // removed after them and the batch: found at start-up, it finishes that step.
    static constexpr const char* SyncSettlementKey = "pavro-sync-settlement";
    static constexpr const char* EntityUpgradeTimerPrefix = "pavro-entity-upgrade-timer-";

    // The kit's backend system and progression system, a timer system or none (the game passes
    // none, which refuses timed upgrades), and the logger. Throws ArgumentNullException without a
    // logger.
    PavroSystem(std::shared_ptr<MetaKit::BackendSystem>     backendSystem,
                std::shared_ptr<MetaKit::ProgressionSystem> progressionSystem,
                std::shared_ptr<Systems::TimerSystem> timerSystem, std::shared_ptr<MetaKit::ILogger> logger);
    ~PavroSystem() override;

    // --- The kit's system contract ---------------------------------------------------------------
    std::string Name() const override { return "PavroSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Loads the configuration and the player's state and applies the saved deltas. Completes at once
    // when already initialised; after a failure a new call runs every step again.
    virtual Engine::Task<void> InitializeAsync() override;
    // Logs "PavroSystem Initialize Failed: {0}, {1}" and fails with the same error.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    // Ends the subscription to the kit's progressions and writes what is pending.
    Engine::Task<void> ShutdownAsync() override;
    // Raised once, when an initialisation succeeds.
    Engine::Signal<> OnInitialized;

    // --- Reading (the live tables) ---------------------------------------------------------------
    // Resource id -> net balance, for every configured resource, in configuration order.
    const Engine::Dictionary<std::string, int64_t>&             Resources() const { return _netResources; }
    const Engine::Dictionary<std::string, PavroResourceConfig>& ResourceConfigs() const override;
    const DefinitionTable& EntityDefinitions() const override { return _entityDefinitions; }
    const Engine::Dictionary<std::string, PavroEntityConfigInstance>&
                            PredefinedEntityInstances() const override;
    const ProgressionTable& PavroProgressionsDefinitions() const;
    const EntityTable&      PavroEntitiesData() const override { return _pavroEntitiesData; }
    const ProgressionTable& PavroProgressions() const override { return _pavroProgressions; }
    // True when every net balance covers its amount. Throws KeyNotFoundException for a resource the
    // configuration does not list.
    bool HaveEnoughResources(const CostTable& costs) const;
    // The reservation held under the id, or none.
    const CostTable* GetPartialConsumption(const std::string& transactionId) const override;

    // The pending work, as saved.
    const Engine::Dictionary<std::string, int64_t>& ResourcesDelta() const { return _resourcesDelta; }
    const std::vector<EntityCreationData>& EntityCreationsDeltas() const { return _entityCreationsDeltas; }
    const std::vector<std::string>&        EntityConsumesDeltas() const { return _entityConsumesDeltas; }
    const Engine::Dictionary<std::string, int64_t>& EntityLevelSetDeltas() const {
        return _entityLevelSetDeltas;
    }
    const Engine::Dictionary<std::string, CostTable>& PartialTransactions() const {
        return _partialTransactions;
    }
    const std::vector<std::string>& EntitiesCurrentlyUpgrading() const { return _entitiesCurrentlyUpgrading; }
    // The batch sent whose outcome is still unknown, or none.
    const std::optional<PavroBasicSyncRequest>& SyncInFlight() const { return _syncInFlight; }
    // The base amounts: what the backend held in the last state taken.
    const Engine::Dictionary<std::string, int64_t>& BaseResources() const { return _baseResources; }
    // Writes the deltas changed since the last write to the preferences now, instead of at the end
    // of the frame.
    void SaveChangedDeltas();

    // --- Resources -------------------------------------------------------------------------------
    // Adds the amounts. Entries of 0 and empty ids are skipped. A negative amount that would take a
    // net balance below zero cancels the whole grant (logged). Throws KeyNotFoundException, changing
    // nothing, for a resource the configuration does not list.
    void GrantResources(const CostTable& resources) override;
    // Spends the amounts, all or nothing: a shortage of any entry is logged and changes nothing.
    void ConsumeResources(const CostTable& resourcesToConsume) override;
    // Reserves the amounts under the transaction id, adding to what it holds. A reservation that a
    // net balance does not cover is refused (logged), so settling it as spending can never take the
    // backend's balance below zero.
    void PartiallyConsumeResources(const std::string& transactionId, const CostTable& resources) override;
    // Ends the reservation; with `consumeOnServer` its amounts become spending. Calls no resource
    // handler: the caller's next operation publishes.
    void SettlePartialConsumption(const std::string& transactionId, bool consumeOnServer) override;

    // --- Entities --------------------------------------------------------------------------------
    // Creates the records the ledger lacks. A creation of an id the ledger or this list already
    // holds is skipped; one of an undefined type, or whose level is outside the type's range, is
    // logged and skipped.
    virtual Engine::Task<void> CreateEntitiesAsync(std::vector<EntityCreationData> entitiesToCreate) override;
    // Removes the entities and their level-follow rules; each is announced Consumed first.
    virtual Engine::Task<void> ConsumeEntitiesAsync(std::vector<std::string> entitiesToConsume) override;
    // Raises the entity one level against its next-level cost (an upgrade without a cost is free).
    // Throws InvalidOperationException, changing nothing, when it does not exist, is not
    // upgradable, cannot be afforded, or the level needs a timer system that is not there.
    virtual Engine::Task<void> UpgradeEntityAsync(const std::string& entityId) override;
    virtual std::string        GetEntityUpgradeTimerId(const std::string& entityId) const;
    virtual std::string        GetEntityIdFromTimerId(const std::string& timerId) const;
    // Sets the level without cost; nothing happens for an id the ledger lacks. Throws
    // ArgumentOutOfRangeException, changing nothing, for a level below 0 or above the type's
    // maximum, which the backend would refuse.
    virtual Engine::Task<void> SetEntityLevelAsync(const std::string& entityId, int32_t level) override;
    // The kit's progression system never completes or fails: both throw NotImplementedException.
    virtual void OnCompleted() override;
    virtual void OnError(std::exception_ptr error) override;
    // Finishes a timed upgrade at once, running or completed.
    virtual void ClaimTimedEntityUpgrade(const std::string& entityId);
    // Makes `entityId` follow the level of `triggerEntityId`; a second rule for the same pair keeps
    // the first one's kind.
    void RegisterAutoTrigger(const std::string& entityId, const std::string& triggerEntityId,
                             AutoTriggerType autoTriggerType) override;
    // Evaluates the condition against the live records (the result is written into it).
    PavroProgression& EvaluateProgression(PavroProgression& progression);

    // --- Subscriptions ---------------------------------------------------------------------------
    // Handlers of one entity run in subscription order; one that throws is logged and ends that
    // announcement. An empty entity id is ignored (an invalid token comes back).
    Engine::SignalToken SubscribeToEntityChanges(const std::string& entityId, EntityChangeAction action,
                                                 std::weak_ptr<const void> owner = {}) override;
    bool UnsubscribeFromEntityChanges(const std::string& entityId, Engine::SignalToken token) override;
    // Each handler runs in its own guard: one that throws is logged and the next still runs.
    Engine::SignalToken SubscribeToResourcesChanges(ResourcesChangeAction     action,
                                                    std::weak_ptr<const void> owner = {}) override;
    bool                UnsubscribeFromResourcesChanges(Engine::SignalToken token) override;

    // Every change that carries Upgraded, with the live record.
    Engine::Signal<const std::shared_ptr<PavroEntityData>&> OnEntityUpgraded;
    // Each granted amount (before the net balances change).
    Engine::Signal<const std::string&, int64_t> OnResourceCollected;
    // Each spent amount (before the net balances change); upgrade costs are not announced.
    Engine::Signal<const std::string&, int64_t> OnResourceSpent;

    // --- Backend ---------------------------------------------------------------------------------
    // Sends the pending deltas. An unforced call while a synchronisation or refresh runs is skipped;
    // a forced one waits its turn. Failures are logged and keep every delta; the task always
    // completes normally. `silent` has no effect.
    Engine::Task<void> SyncAsync(bool force, bool silent) override;
    // Takes the backend's state anew (after the backend changed it itself) with the pending deltas on
    // top. Failures are logged; the task completes normally.
    Engine::Task<void> RefreshAsync();
    // The kit's progressions changed: recalculate and publish (nothing before initialisation).
    void OnNext(MetaKit::ProgressionSystem& progressionSystem) override;

private:
    class LockRelease;

    // The current state as a deep copy: the working copy of an operation.
    PavroState CurrentState() const;
    // Upgradability and unlock conditions of every record, and every progression, evaluated in
    // place. Throws KeyNotFoundException for a record whose type has no definition.
    void Recalculate(PavroState& state);
    // Merges the state into the live ledger and sends the notifications.
    void Publish(PavroState state);
    void Announce(const std::string& entityId, EntityChangeType flags);
    void RecomputeNetResources();
    void InvokeResourceHandlers();
    template <class LevelOf>
    PavroProgression& Evaluate(PavroProgression& progression, const LevelOf& levelOf);
    PavroProgression& EvaluateAgainst(PavroProgression&                                       progression,
                                      const Engine::Dictionary<std::string, PavroEntityData>& entities);

    const PavroEntityConfigDefinition&    DefinitionOf(const std::string& entityId,
                                                       const std::string& type) const;
    const PavroEntityConfigInstanceLevel* InstanceLevel(const std::string& entityId, int64_t level) const;
    std::optional<CostTable>              CostOfLevel(const std::string& entityId, const std::string& type,
                                                      int64_t level) const;
    int64_t                               UpgradeTimeOf(const std::string& entityId, int64_t level) const;
    // Throws KeyNotFoundException unless every id (empty ones aside) is a configured resource.
    void    RequireConfigured(const CostTable& resources) const;
    int64_t NetOf(const std::string& resourceId) const;

    void RunAutoTriggers(const std::string& triggerEntityId, bool nextLevel);
    void StartUpgradeTimer(const std::string& entityId, int64_t seconds);
    void WatchUpgradeTimer(const std::string& entityId);
    void StopWatchingUpgradeTimer(const std::string& entityId);
    void OnUpgradeTimerCompleted(const std::string& entityId);
    void ProcessStartupTimedUpgrades(PavroState& state);
    bool HasTimerSystem() const;

    // Synchronisation.
    Engine::Task<std::string> CallAsync(std::string rpcId, std::string payload);
    PavroBasicSyncRequest     SnapshotDeltas() const;
    // Sends the batch in flight and settles it. Accepted: what was sent leaves the deltas, which
    // are saved, and the answer with the remaining deltas on top comes back, recalculated, for the
    // caller to publish. Refused: the batch is dropped the same way (logged with what it held) and
    // the backend's state is read and comes back the same way. Throws when no answer came or it
    // cannot be taken, leaving the batch in flight and every delta as it was.
    Engine::Task<PavroState> SendInFlightAsync();
    // Reads the backend's state with the remaining deltas on top, recalculated.
    Engine::Task<PavroState> ReadStateAsync();
    // The deltas that remain once `sent` (the batch in flight) is accepted, applied to copies.
    struct Deltas {
        Engine::Dictionary<std::string, int64_t> Resources;
        std::vector<EntityCreationData>          Creations;
        std::vector<std::string>                 Consumes;
        Engine::Dictionary<std::string, int64_t> LevelSets;
    };
    Deltas RemainingAfter(const PavroBasicSyncRequest& sent) const;
    void   ApplyDeltas(PavroState& state, const Deltas& deltas) const;
    Deltas LiveDeltas() const;
    // Makes `remaining` the deltas and ends the batch in flight, as one atomic step in the
    // preferences.
    void SettleInFlight(Deltas remaining);
    void LogState(const char* label) const;
    // Creations of types the configuration no longer defines can never be applied: dropped, with
    // a warning, from the deltas and from the batch in flight.
    void DropUndefinedCreations();

    // Persistence: the saves mark keys changed; SaveChangedDeltas writes them.
    enum SavedKey : uint32_t {
        SavedResources = 1u << 0,
        SavedCreations = 1u << 1,
        SavedUpgrades = 1u << 2,
        SavedConsumes = 1u << 3,
        SavedLevelSets = 1u << 4,
        SavedPartials = 1u << 5,
        SavedUpgrading = 1u << 6,
        SavedDeltas = SavedResources | SavedCreations | SavedUpgrades | SavedConsumes | SavedLevelSets,
    };
    void SaveDeltas() { _changedKeys |= SavedDeltas; }
    void SaveResourcesDelta() { _changedKeys |= SavedResources; }
    void SavePartialConsumptions() { _changedKeys |= SavedPartials; }
    void SaveEntitiesCurrentlyUpgrading() { _changedKeys |= SavedUpgrading; }
    void WriteKeys(uint32_t keys);
    void SaveSyncInFlight();
    void LoadDeltas();
    void FinishSettlement();

    bool                                        _isInitialized = false;
    uint32_t                                    _changedKeys = 0;  // SavedKey bits not yet written
    uint64_t                                    _frameHook = 0;    // writes the changed keys
    std::shared_ptr<MetaKit::ILogger>           _logger;
    std::shared_ptr<MetaKit::BackendSystem>     _backendSystem;
    std::shared_ptr<MetaKit::ProgressionSystem> _progressionSystem;
    std::shared_ptr<Systems::TimerSystem>       _timerSystem;  // none in the game

    PavroConfig     _pavroConfig;  // resources, instances and progression definitions
    DefinitionTable _entityDefinitions;
    EntityTable     _pavroEntitiesData;  // the live records
    // Looked up by id only.
    std::map<std::string, Engine::Signal<const std::shared_ptr<PavroEntityData>&, EntityChangeType>>
                                                              _entitySubscribersActions;
    Engine::Signal<PavroSystem&>                              _resourcesChangeSubscribers;
    std::map<std::string, std::vector<EntityAutoTriggerData>> _entityAutoTriggers;
    Engine::SemaphoreSlim                                     _syncSemaphore{1, 1};
    MetaKit::Subscription                                     _progressionObserver;
    ProgressionTable                                          _pavroProgressions;
    std::vector<std::string>                                  _entitiesCurrentlyUpgrading;
    std::map<std::string, Engine::SignalToken>                _upgradeTimerSubscriptions;
    Engine::Dictionary<std::string, int64_t>                  _baseResources;
    Engine::Dictionary<std::string, int64_t>                  _netResources;
    Engine::Dictionary<std::string, CostTable>                _partialTransactions;

    // The deltas not yet accepted by the backend.
    std::vector<EntityCreationData>          _entityCreationsDeltas;
    std::vector<std::string>                 _entityUpgradesDeltas;  // loaded and saved, never filled
    std::vector<std::string>                 _entityConsumesDeltas;
    Engine::Dictionary<std::string, int64_t> _entityLevelSetDeltas;
    Engine::Dictionary<std::string, int64_t> _resourcesDelta;
    // The batch sent whose outcome is unknown. Its creations are always the first ones of
    // _entityCreationsDeltas: creations are only ever appended, and only those after it are removed.
    std::optional<PavroBasicSyncRequest> _syncInFlight;
};

}  // namespace TembuPavro::Core

// The ledger's state, its publication and its resources. The entity operations are in
// PavroSystemEntities.cpp, initialisation and synchronisation in PavroSystemSync.cpp.
#include "ledger/core/PavroSystem.h"

#include "ledger/core/ErrorText.h"
#include "ledger/timers/TimerSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Runtime.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace TembuPavro::Core {
namespace {

// Carries the name of the entity handler that failed out of the combined callback, so the
// announcement can log it.
struct EntityHandlerFailure {
    std::string        handlerName;
    // Kept as a pointer so the subscriber's own exception survives the wrapping and ErrorText can
    // still name its type.
    std::exception_ptr error;
};

// True when a caller named an owner at all; a weak pointer never bound has no owner.
bool NamesOwner(const std::weak_ptr<const void>& owner) {
    // Equal ownership with an empty weak pointer means that no owner was given. expired() would
    // not do: it is true both for an unbound pointer and for an owner that has already died.
    const std::weak_ptr<const void> none;
    return owner.owner_before(none) || none.owner_before(owner);
}

}  // namespace

PavroSystem::PavroSystem(std::shared_ptr<MetaKit::BackendSystem>     backendSystem,
                         std::shared_ptr<MetaKit::ProgressionSystem> progressionSystem,
                         std::shared_ptr<Systems::TimerSystem>       timerSystem,
                         std::shared_ptr<MetaKit::ILogger>           logger)
    : MetaKit::ObservableSystem<PavroSystem>(logger), _logger(std::move(logger)),
      _backendSystem(std::move(backendSystem)), _progressionSystem(std::move(progressionSystem)),
      _timerSystem(std::move(timerSystem)) {
    // The parameter was moved from in the initialiser list, so the member is tested.
    if (!_logger) {
        throw Engine::ArgumentNullException("The ledger needs a logger. (Parameter 'logger')");
    }
    // The deltas an operation changes are written once, at the end of its frame.
    _frameHook = Engine::Runtime::AddHook(Engine::FramePhase::EndOfFrame, [this] {
        // Without a changed key the frame ends without a write.
        if (_changedKeys != 0) {
            SaveChangedDeltas();
        }
    });
}

PavroSystem::~PavroSystem() {
    // The hook's lambda captures this, so it has to go before the object does.
    Engine::Runtime::RemoveHook(_frameHook);
    // An exception leaving a destructor would end the program, so a failed write is logged and the
    // teardown goes on.
    try {
        SaveChangedDeltas();
    } catch (const std::exception& error) {
        _logger->Error("PavroSystem: the pending deltas could not be written: {0}", error.what());
    }
    _progressionObserver.Dispose();
    // The timer system is shared and may outlive the ledger, so the subscriptions still held are
    // returned one by one.
    if (_timerSystem) {
        for (const auto& [entityId, token] : _upgradeTimerSubscriptions) {
            _timerSystem->UnsubscribeFromTimerStateChange(GetEntityUpgradeTimerId(entityId), token);
        }
    }
}

// --- Reading -------------------------------------------------------------------------------------

const Engine::Dictionary<std::string, PavroResourceConfig>& PavroSystem::ResourceConfigs() const {
    return _pavroConfig.Resources;
}

const Engine::Dictionary<std::string, PavroEntityConfigInstance>&
PavroSystem::PredefinedEntityInstances() const {
    return _pavroConfig.Instances;
}

const ProgressionTable& PavroSystem::PavroProgressionsDefinitions() const {
    return _pavroConfig.Progressions;
}

// Compares with the net balance, so amounts already reserved do not count as available. Entries
// with an empty id are ignored; an id missing from the configuration throws instead of giving
// false.
bool PavroSystem::HaveEnoughResources(const CostTable& costs) const {
    RequireConfigured(costs);
    for (const auto& [resourceId, amount] : costs) {
        if (!resourceId.empty() && NetOf(resourceId) < amount) {
            return false;
        }
    }
    return true;
}

// Gives null when nothing is reserved under the id. The pointer leads into the live reservation
// table, and settling the transaction removes what it points to.
const CostTable* PavroSystem::GetPartialConsumption(const std::string& transactionId) const {
    return _partialTransactions.Find(transactionId);
}

// The resource operations call this before their first change, which keeps the message's promise
// that nothing was changed.
void PavroSystem::RequireConfigured(const CostTable& resources) const {
    for (const auto& [resourceId, amount] : resources) {
        if (!resourceId.empty() && !_pavroConfig.Resources.ContainsKey(resourceId)) {
            throw Engine::KeyNotFoundException(fmt::format(
                "PavroSystem: resource [{0}] is not in the ledger configuration; nothing was changed.",
                resourceId));
        }
    }
}

// Reads the figure last stored by RecomputeNetResources; an id without one reads as 0.
int64_t PavroSystem::NetOf(const std::string& resourceId) const {
    return _netResources.GetValueOrDefault(resourceId, 0);
}

// --- State, recalculation and publication --------------------------------------------------------

PavroState PavroSystem::CurrentState() const {
    // Copies the live records by value, so an operation can change the result freely and Publish
    // can later compare it with the records still live.
    PavroState state;
    for (const auto& [entityId, record] : _pavroEntitiesData) {
        state.Entities.Set(entityId, *record);
    }
    state.Resources = _baseResources;
    state.PavroProgressions = _pavroProgressions;
    return state;
}

// Throws for an undefined type instead of returning null, so callers use the result unchecked. The
// reference is into the shared definition and is not a copy.
const PavroEntityConfigDefinition& PavroSystem::DefinitionOf(const std::string& entityId,
                                                             const std::string& type) const {
    const auto* definition = _entityDefinitions.Find(type);
    if (definition == nullptr || !*definition) {
        throw Engine::KeyNotFoundException(fmt::format(
            "PavroSystem: entity [{0}] is of type [{1}], which the ledger configuration does not define.",
            entityId, type));
    }
    return **definition;
}

const PavroEntityConfigInstanceLevel* PavroSystem::InstanceLevel(const std::string& entityId,
                                                                 int64_t            level) const {
    const PavroEntityConfigInstance* instance = _pavroConfig.Instances.Find(entityId);
    // The level is looked up by its plain decimal text, so level 10 finds the key "10". Null means
    // either that the entity is not predefined or that this level has no override.
    return instance == nullptr ? nullptr : instance->Levels.Find(std::to_string(level));
}

// The level is the one to be reached, not the current one. No value does not by itself mean the
// maximum is reached, since a level without a listed cost gives the same answer.
std::optional<CostTable> PavroSystem::CostOfLevel(const std::string& entityId, const std::string& type,
                                                  int64_t level) const {
    const PavroEntityConfigDefinition& definition = DefinitionOf(entityId, type);
    // Tested before the override, so an override for a level above the maximum has no effect.
    if (level > definition.MaxLevels || level < 1) {
        return std::nullopt;
    }
    // An override that is present but empty still replaces the definition's cost and makes the
    // level free; an override without costs falls through to the definition.
    if (const PavroEntityConfigInstanceLevel* override = InstanceLevel(entityId, level);
        override != nullptr && override->Costs) {
        return override->Costs;
    }
    if (!definition.Costs || static_cast<int64_t>(definition.Costs->size()) < level) {
        return std::nullopt;
    }
    // With a maximum of 5 and three listed costs, level 3 reads element 2, level 4 has left
    // through the size check above, and level 6 through the range check.
    return (*definition.Costs)[static_cast<size_t>(level - 1)];
}

// 0 means the step is not timed, whether the override is absent or leaves the time at 0.
int64_t PavroSystem::UpgradeTimeOf(const std::string& entityId, int64_t level) const {
    const PavroEntityConfigInstanceLevel* override = InstanceLevel(entityId, level);
    return override == nullptr ? 0 : override->UpgradeTime;
}

// Works on the given state alone and announces nothing; Publish finds the differences afterwards.
// Levels are read but never changed here, so the order in which entities are visited does not
// affect the result. An entity of an undefined type throws before anything is published.
void PavroSystem::Recalculate(PavroState& state) {
    for (auto& [entityId, record] : state.Entities) {
        const PavroEntityConfigDefinition& definition = DefinitionOf(entityId, record.EntityType);
        // At the maximum level, or while a timed upgrade runs, no further step can start, so the
        // preconditions are not evaluated.
        if (record.Level >= definition.MaxLevels || record.IsBeingUpgraded) {
            record.IsUpgradable = false;
            continue;
        }
        // A finished timed upgrade has to be claimed before the next step can begin.
        record.IsUpgradable = !record.IsTimedUpgradeClaimable;
        if (record.IsTimedUpgradeClaimable) {
            continue;
        }
        // Widened before the addition, so the largest 32-bit level cannot overflow.
        const PavroEntityConfigInstanceLevel* next = InstanceLevel(entityId, int64_t{record.Level} + 1);
        if (next == nullptr || !next->Preconditions) {
            continue;
        }
        // Evaluation writes its result into the progression, so the configured condition is copied
        // and stays as loaded.
        PavroProgression precondition = *next->Preconditions;
        // Uses the levels of the working state, not the live ones, so raising one entity unlocks
        // those that depend on it in the same pass.
        EvaluateAgainst(precondition, state.Entities);
        if (precondition.Unlocked) {
            record.NextLevelProgression.reset();
        } else {
            record.IsUpgradable = false;
            // The evaluated copy is kept with its unmet lists, which tell a reader of the record
            // what still blocks the step.
            record.NextLevelProgression = std::move(precondition);
        }
    }
    for (auto& [progressionId, progression] : state.PavroProgressions) {
        EvaluateAgainst(progression, state.Entities);
    }
}

// The caller supplies the level lookup, which lets one evaluation serve both a working state and
// the live records. The lookup returns no value for an entity that does not exist.
template <class LevelOf>
PavroProgression& PavroSystem::Evaluate(PavroProgression& progression, const LevelOf& levelOf) {
    // The results of the previous evaluation are dropped first, otherwise unmet entries would pile
    // up. A progression without requirements therefore ends up unlocked.
    progression.UnmetMetaKitProgressions.clear();
    progression.UnmetEntityLevelRequirements.Clear();
    progression.Unlocked = true;
    for (const auto& [entityId, minimum] : progression.EntityLevelRequirements) {
        const std::optional<int32_t> level = levelOf(entityId);
        // A missing entity fails even a minimum of 0, while one present at level 0 meets it.
        if (!level || *level < minimum) {
            progression.Unlocked = false;
            // Stores the required level, not the shortfall: with a minimum of 3 and a level of 2,
            // the entry is 3.
            progression.UnmetEntityLevelRequirements.Set(entityId, minimum);
        }
    }
    // Without a progression system the lookup gives null, so each kit progression listed counts as
    // unmet.
    for (const std::string& progressionId : progression.MetaKitProgressions) {
        const MetaKit::Progression* kit =
            _progressionSystem ? _progressionSystem->Find(progressionId) : nullptr;
        if (kit != nullptr && kit->Unlocked) {
            continue;
        }
        progression.Unlocked = false;
        progression.UnmetMetaKitProgressions.push_back(progressionId);
        // A locked progression is an ordinary unmet condition; only an unknown one is logged.
        if (kit == nullptr) {
            _logger->Error(
                "PavroSystem.EvaluateProgression: Progression [{0}] not found in MetaKit ProgressionSystem.",
                progressionId);
        }
    }
    return progression;
}

PavroProgression&
PavroSystem::EvaluateAgainst(PavroProgression&                                       progression,
                             const Engine::Dictionary<std::string, PavroEntityData>& entities) {
    return Evaluate(progression, [&entities](const std::string& entityId) -> std::optional<int32_t> {
        const PavroEntityData* record = entities.Find(entityId);
        return record == nullptr ? std::nullopt : std::optional<int32_t>(record->Level);
    });
}

// Evaluates against the live records, so the result reflects the last published levels, not a
// working state still being changed.
PavroProgression& PavroSystem::EvaluateProgression(PavroProgression& progression) {
    return Evaluate(progression, [this](const std::string& entityId) -> std::optional<int32_t> {
        const std::shared_ptr<PavroEntityData>* record = _pavroEntitiesData.Find(entityId);
        return record == nullptr ? std::nullopt : std::optional<int32_t>((*record)->Level);
    });
}

// Makes a working state the live one by comparing the two entity by entity. Entities come first,
// then the backend amounts and progressions, and the net balances last, so an entity handler
// called from here still reads the balances from before this state.
void PavroSystem::Publish(PavroState state) {
    // Every live entity the new state lacks is gone, also when the state brings others in its place.
    std::vector<std::string> removed;
    // The ids are collected first because removing entries while walking the table would disturb
    // the iteration.
    for (const auto& [entityId, record] : _pavroEntitiesData) {
        if (!state.Entities.ContainsKey(entityId)) {
            removed.push_back(entityId);
        }
    }
    for (const std::string& entityId : removed) {
        // Announced before the removal: Announce looks the record up in the live table and would
        // stay silent if it were gone.
        Announce(entityId, EntityChangeType::Consumed);
        _pavroEntitiesData.Remove(entityId);
    }

    for (auto& [entityId, record] : state.Entities) {
        EntityChangeType flags = EntityChangeType::None;
        if (const std::shared_ptr<PavroEntityData>* found = _pavroEntitiesData.Find(entityId)) {
            // The live record is changed in place, not replaced, so that those holding it see the
            // new values.
            PavroEntityData& live = **found;
            if (live.Level != record.Level) {
                live.Level = record.Level;
                // The cost depends on the level, so it is renewed together with it: a record
                // moving from 2 to 3 now carries the cost of level 4.
                live.NextLevelCost = CostOfLevel(entityId, live.EntityType, int64_t{record.Level} + 1);
                flags |= EntityChangeType::Upgraded;
            }
            if (live.IsUpgradable != record.IsUpgradable) {
                // Switching off is taken over directly. Switching on also needs that no timed
                // upgrade is running or waiting to be claimed; otherwise the live flag stays off
                // and no change is announced.
                if (!record.IsUpgradable) {
                    live.IsUpgradable = false;
                    flags |= EntityChangeType::UpgradabilityChanged;
                } else if (!record.IsBeingUpgraded && !record.IsTimedUpgradeClaimable) {
                    live.IsUpgradable = true;
                    flags |= EntityChangeType::UpgradabilityChanged;
                }
            }
            live.IsTimedUpgradeClaimable = record.IsTimedUpgradeClaimable;
            if (live.IsBeingUpgraded != record.IsBeingUpgraded) {
                live.IsBeingUpgraded = record.IsBeingUpgraded;
                // Completed says only that the running flag went down; a change of level is
                // reported separately by Upgraded.
                flags |= record.IsBeingUpgraded ? EntityChangeType::TimedUpgradeStarted
                                                : EntityChangeType::TimedUpgradeCompleted;
            }
            live.NextLevelProgression = std::move(record.NextLevelProgression);
        } else {
            // Must come before the record is moved into the table. It also throws for an undefined
            // type, which is why the definition lookup two lines further on can be dereferenced
            // unchecked.
            record.NextLevelCost = CostOfLevel(entityId, record.EntityType, int64_t{record.Level} + 1);
            record.EntityId = entityId;
            record.Definition = *_entityDefinitions.Find(record.EntityType);
            _pavroEntitiesData.Set(entityId, std::make_shared<PavroEntityData>(std::move(record)));
            flags = EntityChangeType::Created;
        }
        // All changes of one entity go out in a single call: a new level that also ends
        // upgradability arrives as 2 | 4 = 6. An entity without a flagged change is not announced.
        Announce(entityId, flags);
    }

    // Merges into the stored amounts: a resource the state does not name keeps its amount.
    for (const auto& [resourceId, amount] : state.Resources) {
        _baseResources.Set(resourceId, amount);
    }
    for (auto& [progressionId, progression] : state.PavroProgressions) {
        if (PavroProgression* live = _pavroProgressions.Find(progressionId)) {
            // Only the results of the evaluation are taken over; the requirements of a progression
            // already live stay as they are.
            live->Unlocked = progression.Unlocked;
            live->UnmetEntityLevelRequirements = std::move(progression.UnmetEntityLevelRequirements);
            live->UnmetMetaKitProgressions = std::move(progression.UnmetMetaKitProgressions);
        } else {
            _pavroProgressions.Set(progressionId, std::move(progression));
        }
    }
    // The balances have to be current before the resource handlers run, because those read them
    // from the ledger.
    RecomputeNetResources();
    InvokeResourceHandlers();
    NotifyObservers();
}

void PavroSystem::Announce(const std::string& entityId, EntityChangeType flags) {
    if (flags == EntityChangeType::None) {
        return;
    }
    const std::shared_ptr<PavroEntityData>* found = _pavroEntitiesData.Find(entityId);
    if (found == nullptr) {
        return;
    }
    // Held here: a handler may remove the record from the table.
    const std::shared_ptr<PavroEntityData> record = *found;
    if (const auto handlers = _entitySubscribersActions.find(entityId);
        handlers != _entitySubscribersActions.end() && handlers->second.Count() > 0) {
        // A failing subscriber is logged here and goes no further, so Publish can finish the
        // remaining entities. The wrapper made on subscribing turns whatever a handler throws into
        // EntityHandlerFailure, so this one catch is enough.
        try {
            handlers->second.Invoke(record, flags);
        } catch (const EntityHandlerFailure& failure) {
            _logger->Error(
                "Exception thrown while invoking EntityChange subscriber action [{0}], perhaps the game "
                "object was destroyed ? [{1}] [{2}] [{3}]",
                entityId, failure.handlerName, ErrorText::Message(failure.error),
                ErrorText::Trace(failure.error));
        }
    }
    // Publish sets the flag on any difference in level, so this signal is also raised when a level
    // falls.
    if (HasFlag(flags, EntityChangeType::Upgraded) && OnEntityUpgraded.Count() > 0) {
        try {
            OnEntityUpgraded.Invoke(record);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            // The signal's slots carry no names; the error's type says where it came from.
            _logger->Error(
                "Exception thrown while invoking OnEntityUpgraded action, perhaps the game object was "
                "destroyed ? [{0}] [{1}] [{2}]",
                "OnEntityUpgraded", ErrorText::Message(error), ErrorText::Trace(error));
        }
    }
}

// Net is the backend's amount plus the local delta minus what the open transactions reserve: 100
// with a delta of -20 and 30 reserved gives 50. NetOf reads only the stored result, so a change to
// one of the three inputs must be followed by this call.
void PavroSystem::RecomputeNetResources() {
    for (const auto& [resourceId, config] : _pavroConfig.Resources) {
        int64_t reserved = 0;
        for (const auto& [transactionId, reservation] : _partialTransactions) {
            reserved += reservation.GetValueOrDefault(resourceId, 0);
        }
        _netResources.Set(resourceId, _baseResources.GetValueOrDefault(resourceId, 0) +
                                          _resourcesDelta.GetValueOrDefault(resourceId, 0) - reserved);
    }
}

void PavroSystem::InvokeResourceHandlers() {
    _resourcesChangeSubscribers.Invoke(*this);
}

// --- Subscriptions -------------------------------------------------------------------------------

Engine::SignalToken PavroSystem::SubscribeToEntityChanges(const std::string&        entityId,
                                                          EntityChangeAction        action,
                                                          std::weak_ptr<const void> owner) {
    // An empty id subscribes nothing and yields a default token.
    if (entityId.empty()) {
        return {};
    }
    if (!action) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'action')");
    }
    // The name is read while the action still holds its target; the capture below moves it away.
    std::string name = ErrorText::CallableName(action);
    auto        guarded = [action = std::move(action), name = std::move(name)](
                       const std::shared_ptr<PavroEntityData>& record, EntityChangeType flags) {
        try {
            action(record, flags);
        } catch (...) {
            throw EntityHandlerFailure{name, std::current_exception()};
        }
    };
    // The entity need not exist yet. A subscription made early receives its Created announcement.
    auto& handlers = _entitySubscribersActions[entityId];
    // An unbound weak pointer must not be passed on as an owner, since it would be
    // indistinguishable from one that has expired.
    return NamesOwner(owner) ? handlers.Subscribe(std::move(guarded), std::move(owner))
                             : handlers.Subscribe(std::move(guarded));
}

bool PavroSystem::UnsubscribeFromEntityChanges(const std::string& entityId, Engine::SignalToken token) {
    if (entityId.empty()) {
        return false;
    }
    const auto handlers = _entitySubscribersActions.find(entityId);
    // False also when the entity has never had a subscriber.
    return handlers != _entitySubscribersActions.end() && handlers->second.Unsubscribe(token);
}

Engine::SignalToken PavroSystem::SubscribeToResourcesChanges(ResourcesChangeAction     action,
                                                             std::weak_ptr<const void> owner) {
    if (!action) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'action')");
    }
    std::string name = ErrorText::CallableName(action);
    auto        guarded = [this, action = std::move(action), name = std::move(name)](PavroSystem& ledger) {
        // Caught inside the slot, unlike the entity handlers, so a failure never reaches the
        // signal's Invoke.
        try {
            action(ledger);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            _logger->Error("{0}", "Exception thrown while invoking ResourceChange subscriber action [" +
                                             name + "] - " + ErrorText::Message(error) + " - " +
                                             ErrorText::Trace(error));
        }
    };
    return NamesOwner(owner) ? _resourcesChangeSubscribers.Subscribe(std::move(guarded), std::move(owner))
                             : _resourcesChangeSubscribers.Subscribe(std::move(guarded));
}

bool PavroSystem::UnsubscribeFromResourcesChanges(Engine::SignalToken token) {
    return _resourcesChangeSubscribers.Unsubscribe(token);
}

// Kit progressions can change without an entity operation, and preconditions may depend on them.
// The live state is therefore copied, recalculated and published again; only entities that differ
// are announced, but resource handlers and observers are notified in any case.
void PavroSystem::OnNext(MetaKit::ProgressionSystem& /*progressionSystem*/) {
    if (!_isInitialized) {
        return;
    }
    PavroState state = CurrentState();
    Recalculate(state);
    Publish(std::move(state));
}

void PavroSystem::OnCompleted() {
    throw Engine::NotImplementedException("PavroSystem does not expect the ProgressionSystem to complete.");
}

void PavroSystem::OnError(std::exception_ptr /*error*/) {
    throw Engine::NotImplementedException("PavroSystem does not expect errors from the ProgressionSystem.");
}

// --- Resources -----------------------------------------------------------------------------------

void PavroSystem::GrantResources(const CostTable& resources) {
    if (resources.IsEmpty()) {
        return;
    }
    RequireConfigured(resources);
    // A negative grant is spending that skipped the spending check; it may not overdraw.
    for (const auto& [resourceId, amount] : resources) {
        // With a net balance of 30, a grant of -30 passes and leaves 0, while -40 would leave -10
        // and cancels the whole grant.
        if (!resourceId.empty() && amount < 0 && NetOf(resourceId) + amount < 0) {
            _logger->Error("Not enough resources to grant {0} {1}, whole grant cancelled.", amount,
                           resourceId);
            return;
        }
    }
    for (const auto& [resourceId, amount] : resources) {
        if (amount == 0 || resourceId.empty()) {
            continue;
        }
        _resourcesDelta[resourceId] += amount;
        try {
            // Raised before the net balances are recomputed, so a subscriber still reads the old
            // balance and has to use the amount passed to it. A std::exception from it is logged
            // and the remaining entries are still applied.
            OnResourceCollected.Invoke(resourceId, amount);
        } catch (const std::exception& error) {
            _logger->Error("Error invoking OnResourceCollected: {0}", error.what());
        }
    }
    SaveResourcesDelta();
    RecomputeNetResources();
    InvokeResourceHandlers();
}

void PavroSystem::ConsumeResources(const CostTable& resourcesToConsume) {
    if (resourcesToConsume.IsEmpty()) {
        return;
    }
    RequireConfigured(resourcesToConsume);
    for (const auto& [resourceId, amount] : resourcesToConsume) {
        if (amount == 0 || resourceId.empty()) {
            continue;
        }
        // Checked for the whole table before anything is taken: with balances of 10 and 3, a
        // request for 5 and 4 fails on the second and leaves the first untouched.
        if (NetOf(resourceId) < amount) {
            _logger->Error("Not enough resources to consume {0} {1}, whole consumption cancelled.", amount,
                           resourceId);
            return;
        }
    }
    for (const auto& [resourceId, amount] : resourcesToConsume) {
        if (resourceId.empty()) {
            continue;
        }
        // Only the delta goes down here; the backend's amount changes when a state is published.
        _resourcesDelta[resourceId] -= amount;
        try {
            OnResourceSpent.Invoke(resourceId, amount);
        } catch (const std::exception& error) {
            _logger->Error("Error invoking OnResourceSpent: {0}", error.what());
        }
    }
    SaveResourcesDelta();
    RecomputeNetResources();
    InvokeResourceHandlers();
}

// Sets amounts aside under a transaction id without touching the delta. The net balance falls
// because RecomputeNetResources subtracts open reservations.
void PavroSystem::PartiallyConsumeResources(const std::string& transactionId, const CostTable& resources) {
    RequireConfigured(resources);
    for (const auto& [resourceId, amount] : resources) {
        // Earlier reservations are already out of the net balance, so only the additional amount
        // is compared. Amounts of 0 or less do not lower the balance and need no check.
        if (!resourceId.empty() && amount > 0 && NetOf(resourceId) < amount) {
            _logger->Error("Not enough resources to reserve {0} {1} under [{2}], reservation cancelled.",
                           amount, resourceId, transactionId);
            return;
        }
    }
    // Repeated payments under one id add up: 20 and then 30 are held as a single reservation of
    // 50.
    if (CostTable* reservation = _partialTransactions.Find(transactionId)) {
        for (const auto& [resourceId, amount] : resources) {
            (*reservation)[resourceId] += amount;
        }
    } else {
        _partialTransactions.Set(transactionId, resources);
    }
    SavePartialConsumptions();
    RecomputeNetResources();
    InvokeResourceHandlers();
}

// Closes a reservation either by turning it into spending or by giving it back. With 100 held by
// the backend, a delta of -20 and 30 reserved, consuming moves the delta to -50 and the net stays
// 50; releasing leaves the delta and the net rises to 80.
void PavroSystem::SettlePartialConsumption(const std::string& transactionId, bool consumeOnServer) {
    const CostTable* reservation = _partialTransactions.Find(transactionId);
    if (reservation == nullptr) {
        _logger->Error("No partial consumption with transaction id [{0}] found.", transactionId);
        RecomputeNetResources();
        return;
    }
    if (consumeOnServer) {
        // A reservation naming an unconfigured resource throws here, while both the delta and the
        // reservation are still unchanged.
        RequireConfigured(*reservation);
        for (const auto& [resourceId, amount] : *reservation) {
            if (!resourceId.empty()) {
                _resourcesDelta[resourceId] -= amount;
            }
        }
        SaveResourcesDelta();
    }
    // The reservation pointer leads into this table, so the entry may go only after its amounts
    // have been read.
    _partialTransactions.Remove(transactionId);
    SavePartialConsumptions();
    RecomputeNetResources();
}

}  // namespace TembuPavro::Core

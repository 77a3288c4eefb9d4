// The ledger's entity operations: creation, removal, upgrades, level sets, level-follow rules and
// timed upgrades. Each works on a copy of the state and changes the ledger only once the copy has
// been recalculated, so a failure leaves everything as it was.
#include "ledger/core/PavroSystem.h"

#include "ledger/timers/TimerSystem.h"
#include "platform/engine/Errors.h"
#include "platform/kit/core/ILogger.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace TembuPavro::Core {

// An entry that fails a check is left out while the rest of the list goes on, so the returned task
// is complete even when nothing was created. A repeated id is skipped silently; an unknown type or
// a bad level is logged.
Engine::Task<void> PavroSystem::CreateEntitiesAsync(std::vector<EntityCreationData> entitiesToCreate) {
    PavroState                      work = CurrentState();
    std::vector<EntityCreationData> recorded;
    for (EntityCreationData& creation : entitiesToCreate) {
        // The copy holds the live records and the creations made so far, so a second creation of a
        // new id in one list is skipped like the creation of one the ledger already holds.
        if (work.Entities.ContainsKey(creation.EntityId)) {
            continue;
        }
        // Find gives a pointer to the shared definition, null for an unknown type, so this test
        // has to come before the level check below, which reads MaxLevels through it.
        const auto* definition = _entityDefinitions.Find(creation.EntityType);
        if (definition == nullptr) {
            _logger->Error(
                "PavroSystem.CreateEntitiesAsync: Entity Type [{0}] not found in the entity definitions.",
                creation.EntityType);
            continue;
        }
        // Both ends of the range are allowed: with MaxLevels 5, levels 0 and 5 pass while -1 and 6
        // are refused.
        if (creation.EntityId.empty() || creation.InitialLevel < 0 ||
            creation.InitialLevel > (*definition)->MaxLevels) {
            _logger->Error(
                "PavroSystem.CreateEntitiesAsync: Entity [{0}] of type [{1}] cannot start at level {2}; "
                "its levels run from 0 to {3}.",
                creation.EntityId, creation.EntityType, creation.InitialLevel, (*definition)->MaxLevels);
            continue;
        }
        PavroEntityData record;
        record.EntityId = creation.EntityId;
        record.EntityType = creation.EntityType;
        record.Level = creation.InitialLevel;
        record.Definition = *definition;
        record.AdditionalProperties = creation.AdditionalProperties;
        work.Entities.Set(creation.EntityId, std::move(record));
        // The move comes last because the lines above still read the creation. It waits in this
        // local list, and joins the pending deltas only after Recalculate has succeeded.
        recorded.push_back(std::move(creation));
    }
    Recalculate(work);
    for (EntityCreationData& creation : recorded) {
        _entityCreationsDeltas.push_back(std::move(creation));
    }
    SaveDeltas();
    Publish(std::move(work));
    return Engine::Task<void>::CompletedTask();
}

// An id the ledger does not hold is passed over without an error or a delta. An id listed twice
// fails the second Remove, so it leaves a single consume delta.
Engine::Task<void> PavroSystem::ConsumeEntitiesAsync(std::vector<std::string> entitiesToConsume) {
    PavroState work = CurrentState();
    // Creations in the batch in flight are sent: the backend will hold the entity, so removing it
    // takes a consume delta. Later creations are still local and are simply dropped.
    const size_t                    inFlight = _syncInFlight ? _syncInFlight->EntityGrants.size() : 0;
    // The three delta lists are edited as copies, so that an exception from Recalculate leaves the
    // real ones matching the unchanged ledger.
    std::vector<EntityCreationData> creations = _entityCreationsDeltas;
    std::vector<std::string>        consumes = _entityConsumesDeltas;
    Engine::Dictionary<std::string, int64_t> levelSets = _entityLevelSetDeltas;
    for (const std::string& entityId : entitiesToConsume) {
        if (!work.Entities.Remove(entityId)) {
            continue;
        }
        // The creations in flight are the first ones in the list, so the search starts behind
        // them. With three pending creations and two in flight, only the third can be dropped
        // here; an entity created by one of the first two gets a consume delta instead.
        const auto local =
            std::remove_if(creations.begin() + static_cast<std::ptrdiff_t>(inFlight), creations.end(),
                           [&entityId](const EntityCreationData& c) { return c.EntityId == entityId; });
        if (local != creations.end()) {
            creations.erase(local, creations.end());
        } else {
            consumes.push_back(entityId);
        }
        // A level set of the removed entity must not land on a later entity of the same id.
        levelSets.Remove(entityId);
    }
    Recalculate(work);
    _entityCreationsDeltas = std::move(creations);
    _entityConsumesDeltas = std::move(consumes);
    _entityLevelSetDeltas = std::move(levelSets);
    SaveDeltas();

    // This second pass runs after the deltas are committed and covers the whole list given, so
    // rules naming an id the ledger did not hold are cleared too.
    for (const std::string& entityId : entitiesToConsume) {
        for (auto& [triggerId, rules] : _entityAutoTriggers) {
            std::erase_if(
                rules, [&entityId](const EntityAutoTriggerData& rule) { return rule.EntityId == entityId; });
        }
        // The loop above removed the rules in which the entity follows another; this removes those
        // in which it is the trigger.
        _entityAutoTriggers.erase(entityId);
        // The removal is announced while the entity is still in the published set. Taking it out
        // straight afterwards also means that an id listed twice is announced once.
        if (_pavroEntitiesData.ContainsKey(entityId)) {
            Announce(entityId, EntityChangeType::Consumed);
            _pavroEntitiesData.Remove(entityId);
        }
    }
    Publish(std::move(work));
    return Engine::Task<void>::CompletedTask();
}

// With an upgrade time of zero the level rises at once. Otherwise the price is paid now, a timer
// starts, and the level rises only in ClaimTimedEntityUpgrade. The checks come before any change,
// and since this is no coroutine their exceptions leave the call itself rather than the returned
// task.
Engine::Task<void> PavroSystem::UpgradeEntityAsync(const std::string& entityId) {
    PavroState       work = CurrentState();
    PavroEntityData* record = work.Entities.Find(entityId);
    if (record == nullptr) {
        throw Engine::InvalidOperationException("Cannot upgrade entity [" + entityId +
                                                "], it does not exist.");
    }
    if (!record->IsUpgradable) {
        throw Engine::InvalidOperationException("Cannot upgrade entity [" + entityId +
                                                "], it is not upgradable.");
    }
    // A level without a cost is free.
    const std::optional<CostTable> cost = record->NextLevelCost;
    if (cost && !HaveEnoughResources(*cost)) {
        throw Engine::InvalidOperationException("Cannot upgrade entity [" + entityId +
                                                "], not enough resources.");
    }
    // The time asked for is that of the level being bought: an entity at level 2 asks for level 3.
    // Widening to 64 bits before adding keeps the sum from overflowing.
    const int64_t upgradeTime = UpgradeTimeOf(entityId, int64_t{record->Level} + 1);
    // Tested before anything is charged, because StartUpgradeTimer uses the timer system without
    // checking it and the price would already be spent.
    if (upgradeTime != 0 && !HasTimerSystem()) {
        throw Engine::InvalidOperationException(
            "TimerSystem is not initialized, timed upgrades require the TimerSystem");
    }

    if (upgradeTime == 0) {
        record->Level += 1;
        const int32_t level = record->Level;
        Recalculate(work);
        if (cost) {
            for (const auto& [resourceId, amount] : *cost) {
                // Spending lowers the same signed delta that earning raises: a pending 30 less a
                // cost of 50 leaves -20 for the next batch.
                _resourcesDelta[resourceId] -= amount;
            }
        }
        // The delta holds the level reached, not the step taken, so upgrades from 2 to 3 and on to
        // 4 leave one entry of 4, and applying it twice does no harm.
        _entityLevelSetDeltas.Set(entityId, level);
        SaveDeltas();
        Publish(std::move(work));
        // Has to follow Publish, because the followers are compared with the trigger's level in
        // _pavroEntitiesData and not with the one in the working copy.
        RunAutoTriggers(entityId, false);
        return Engine::Task<void>::CompletedTask();
    }

    // The level stays as it is while the timer runs; the flags alone show the upgrade.
    record->IsBeingUpgraded = true;
    record->IsUpgradable = false;
    record->IsTimedUpgradeClaimable = false;
    Recalculate(work);
    if (cost) {
        for (const auto& [resourceId, amount] : *cost) {
            _resourcesDelta[resourceId] -= amount;
        }
    }
    StartUpgradeTimer(entityId, upgradeTime);
    // The list holds an entity once at most, which matters because a claim erases a single entry.
    if (std::find(_entitiesCurrentlyUpgrading.begin(), _entitiesCurrentlyUpgrading.end(), entityId) ==
        _entitiesCurrentlyUpgrading.end()) {
        _entitiesCurrentlyUpgrading.push_back(entityId);
    }
    SaveEntitiesCurrentlyUpgrading();
    SaveDeltas();
    Publish(std::move(work));
    return Engine::Task<void>::CompletedTask();
}

// The timer is registered, watched, looked up and cleared under this id, so a change to its form
// would cut off timers that were started under the old one.
std::string PavroSystem::GetEntityUpgradeTimerId(const std::string& entityId) const {
    return EntityUpgradeTimerPrefix + entityId;
}

std::string PavroSystem::GetEntityIdFromTimerId(const std::string& timerId) const {
    const std::string prefix = EntityUpgradeTimerPrefix;
    std::string       entityId = timerId;
    // The search resumes where the prefix was cut out, so repeated prefixes all go: writing P for
    // the prefix, PPtower becomes tower. An id without the prefix comes back unchanged.
    for (size_t at = entityId.find(prefix); at != std::string::npos; at = entityId.find(prefix, at)) {
        entityId.erase(at, prefix.size());
    }
    return entityId;
}

// An unknown entity is ignored quietly, while a level out of range throws from the call itself.
// The level may go down as well as up. RunAutoTriggers is not called from here, so a follower
// raised by a rule does not set off its own followers through this method.
Engine::Task<void> PavroSystem::SetEntityLevelAsync(const std::string& entityId, int32_t level) {
    PavroState       work = CurrentState();
    PavroEntityData* record = work.Entities.Find(entityId);
    if (record == nullptr) {
        return Engine::Task<void>::CompletedTask();
    }
    // The backend refuses a level outside the type's range, and a refused batch would hold back
    // every delta after it: such a level never becomes a delta.
    const int32_t maxLevels = DefinitionOf(entityId, record->EntityType).MaxLevels;
    if (level < 0 || level > maxLevels) {
        throw Engine::ArgumentOutOfRangeException(
            fmt::format("Cannot set entity [{0}] to level {1}, its levels run from 0 to {2}.", entityId,
                        level, maxLevels));
    }
    record->Level = level;
    Recalculate(work);
    _entityLevelSetDeltas.Set(entityId, level);
    SaveDeltas();
    Publish(std::move(work));
    return Engine::Task<void>::CompletedTask();
}

// Rules are stored under the trigger, and a follower appears once per trigger. Registering the
// same pair again with another type keeps the first type.
void PavroSystem::RegisterAutoTrigger(const std::string& entityId, const std::string& triggerEntityId,
                                      AutoTriggerType autoTriggerType) {
    std::vector<EntityAutoTriggerData>& rules = _entityAutoTriggers[triggerEntityId];
    const bool                          known =
        std::any_of(rules.begin(), rules.end(),
                    [&entityId](const EntityAutoTriggerData& rule) { return rule.EntityId == entityId; });
    if (!known) {
        rules.push_back(EntityAutoTriggerData{triggerEntityId, entityId, autoTriggerType});
    }
}

void PavroSystem::RunAutoTriggers(const std::string& triggerEntityId, bool nextLevel) {
    _logger->Info("RunAutoTriggers({0}, {1})", triggerEntityId, nextLevel);
    const std::shared_ptr<PavroEntityData>* trigger = _pavroEntitiesData.Find(triggerEntityId);
    const auto                              found = _entityAutoTriggers.find(triggerEntityId);
    if (trigger == nullptr || found == _entityAutoTriggers.end()) {
        return;
    }
    // The level is read once, before any follower changes, so all rules of this run aim at the
    // same target. With the trigger at 3, the target is 3, or 4 when nextLevel is set.
    const int32_t current = (*trigger)->Level;
    const int32_t target = nextLevel ? current + 1 : current;
    // Setting a level announces it, and a handler may register or remove rules meanwhile.
    const std::vector<EntityAutoTriggerData> rules = found->second;
    for (const EntityAutoTriggerData& rule : rules) {
        // Looked up afresh for each rule, since setting the previous follower's level published a
        // new state and its handlers may have removed entities.
        const std::shared_ptr<PavroEntityData>* follower = _pavroEntitiesData.Find(rule.EntityId);
        if (follower == nullptr) {
            _logger->Warning("RunAutoTriggers: follower [{0}] of [{1}] is not in the ledger, skipped.",
                             rule.EntityId, triggerEntityId);
            continue;
        }
        const int32_t level = (*follower)->Level;
        const int32_t maxLevels = DefinitionOf(rule.EntityId, (*follower)->EntityType).MaxLevels;
        // Followers are only ever raised: one already at or above the target is left alone, as is
        // one at its own maximum.
        if (level >= target || level == maxLevels) {
            continue;
        }
        switch (rule.TriggerType) {
        case AutoTriggerType::MatchLevelToMax:
            // The target is cut to the follower's own range: a trigger at 5 takes a follower with
            // a maximum of 3 to 3. SetEntityLevelAsync has done its work when it returns, so
            // Forget drops a finished task.
            SetEntityLevelAsync(rule.EntityId, std::min(target, maxLevels)).Forget();
            break;
        case AutoTriggerType::MatchInitialLevel:
            // This kind of rule lifts a follower from 0 to 1, however high the trigger is. Level 1
            // is within range here, because a follower whose maximum is 0 was skipped above.
            if (level == 0) {
                SetEntityLevelAsync(rule.EntityId, 1).Forget();
            }
            break;
        }
    }
}

// --- Timed upgrades ------------------------------------------------------------------------------

bool PavroSystem::HasTimerSystem() const {
    return _timerSystem && _timerSystem->IsInitialized();
}

// The caller must have checked HasTimerSystem. A timer left under the same id is unsubscribed and
// cleared first, so the upgrade gets its full time.
void PavroSystem::StartUpgradeTimer(const std::string& entityId, int64_t seconds) {
    const std::string timerId = GetEntityUpgradeTimerId(entityId);
    if (_timerSystem->GetTimerData(timerId) != nullptr) {
        _logger->Error(
            "UpgradeEntityAsync: Timer [{0}] already exists for entity [{1}], restarting the timer. This is "
            "probably a mistake that needs to be checked.",
            timerId, entityId);
        StopWatchingUpgradeTimer(entityId);
        _timerSystem->ClearTimer(timerId);
    }
    _timerSystem->RegisterTimer(Systems::TimerData{timerId, seconds, false, 0});
    WatchUpgradeTimer(entityId);
}

void PavroSystem::WatchUpgradeTimer(const std::string& entityId) {
    // Keeps one subscription per entity. Without this, the assignment below would overwrite the
    // old token, and that subscription could no longer be ended through it.
    StopWatchingUpgradeTimer(entityId);
    // The id is captured by value because the callback outlives this call. The ledger is captured
    // as a plain pointer, so the subscription must end before the ledger does.
    const Engine::SignalToken token = _timerSystem->SubscribeToTimerStateChange(
        GetEntityUpgradeTimerId(entityId), [this, entityId](const Systems::TimerState& state) {
            if (state.Status == Systems::TimerStatus::Completed) {
                OnUpgradeTimerCompleted(entityId);
            }
        });
    _upgradeTimerSubscriptions[entityId] = token;
}

// May be called when nothing is watched. The token is forgotten even if the timer system is
// already gone.
void PavroSystem::StopWatchingUpgradeTimer(const std::string& entityId) {
    const auto found = _upgradeTimerSubscriptions.find(entityId);
    if (found == _upgradeTimerSubscriptions.end()) {
        return;
    }
    if (_timerSystem) {
        _timerSystem->UnsubscribeFromTimerStateChange(GetEntityUpgradeTimerId(entityId), found->second);
    }
    _upgradeTimerSubscriptions.erase(found);
}

// Completion makes the upgrade claimable but does not raise the level. The entity stays in
// _entitiesCurrentlyUpgrading, which the claim requires. The flags are not saved here; after a
// restart ProcessStartupTimedUpgrades sets them again from the timer's status.
void PavroSystem::OnUpgradeTimerCompleted(const std::string& entityId) {
    StopWatchingUpgradeTimer(entityId);
    PavroState       work = CurrentState();
    PavroEntityData* record = work.Entities.Find(entityId);
    if (record == nullptr) {
        return;
    }
    _logger->Info("PavroSystem: Entity [{0}]'s upgrade is now claimable.", entityId);
    record->IsUpgradable = false;
    record->IsBeingUpgraded = false;
    record->IsTimedUpgradeClaimable = true;
    Recalculate(work);
    Publish(std::move(work));
}

// Nothing is charged here, as the price was paid when the timer started. If the entity is gone,
// its list entry, subscription and timer are still cleaned up, but no level is set.
void PavroSystem::ClaimTimedEntityUpgrade(const std::string& entityId) {
    const auto listed =
        std::find(_entitiesCurrentlyUpgrading.begin(), _entitiesCurrentlyUpgrading.end(), entityId);
    if (listed == _entitiesCurrentlyUpgrading.end()) {
        _logger->Error("ClaimTimedEntityUpgrade: Entity [{0}] is not currently being upgraded.", entityId);
        return;
    }
    _logger->Info("ClaimTimedEntityUpgrade({0})", entityId);
    PavroState       work = CurrentState();
    PavroEntityData* record = work.Entities.Find(entityId);
    if (record != nullptr) {
        record->IsBeingUpgraded = false;
        record->IsTimedUpgradeClaimable = false;
        record->Level += 1;
        const int32_t level = record->Level;
        Recalculate(work);
        _entityLevelSetDeltas.Set(entityId, level);
        SaveDeltas();
    }
    // The iterator comes from the search at the top, so nothing in between may add to or remove
    // from this list.
    _entitiesCurrentlyUpgrading.erase(listed);
    SaveEntitiesCurrentlyUpgrading();
    StopWatchingUpgradeTimer(entityId);
    if (_timerSystem && _timerSystem->GetTimerState(GetEntityUpgradeTimerId(entityId)) != nullptr) {
        _timerSystem->ClearTimer(GetEntityUpgradeTimerId(entityId));
    }
    if (record == nullptr) {
        return;  // removed while it was being upgraded: nothing left to raise
    }
    Publish(std::move(work));
    RunAutoTriggers(entityId, false);
}

// InitializeAsync calls this between Recalculate and Publish, so the flags set here are part of
// the first state published. Without a timer system the saved list is left untouched, since no
// timer could be looked up.
void PavroSystem::ProcessStartupTimedUpgrades(PavroState& state) {
    if (!HasTimerSystem()) {
        return;
    }
    bool                     changed = false;
    std::vector<std::string> kept;
    for (const std::string& entityId : _entitiesCurrentlyUpgrading) {
        PavroEntityData* record = state.Entities.Find(entityId);
        if (record == nullptr) {
            // An upgrading entity missing from the state stays listed, so a later claim can still
            // clear its entry and timer.
            kept.push_back(entityId);
            continue;
        }
        const std::string          timerId = GetEntityUpgradeTimerId(entityId);
        const Systems::TimerState* timer = _timerSystem->GetTimerState(timerId);
        if (timer == nullptr) {
            _logger->Error(
                "ProcessStartupTimedUpgrades: Timer [{0}] not found for entity [{1}], removing from list",
                timerId, entityId);
            // With no timer left to finish, the entry is dropped, the level is not raised, and the
            // shortened list has to be saved.
            changed = true;
            continue;
        }
        kept.push_back(entityId);
        record->IsUpgradable = false;
        // A timer that ended while the game was away needs no subscription: the upgrade becomes
        // claimable straight away. One still running is watched again below, because subscriptions
        // do not survive a restart.
        if (timer->Status == Systems::TimerStatus::Completed) {
            record->IsBeingUpgraded = false;
            record->IsTimedUpgradeClaimable = true;
        } else {
            record->IsBeingUpgraded = true;
            record->IsTimedUpgradeClaimable = false;
            _logger->Info(
                "ProcessStartupTimedUpgrades: Timer [{0}] for entity [{1}] is still running, will complete "
                "when it finishes.",
                timerId, entityId);
            WatchUpgradeTimer(entityId);
        }
    }
    _entitiesCurrentlyUpgrading = std::move(kept);
    if (changed) {
        SaveEntitiesCurrentlyUpgrading();
    }
}

}  // namespace TembuPavro::Core

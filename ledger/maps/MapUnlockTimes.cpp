/*
 * Turns the ledger's progressions into ordered layer switches and keeps the unlock times behind
 * that order in a backend storage object. PlanRefresh fills the cache and builds the plan;
 * SaveIfDue then writes the whole cache or, before a first successful read, reads the object and
 * calls the refresh back. `_hasRead`, `_saveOwed` and `_rereading` carry the state from one
 * refresh to the next. The flows are coroutines that may outlast their caller, so they take their
 * arguments by value.
 */
#include "ledger/maps/MapUnlockTimes.h"

#include "ledger/core/Constants.h"
#include "ledger/maps/PavroProgressionExtensions.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/backend/StorageObjects.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

namespace TembuPavro::Core {
namespace {

void Remove(std::vector<std::string>& list, const std::string& address) {
    std::erase(list, address);
}

void AppendOnce(std::vector<std::string>& list, const std::string& address) {
    if (std::find(list.begin(), list.end(), address) == list.end()) {
        list.push_back(address);
    }
}

// A null backend can also mean that a flow's weak pointer had expired by the time it started its
// call; the exception then becomes that flow's failure.
std::shared_ptr<MetaKit::Session> SignedInSession(const std::shared_ptr<MetaKit::BackendSystem>& backend) {
    if (backend == nullptr) {
        throw Engine::InvalidOperationException(
            "There is no BackendSystem in the kit's registry: the map's unlock times are kept in the "
            "player's backend storage.");
    }
    std::shared_ptr<MetaKit::Session> session = backend->CurrentSession();
    if (session == nullptr) {
        throw Engine::InvalidOperationException(
            "The backend has no signed-in session: the map's unlock times are read and saved as the "
            "signed-in player.");
    }
    return session;
}

// Sends the read of the map's object; the task it returns holds nothing of the backend.
Engine::Task<std::vector<MetaKit::StorageObject>>
StartRead(const std::shared_ptr<MetaKit::BackendSystem>& backend, const std::string& mapId,
          Engine::CancellationToken token) {
    // Comes first because it throws on a null backend, which the lines below dereference.
    std::shared_ptr<MetaKit::Session>     session = SignedInSession(backend);
    std::vector<MetaKit::StorageObjectId> ids{MetaKit::StorageObjectId{
        Constants::MOSVANE_MAP_MANAGER_STORAGE_COLLECTION, mapId, backend->UserId()}};
    return backend->Client()->ReadStorageObjectsAsync(std::move(session), std::move(ids), token);
}

// Sends the write of the map's object; the task it returns holds nothing of the backend.
Engine::Task<std::vector<MetaKit::StorageObjectAck>>
StartWrite(const std::shared_ptr<MetaKit::BackendSystem>& backend, std::string mapId,
           const UnlockTimeTable& unlockTimes) {
    std::shared_ptr<MetaKit::Session> session = SignedInSession(backend);
    MetaKit::WriteStorageObject       object;
    object.Collection = Constants::MOSVANE_MAP_MANAGER_STORAGE_COLLECTION;
    object.Key = std::move(mapId);
    // ReadFlow later parses this text into a table of 32-bit times, so the values must fit that
    // range.
    object.Value = MetaKit::Json::Write(unlockTimes);
    // The times are the player's own: nobody else reads them, and only the player writes them.
    object.PermissionRead = MetaKit::StorageOwnerRead;
    object.PermissionWrite = MetaKit::StorageOwnerWrite;
    std::vector<MetaKit::WriteStorageObject> objects{std::move(object)};
    return backend->Client()->WriteStorageObjectsAsync(std::move(session), std::move(objects));
}

// The type behind an exception_ptr shows only when it is rethrown. The pointer must not be null,
// so callers test it first.
bool IsCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

MapUnlockTimes::MapUnlockTimes(std::string owner, std::shared_ptr<MetaKit::ILogger> logger)
    : _owner(std::move(owner)), _logger(std::move(logger)) {}

std::string MapUnlockTimes::FailureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown error";
    }
}

// ---- the plan ----

std::string MapUnlockTimes::DeviceKey(const std::string& progressionId) {
    return std::string(Constants::MOSVANE_MAP_MANAGER_LOCAL_STORAGE_PREFIX) + progressionId;
}

std::vector<std::string> MapUnlockTimes::MapProgressionIds(const ProgressionTable& progressions) {
    std::vector<std::string> ids;
    for (const auto& [id, progression] : progressions) {
        const std::vector<std::string>& tags = progression.Tags;
        if (std::find(tags.begin(), tags.end(), MapProgressionTag) != tags.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Ties are ordinary, since progressions stamped in one refresh often share a second. With a=30,
// b=10, c=30 the result is b, a, c.
std::vector<std::string> MapUnlockTimes::OrderByUnlockTime(const UnlockTimeTable& unlockTimes) {
    std::vector<std::pair<std::string, int64_t>> entries;
    entries.reserve(static_cast<size_t>(unlockTimes.Count()));
    for (const auto& [id, time] : unlockTimes) {
        entries.emplace_back(id, time);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    for (auto& entry : entries) {
        ids.push_back(std::move(entry.first));
    }
    return ids;
}

MapLayerLists MapUnlockTimes::CollectLayers(const std::vector<std::string>& orderedIds,
                                            const ProgressionTable&         progressions) {
    MapLayerLists lists;
    for (const std::string& id : orderedIds) {
        const PavroProgression* const progression = progressions.Find(id);
        if (progression == nullptr) {
            // The ids come from the caller, so one that the table lacks is passed over.
            continue;
        }
        if (const auto unlock = PavroProgressionExtensions::MapLayersToUnlock(*progression)) {
            for (const std::string& address : *unlock) {
                // Leaving the other list first keeps an address in at most one. Say an earlier
                // progression locked "a", and this one unlocks "a" and "b" but also locks "b": the
                // lists go from lock [a] to unlock [a, b], then end as unlock [a] and lock [b].
                Remove(lists.LayersToLock, address);
                AppendOnce(lists.LayersToUnlock, address);
            }
        }
        if (const auto lock = PavroProgressionExtensions::MapLayersToLock(*progression)) {
            for (const std::string& address : *lock) {
                Remove(lists.LayersToUnlock, address);
                AppendOnce(lists.LayersToLock, address);
            }
        }
    }
    return lists;
}

MapLayerPlan MapUnlockTimes::PlanRefresh(const ProgressionTable& progressions) {
    MapLayerPlan                   plan;
    const std::vector<std::string> mapProgressions = MapProgressionIds(progressions);
    plan.MapProgressionCount = static_cast<int>(mapProgressions.size());
    for (const std::string& id : mapProgressions) {
        // A locked progression gets no time and gives no layers, but a time it already has in the
        // cache stays there.
        if (!progressions.At(id).Unlocked) {
            continue;
        }
        int64_t time = 0;
        // The cache wins over the device key: with 300 in the cache and 500 on the device, the
        // plan uses 300 and sets neither flag.
        if (const int32_t* const cached = _cache.Find(id)) {
            time = *cached;
        } else {
            const std::string key = DeviceKey(id);
            const int32_t     stored = Engine::PlayerPrefs::GetInt(key, 0);
            // Zero is the default for a missing key, so a stored zero counts as no time.
            if (stored != 0) {
                time = stored;
                plan.FromDevice = true;
            } else {
                // If the clock reads 1000, the device key and the cache both get 1000 and the plan
                // is marked as stamped. The next plan finds 1000 in the cache; if a read has
                // replaced the cache meanwhile with a table lacking the id, it takes 1000 from the
                // device key and sets FromDevice.
                time = Engine::WallClock::UtcNowSeconds();
                Engine::PlayerPrefs::SetInt(key, static_cast<int32_t>(time));
                plan.Stamped = true;
            }
            // SaveIfDue sends the cache, not the plan's table, so a time has to be entered here to
            // be saved.
            _cache.Set(id, static_cast<int32_t>(time));
        }
        plan.UnlockTimes.Add(id, time);
    }
    plan.Layers = CollectLayers(OrderByUnlockTime(plan.UnlockTimes), progressions);
    return plan;
}

// ---- the backend object ----

Engine::Task<void> MapUnlockTimes::ReadAsync(std::shared_ptr<MetaKit::BackendSystem> backend,
                                             std::string mapId, Engine::CancellationToken token) {
    // shared_from_this needs this object to be owned by a shared_ptr already; the flow then keeps
    // it alive until the read ends.
    return ReadFlow(shared_from_this(), backend, std::move(mapId), token);
}

Engine::Task<void> MapUnlockTimes::WriteAsync(std::shared_ptr<MetaKit::BackendSystem> backend,
                                              std::string mapId, UnlockTimeTable unlockTimes) {
    // Works without this object's state: a direct write changes neither the cache nor the save
    // flags.
    return WriteFlow(backend, std::move(mapId), std::move(unlockTimes));
}

Engine::Task<void> MapUnlockTimes::ReadFlow(std::shared_ptr<MapUnlockTimes>       self,
                                            std::weak_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                            Engine::CancellationToken token) {
    // Starting the call in its own statement drops the locked backend pointer before the co_await.
    // Inside the co_await expression, that temporary would live through the wait.
    Engine::Task<std::vector<MetaKit::StorageObject>> read = StartRead(backend.lock(), mapId, token);
    const std::vector<MetaKit::StorageObject>         objects = co_await read;
    SavedUnlockTimeTable                              table;
    // One id was asked for, so only the first object matters.
    if (!objects.empty()) {
        table = MetaKit::Json::Parse<SavedUnlockTimeTable>(objects.front().Value);
    }
    // Reached only after a successful parse, so a failure above leaves the cache and the flag
    // alone. Times stamped during the read drop out of the cache here; the next plan takes them
    // from their device keys again and marks them for saving.
    self->_cache = std::move(table);
    self->_hasRead = true;
}

Engine::Task<void> MapUnlockTimes::WriteFlow(std::weak_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                             UnlockTimeTable unlockTimes) {
    Engine::Task<std::vector<MetaKit::StorageObjectAck>> write =
        StartWrite(backend.lock(), std::move(mapId), unlockTimes);
    co_await write;
}

void MapUnlockTimes::SaveIfDue(const MapLayerPlan& plan, std::shared_ptr<MetaKit::BackendSystem> backend,
                               std::string mapId, std::function<void()> refresh,
                               Engine::CancellationToken token) {
    if (!plan.Stamped && !plan.FromDevice && !_saveOwed) {
        return;
    }
    // The plan's flags last for one refresh, because the next plan finds the same times in the
    // cache. This member remembers the debt until a write starts or a read made for the save
    // succeeds.
    _saveOwed = true;
    if (_hasRead) {
        // Cleared before the flow starts, since SaveFlow sets it again on failure; clearing it
        // afterwards could erase a failure already recorded.
        _saveOwed = false;
        SaveFlow(shared_from_this(), backend, std::move(mapId), CacheAsTable()).Forget();
        return;
    }
    if (_rereading) {
        // The read under way refreshes once it succeeds, and that refresh saves.
        return;
    }
    // Set before the flow starts, because the flow itself clears it; setting it afterwards could
    // leave it on with no read under way.
    _rereading = true;
    ReadThenRefreshFlow(shared_from_this(), backend, std::move(mapId), std::move(refresh), token).Forget();
}

Engine::Task<void> MapUnlockTimes::SaveFlow(std::shared_ptr<MapUnlockTimes>       self,
                                            std::weak_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                            UnlockTimeTable unlockTimes) {
    std::exception_ptr failure;
    try {
        Engine::Task<void> write = WriteFlow(std::move(backend), std::move(mapId), std::move(unlockTimes));
        co_await write;
    } catch (...) {
        // Nobody awaits this flow, so a failure is kept here and turned into a warning and a
        // renewed debt. There is no retry until SaveIfDue is called again.
        failure = std::current_exception();
    }
    if (failure) {
        self->_saveOwed = true;
        self->Warn(fmt::format("{0}: Could not save the unlock times to the backend storage object, the next "
                               "refresh sends them again: [{1}]",
                               self->_owner, FailureText(failure)));
    }
}

Engine::Task<void> MapUnlockTimes::ReadThenRefreshFlow(std::shared_ptr<MapUnlockTimes>       self,
                                                       std::weak_ptr<MetaKit::BackendSystem> backend,
                                                       std::string mapId, std::function<void()> refresh,
                                                       Engine::CancellationToken token) {
    std::exception_ptr failure;
    try {
        Engine::Task<void> read = ReadFlow(self, std::move(backend), std::move(mapId), token);
        co_await read;
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared ahead of the early exits: left on after a failed read, it would make later SaveIfDue
    // calls return without reading again.
    self->_rereading = false;
    // The token is tested even when the read succeeded, because `refresh` may reach into an owner
    // that is gone. The debt stays set on this path.
    if (token.IsCancellationRequested() || (failure && IsCancellation(failure))) {
        co_return;
    }
    // `_saveOwed` stays true here, so the next SaveIfDue tries the read again even if its plan
    // found nothing new.
    if (failure) {
        self->Warn(fmt::format("{0}: The saved unlock times could not be read, so the unlock times stay on "
                               "this device and are not saved over the backend storage object: [{1}]",
                               self->_owner, FailureText(failure)));
        co_return;
    }
    // The refresh orders the layers by the times the backend holds and saves what it lacks.
    self->_saveOwed = false;
    // Suppose A and B are unlocked, the device holds A=500 and the object held only B=300. The new
    // plan orders B before A, takes A from the device and sets FromDevice, and SaveIfDue, with
    // `_hasRead` now true, writes both. Had the object held both, nothing would be written.
    if (refresh) {
        refresh();
    }
}

// Makes a 64-bit copy for the write, which later changes to the cache do not reach.
UnlockTimeTable MapUnlockTimes::CacheAsTable() const {
    UnlockTimeTable table;
    for (const auto& [id, time] : _cache) {
        table.Add(id, time);
    }
    return table;
}

void MapUnlockTimes::Warn(const std::string& message) const {
    if (_logger != nullptr) {
        // The message is passed as an argument, not as the format, so braces in a failure text are
        // not read as placeholders.
        _logger->Warning("{0}", message);
    } else {
        Engine::Debug::LogWarning(message);
    }
}

}  // namespace TembuPavro::Core

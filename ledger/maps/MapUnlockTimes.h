#pragma once

#include "ledger/core/IPavroSystem.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MetaKit {
class BackendSystem;
class ILogger;
}  // namespace MetaKit

namespace TembuPavro::Core {

// Progression id -> the moment the device first saw it unlocked, in whole Unix seconds (UTC).
using UnlockTimeTable = Engine::Dictionary<std::string, int64_t>;
// The same table as the backend object and the device keys hold it (32-bit).
using SavedUnlockTimeTable = Engine::Dictionary<std::string, int32_t>;

// The layer switches of one refresh: every address ends in at most one list.
struct MapLayerLists {
    std::vector<std::string> LayersToUnlock;
    std::vector<std::string> LayersToLock;
};

// What one refresh found and decided.
struct MapLayerPlan {
    int             MapProgressionCount = 0;  // map progressions the ledger lists, locked or not
    UnlockTimeTable UnlockTimes;              // every unlocked map progression, in ledger order
    MapLayerLists   Layers;
    bool            Stamped = false;     // a progression got the current time as its unlock time
    bool            FromDevice = false;  // a time came from a device key the cache lacked
};

// What the two map managers share: the unlock times of one map's progressions, where they come
// from (the backend object, the device keys, the clock), the order they give the layer
// instructions, and the backend object's read and write.
//
// The cache mirrors the backend object. A time the cache lacks comes from the device key, else it
// is stamped now and written to the device key; either way it enters the cache and the object is
// saved once with it, so a later refresh finds it there and writes nothing.
//
// The object is only ever written over after a read of it has succeeded in this run, so times it
// holds are never replaced by a table that lacks them: while no read has succeeded, a save that is
// due reads the object again first (and refreshes with what it holds); when that read fails too,
// the times stay on the device and the save is skipped with a warning, to be tried again by the
// next refresh. What is saved is the whole cache, so the times of progressions that are locked at
// the moment are kept as well. A failed write is warned about and sent again by the next refresh.
//
// Held by std::shared_ptr: the backend flows keep it alive while they run, so the manager may go
// away meanwhile. They resume into the manager only through the callback it gives, and only while
// the manager's token is not cancelled.
class MapUnlockTimes : public std::enable_shared_from_this<MapUnlockTimes> {
public:
    static constexpr const char* MapProgressionTag = "pavro-map-progression";

    // `owner` begins the lines this writes ("PavroMosvaneMapManager"); without a logger they go to
    // the engine log.
    MapUnlockTimes(std::string owner, std::shared_ptr<MetaKit::ILogger> logger);

    // --- The plan --------------------------------------------------------------------------------
    // The device key of a progression's unlock time (shared by every map).
    static std::string DeviceKey(const std::string& progressionId);
    // The ids of the progressions tagged as map progressions, in ledger order.
    static std::vector<std::string> MapProgressionIds(const ProgressionTable& progressions);
    // The ids by ascending time; equal times keep the table's order.
    static std::vector<std::string> OrderByUnlockTime(const UnlockTimeTable& unlockTimes);
    // The layer instructions of the progressions, applied in the given order: a later progression
    // decides an address named by several, and within one progression locking beats unlocking.
    static MapLayerLists CollectLayers(const std::vector<std::string>& orderedIds,
                                       const ProgressionTable&         progressions);

    // Steps one to four of a refresh: takes the unlock time of every unlocked map progression
    // (stamping and recording the new ones) and builds the layer lists from them.
    MapLayerPlan PlanRefresh(const ProgressionTable& progressions);

    // --- The backend object ----------------------------------------------------------------------
    // Reads the map's object as the signed-in user and makes its table the cache (an absent
    // object gives an empty one). Fails when there is no backend or no sign-in, when the read
    // fails, or when the value is not a JSON object of 32-bit integers; the cache is then left as
    // it was.
    Engine::Task<void> ReadAsync(std::shared_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                 Engine::CancellationToken token = {});
    // Writes the table as the map's object, readable and writable by its owner only. Fails when
    // the write fails.
    Engine::Task<void> WriteAsync(std::shared_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                  UnlockTimeTable unlockTimes);

    // Step eight of a refresh: when the plan found times the backend lacks (or an earlier save is
    // still owed), starts the save without waiting for it, under the rules of the class comment.
    // `refresh` runs when a read made for the save succeeded, unless `token` was cancelled.
    void SaveIfDue(const MapLayerPlan& plan, std::shared_ptr<MetaKit::BackendSystem> backend,
                   std::string mapId, std::function<void()> refresh, Engine::CancellationToken token);

    // The message of a failure, as the log lines show it.
    static std::string FailureText(std::exception_ptr error);

    // The table read from the backend, with the times taken since.
    const SavedUnlockTimeTable& Cache() const { return _cache; }
    // True once a read of the backend object has succeeded.
    bool HasRead() const { return _hasRead; }
    // True while times the backend lacks wait for a save.
    bool SaveOwed() const { return _saveOwed; }

private:
    // The flows hold the backend weakly, only while they start a call: a save nobody awaits does
    // not keep the backend system alive once the game has let it go.
    static Engine::Task<void> ReadFlow(std::shared_ptr<MapUnlockTimes>       self,
                                       std::weak_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                       Engine::CancellationToken token);
    static Engine::Task<void> WriteFlow(std::weak_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                        UnlockTimeTable unlockTimes);
    static Engine::Task<void> SaveFlow(std::shared_ptr<MapUnlockTimes>       self,
                                       std::weak_ptr<MetaKit::BackendSystem> backend, std::string mapId,
                                       UnlockTimeTable unlockTimes);
    static Engine::Task<void> ReadThenRefreshFlow(std::shared_ptr<MapUnlockTimes>       self,
                                                  std::weak_ptr<MetaKit::BackendSystem> backend,
                                                  std::string mapId, std::function<void()> refresh,
                                                  Engine::CancellationToken token);
    UnlockTimeTable           CacheAsTable() const;
    void                      Warn(const std::string& message) const;

    std::string                       _owner;
    std::shared_ptr<MetaKit::ILogger> _logger;  // none: the engine log
    SavedUnlockTimeTable              _cache;
    bool                              _hasRead = false;
    bool                              _saveOwed = false;
    bool                              _rereading = false;  // a read made for a save is under way
};

}  // namespace TembuPavro::Core

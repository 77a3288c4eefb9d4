#pragma once

#include "ledger/maps/MapUnlockTimes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/Subscription.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class NavMeshSurface;
}

namespace MetaKit {
class BackendSystem;
class ILogger;
}  // namespace MetaKit

namespace TembuPavro::Core {

class PavroSystem;

// Base of the scene component that holds a map's builder, prepares the map's layers when the scene
// starts and switches layers as the ledger's map progressions unlock. The scene entity manager
// awaits Initialize before it prepares the scene's entities. There is one manager per map format:
// PavroMosvaneMapManager for the layered map, PavroMapGridMapManager for the grid map.
class AbstractPavroMapManager : public Engine::Behaviour {
public:
    // Prepares the layers and subscribes to the ledger; completes after the first refresh.
    virtual Engine::Task<void> Initialize() = 0;
    // Applies the layer instructions of every unlocked map progression, in unlock order.
    virtual void Refresh() = 0;
    // Switches the layers of `layersToUnlock` on, then those of `layersToLock` off.
    virtual void SetLayers(const std::vector<std::string>& layersToUnlock,
                           const std::vector<std::string>& layersToLock) = 0;
    // Does nothing here; the debug console calls it on the layered-map manager it finds.
    virtual void DumpDebugInfo() {}

    // Ends the ledger subscription; nothing is saved on the way out.
    void OnDestroy() override;

    // Reads the backend object of `_mapId` into the cache (see MapUnlockTimes::ReadAsync).
    virtual Engine::Task<void> GetSavedUnlockTimes();
    // Writes the table as the backend object of `_mapId`, owner-only; fails when the write fails.
    virtual Engine::Task<void> SaveUnlockTimes(UnlockTimeTable unlockTimes);
    // The times read from the backend, with those taken since.
    const SavedUnlockTimeTable& ServerSavedUnlockedTimes() const { return _unlockTimes->Cache(); }

    // Serialised fields of both formats (each manager adds its map's builder).
    std::string                         _mapId;              // key of the backend object
    Engine::Ref<Engine::NavMeshSurface> _mapNavMeshSurface;  // may be none
    bool                                _rebuildNavMeshSurfaceOnMapChange = false;
    std::string                         _initialMapLayers;  // comma-separated layers shown at start

protected:
    // `logName` names the manager in the unlock times' log lines.
    explicit AbstractPavroMapManager(const char* logName = "MapManager")
        : _unlockTimes(std::make_shared<MapUnlockTimes>(logName, nullptr)) {}

    // The end of every refresh, once `plan` is logged: switches the layers, updates the nav mesh
    // when asked to, and saves the unlock times when the plan took new ones (while this manager
    // lives; a save that finds newer times refreshes again).
    void ApplyLayerPlan(const MapLayerPlan& plan);

    // The kit registry's first system of type T, or none (also when there is no coordinator).
    template <class T>
    static std::shared_ptr<T> FindSystem() {
        MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
        return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
    }
    // Switches every layer of `layersToUnlock` on, then every one of `layersToLock` off, on either
    // map builder (both address their layers by text).
    template <class Map>
    static void SwitchLayers(Map& map, const std::vector<std::string>& layersToUnlock,
                             const std::vector<std::string>& layersToLock) {
        for (const std::string& layer : layersToUnlock) {
            map.EnableLayer(layer);
        }
        for (const std::string& layer : layersToLock) {
            map.DisableLayer(layer);
        }
    }
    // The kit coordinator's logger, or one that writes to the engine log when there is no
    // coordinator.
    static std::shared_ptr<MetaKit::ILogger> KitLogger();

    std::shared_ptr<MetaKit::BackendSystem> _backendSystem;
    std::shared_ptr<PavroSystem>            _pavroSystem;
    MetaKit::Subscription                   _pavroObserver;
    std::shared_ptr<MapUnlockTimes>         _unlockTimes;
};

}  // namespace TembuPavro::Core

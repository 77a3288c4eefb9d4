/*
 * Holds the parts of a map manager that do not depend on the map format. The backend calls hand
 * the shared backend system and `_mapId` to the unlock-times object, which owns the cache and the
 * save rules. ApplyLayerPlan ends a refresh in a fixed order: layers, nav mesh, save.
 */
#include "ledger/maps/AbstractPavroMapManager.h"

#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/SystemsContainer.h"

#include <utility>

namespace TembuPavro::Core {

void AbstractPavroMapManager::OnDestroy() {
    _pavroObserver.Dispose();
}

Engine::Task<void> AbstractPavroMapManager::GetSavedUnlockTimes() {
    return _unlockTimes->ReadAsync(_backendSystem, _mapId, destroyCancellationToken());
}

Engine::Task<void> AbstractPavroMapManager::SaveUnlockTimes(UnlockTimeTable unlockTimes) {
    // Takes no token, unlike the read, so destroying the manager does not cancel a write under
    // way.
    return _unlockTimes->WriteAsync(_backendSystem, _mapId, std::move(unlockTimes));
}

void AbstractPavroMapManager::ApplyLayerPlan(const MapLayerPlan& plan) {
    SetLayers(plan.Layers.LayersToUnlock, plan.Layers.LayersToLock);
    // Comes after the layer switch so that the mesh is updated for the new layout.
    if (Engine::NavMeshSurface* const surface = _mapNavMeshSurface.Get();
        surface != nullptr && _rebuildNavMeshSurfaceOnMapChange) {
        surface->UpdateNavMesh();
    }
    // Runs only while this manager lives: the save flow checks the destroy token first.
    _unlockTimes->SaveIfDue(
        plan, _backendSystem, _mapId, [this] { Refresh(); }, destroyCancellationToken());
}

std::shared_ptr<MetaKit::ILogger> AbstractPavroMapManager::KitLogger() {
    if (MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        return coordinator->Container()->SharedLogger();
    }
    return std::make_shared<MetaKit::EngineLogger>();
}

}  // namespace TembuPavro::Core

/*
 * Builds the grid map of a scene and keeps its layers in step with the ledger. Initialize has to
 * run before Refresh: it finds the ledger that Refresh reads, rebuilds the map and then
 * subscribes, after which each notification goes through OnNext to Refresh. Refresh has
 * _unlockTimes turn the ledger's progressions into a plan, logs the two layer lists and passes the
 * plan to ApplyLayerPlan. Without a ledger the map is still built, but no subscription is made.
 */
#include "ledger/maps/PavroMapGridMapManager.h"

#include "ledger/core/PavroSystem.h"
#include "ledger/maps/mapgrid/MapGrid.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/kit/backend/BackendSystem.h"

#include <utility>

namespace TembuPavro::Core {

ENGINE_REGISTER_COMPONENT(PavroMapGridMapManager);

void PavroMapGridMapManager::Reflect(Engine::Fields& fields) {
    fields.Field("_mapId", _mapId);
    fields.Field("_mapGrid", _mapGrid);
    fields.Field("_mapNavMeshSurface", _mapNavMeshSurface);
    fields.Field("_rebuildNavMeshSurfaceOnMapChange", _rebuildNavMeshSurfaceOnMapChange);
    fields.Field("_initialMapLayers", _initialMapLayers);
}

void PavroMapGridMapManager::Awake() {
    _backendSystem = FindSystem<MetaKit::BackendSystem>();
}

// Resolves _mapGrid on each call and turns null into an exception that names the field to set, so
// callers can use the result without a test.
MapTool::MapGrid& PavroMapGridMapManager::Map() const {
    MapTool::MapGrid* const map = _mapGrid.Get();
    if (map == nullptr) {
        throw Engine::InvalidOperationException(
            "PavroMapGridMapManager has no map: set its _mapGrid to the scene's MapGrid.");
    }
    return *map;
}

Engine::Task<void> PavroMapGridMapManager::Initialize() {
    // Taken before the co_await because the manager may be gone afterwards; the local token can
    // still be asked then, the members cannot.
    const Engine::CancellationToken token = destroyCancellationToken();
    if (_backendSystem == nullptr) {
        // Called on a manager whose object has not been active yet.
        _backendSystem = FindSystem<MetaKit::BackendSystem>();
    }
    _pavroSystem = FindSystem<PavroSystem>();
    if (_pavroSystem == nullptr) {
        Engine::Debug::LogError("PavroMapManager: there is no PavroSystem in the kit's registry, so the map "
                                "keeps its initial layers.");
    }

    // The grid map is built on the device at every scene start, from the builder's document.
    MapTool::MapGrid&        map = Map();
    Engine::Transform* const root = map.transform();
    // The loop ends only because DestroyImmediate removes the child before it returns, so
    // childCount falls with each pass. Children left here would stand beside the ones Build
    // creates.
    while (root->childCount() > 0) {
        Engine::DestroyImmediate(root->GetChild(root->childCount() - 1)->gameObject());
    }
    // The order matters: Build works on the loaded document, and layers can be switched only once
    // they are built. The split does not trim, so "1, 2" asks for the layers "1" and " 2".
    map.LoadDocumentForBuild();
    map.Build();
    // The parts as written: a layer id is matched exactly, blanks included.
    map.OnlyEnableLayers(Engine::Text::Split(_initialMapLayers, ','));

    // The error is kept instead of being logged in the handler, so that the cancellation check
    // comes first. A read that fails because the manager was destroyed then ends as a
    // cancellation, without a log line.
    std::exception_ptr failure;
    try {
        Engine::Task<void> read = GetSavedUnlockTimes();
        co_await Engine::Owned(this, read);
    } catch (...) {
        failure = std::current_exception();
    }
    // Destroyed while reading: nothing of this manager may be touched any more.
    token.ThrowIfCancellationRequested();
    if (failure) {
        Engine::Debug::LogError(
            "PavroMapManager: Error getting saved unlock times from backend storage object: " +
            MapUnlockTimes::FailureText(failure));
    }
    if (_pavroSystem == nullptr) {
        co_return;
    }
    // Subscribing notifies at once, so the first refresh runs here.
    _pavroObserver =
        _pavroSystem->Subscribe(static_cast<MetaKit::IObserver<PavroSystem>&>(*this), LifetimeToken());
}

void PavroMapGridMapManager::Refresh() {
    if (_pavroSystem == nullptr) {
        throw Engine::InvalidOperationException(
            "PavroMapGridMapManager.Refresh needs the ledger: call Initialize first, with a PavroSystem in "
            "the kit's registry.");
    }
    // The lists are logged before ApplyLayerPlan runs, so the log shows what was planned even when
    // switching a layer throws.
    const MapLayerPlan plan = _unlockTimes->PlanRefresh(_pavroSystem->PavroProgressions());
    Engine::Debug::LogFormat("PavroMapManager:Refresh() - Found {0} map progressions",
                             plan.MapProgressionCount);
    Engine::Debug::Log("MapManager: Refresh(): Unlocking: " +
                       Engine::Text::Join(",", plan.Layers.LayersToUnlock));
    Engine::Debug::Log("MapManager: Refresh(): Locking: " +
                       Engine::Text::Join(",", plan.Layers.LayersToLock));
    ApplyLayerPlan(plan);
}

void PavroMapGridMapManager::SetLayers(const std::vector<std::string>& layersToUnlock,
                                       const std::vector<std::string>& layersToLock) {
    SwitchLayers(Map(), layersToUnlock, layersToLock);
}

// The first call arrives from inside Subscribe, before _pavroObserver is assigned; Refresh relies
// only on _pavroSystem, which is set by then.
void PavroMapGridMapManager::OnNext(PavroSystem& /*ledger*/) {
    Refresh();
}

void PavroMapGridMapManager::OnNext(MetaKit::ProgressionSystem& /*progressionSystem*/) {}

// This one override serves both observer bases, so a completion of the kit's progressions throws
// just as one of the ledger does.
void PavroMapGridMapManager::OnCompleted() {
    throw Engine::NotImplementedException();
}

void PavroMapGridMapManager::OnError(std::exception_ptr /*error*/) {
    throw Engine::NotImplementedException();
}

}  // namespace TembuPavro::Core

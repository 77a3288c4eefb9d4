/*
 * Restores the layered map's build data, shows its initial layers and then lets ledger
 * notifications decide which layers are on. FindSystems supplies the backend, the logger and the
 * unlock times, either from Awake or at the start of Initialize. Initialize subscribes last, once
 * the saved times have been read or the read has failed, and from then on OnNext leads to Refresh.
 * Refresh plans from the ledger's progressions, logs the plan and applies it.
 */
#include "ledger/maps/PavroMosvaneMapManager.h"

#include "ledger/core/PavroSystem.h"
#include "ledger/maps/mosvane/Mosvane.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Text.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/ILogger.h"

#include <utility>

namespace TembuPavro::Core {

ENGINE_REGISTER_COMPONENT(PavroMosvaneMapManager);

void PavroMosvaneMapManager::Reflect(Engine::Fields& fields) {
    fields.Field("_mapId", _mapId);
    fields.Field("_mosvaneMap", _mosvaneMap);
    fields.Field("_mapNavMeshSurface", _mapNavMeshSurface);
    fields.Field("_rebuildNavMeshSurfaceOnMapChange", _rebuildNavMeshSurfaceOnMapChange);
    fields.Field("_initialMapLayers", _initialMapLayers);
}

void PavroMosvaneMapManager::Awake() {
    FindSystems();
}

// The logger is fetched before MapUnlockTimes is made, because that object is constructed with it.
// Each call replaces _unlockTimes with a new object, which is why Initialize calls this only when
// _logger is null.
void PavroMosvaneMapManager::FindSystems() {
    _backendSystem = FindSystem<MetaKit::BackendSystem>();
    _logger = KitLogger();
    _unlockTimes = std::make_shared<MapUnlockTimes>(LogName, _logger);
}

Mosvane::Mosvane& PavroMosvaneMapManager::Map() const {
    Mosvane::Mosvane* const map = _mosvaneMap.Get();
    if (map == nullptr) {
        throw Engine::InvalidOperationException(
            "PavroMosvaneMapManager has no map: set its _mosvaneMap to the scene's Mosvane.");
    }
    return *map;
}

Engine::Task<void> PavroMosvaneMapManager::Initialize() {
    const Engine::CancellationToken token = destroyCancellationToken();
    // _logger is assigned nowhere but in FindSystems, so null here tells that the lookup has not
    // been done.
    if (_logger == nullptr) {
        // Called on a manager whose object has not been active yet.
        FindSystems();
    }
    _pavroSystem = FindSystem<PavroSystem>();
    if (_pavroSystem == nullptr) {
        _logger->Error(
            "{0}: there is no PavroSystem in the kit's registry, so the map keeps its initial layers.",
            LogName);
    }

    Mosvane::Mosvane& map = Map();
    // Decoding comes before any layer is switched, since easy ids are looked up in the build index
    // it restores. The text "hall, ,yard" is then split into "hall", "" and "yard".
    map.MosvaneBuildData.Decode();
    // Trimmed, empty parts kept: an empty text shows the layers without an easy id.
    map.OnlyEnableLayers(
        Engine::Text::Split(_initialMapLayers, ',', Engine::StringSplitOptions::TrimEntries));

    // Holds a failed read until the token has been checked: destruction wins over the read error,
    // and only a living manager goes on to use its logger.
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
        _logger->Error(
            "PavroMosvaneMapManager: Error retrieving saved unlock times from backend storage object: [{0}]",
            MapUnlockTimes::FailureText(failure));
    }
    // Tested this late so that a scene without a ledger still gets its initial layers and its
    // saved times; it just never subscribes.
    if (_pavroSystem == nullptr) {
        co_return;
    }
    // Subscribing notifies at once, so the first refresh runs here.
    _pavroObserver = _pavroSystem->Subscribe(*this, LifetimeToken());
}

void PavroMosvaneMapManager::Refresh() {
    if (_pavroSystem == nullptr) {
        throw Engine::InvalidOperationException(
            "PavroMosvaneMapManager.Refresh needs the ledger: call Initialize first, with a PavroSystem in "
            "the kit's registry.");
    }
    // The plan is a local value made anew from the ledger's current progressions, so a refresh
    // does not depend on which change caused the notification.
    const MapLayerPlan plan = _unlockTimes->PlanRefresh(_pavroSystem->PavroProgressions());
    _logger->Debug("PavroMosvaneMapManager:Refresh() - Found {0} map progressions", plan.MapProgressionCount);
    _logger->Info("PavroMosvaneMapManager: Refresh(): Unlocking: {0}",
                  Engine::Text::Join(",", plan.Layers.LayersToUnlock));
    _logger->Info("PavroMosvaneMapManager: Refresh(): Locking: {0}",
                  Engine::Text::Join(",", plan.Layers.LayersToLock));
    ApplyLayerPlan(plan);
}

void PavroMosvaneMapManager::SetLayers(const std::vector<std::string>& layersToUnlock,
                                       const std::vector<std::string>& layersToLock) {
    SwitchLayers(Map(), layersToUnlock, layersToLock);
}

// The argument is not used: Refresh reads _pavroSystem, which Initialize sets before it
// subscribes, so the immediate first notification already finds it.
void PavroMosvaneMapManager::OnNext(PavroSystem& /*ledger*/) {
    Refresh();
}

void PavroMosvaneMapManager::OnCompleted() {
    throw Engine::NotImplementedException();
}

void PavroMosvaneMapManager::OnError(std::exception_ptr /*error*/) {
    throw Engine::NotImplementedException();
}

}  // namespace TembuPavro::Core

#pragma once

#include "ledger/maps/AbstractPavroMapManager.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IObserver.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace TembuPavro::Mosvane {
class Mosvane;
}

namespace TembuPavro::Core {

class PavroSystem;

// The map manager of the layered map, which addresses layers by easy id. Initialize restores the
// map's build index, shows the initial layers, reads the saved unlock times and subscribes to the
// ledger; every ledger notification then refreshes the layers: the instructions of every unlocked
// map progression, in the order the progressions were first seen unlocked (MapUnlockTimes keeps
// those times on the device and in the player's backend storage). Lines go to the kit
// coordinator's logger.
//
// Scene fields: "_mapId", "_mosvaneMap", "_mapNavMeshSurface", "_rebuildNavMeshSurfaceOnMapChange"
// and "_initialMapLayers".
class PavroMosvaneMapManager : public AbstractPavroMapManager, public MetaKit::IObserver<PavroSystem> {
    ENGINE_COMPONENT("PavroMosvaneMapManager")

public:
    static constexpr const char* LogName = "PavroMosvaneMapManager";

    PavroMosvaneMapManager() : AbstractPavroMapManager(LogName) {}

    void Reflect(Engine::Fields& fields) override;
    // Takes the backend system from the kit's registry.
    void Awake() override;

    // Throws InvalidOperationException without a map; a missing ledger is logged and leaves the
    // map at its initial layers. A failed read of the saved times is logged and the manager goes on
    // with an empty cache. Fails with OperationCanceledException when the manager is destroyed
    // while it reads.
    Engine::Task<void> Initialize() override;
    // Throws InvalidOperationException before Initialize found the ledger.
    void Refresh() override;
    // Enables every easy id of `layersToUnlock`, then disables those of `layersToLock`, so a
    // container switched on with its parents ends off when the lock list names it.
    void SetLayers(const std::vector<std::string>& layersToUnlock,
                   const std::vector<std::string>& layersToLock) override;

    // Every ledger notification refreshes the layers.
    void OnNext(PavroSystem& ledger) override;
    // The ledger never completes or fails: both throw NotImplementedException.
    void OnCompleted() override;
    void OnError(std::exception_ptr error) override;

    // Serialised field: the map's builder (the shared fields are the base's).
    Engine::Ref<Mosvane::Mosvane> _mosvaneMap;

private:
    void              FindSystems();
    Mosvane::Mosvane& Map() const;

    std::shared_ptr<MetaKit::ILogger> _logger;
};

}  // namespace TembuPavro::Core

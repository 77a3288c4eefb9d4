#pragma once

#include "ledger/maps/AbstractPavroMapManager.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IObserver.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace MetaKit {
class ProgressionSystem;
}  // namespace MetaKit

namespace TembuPavro::MapTool {
class MapGrid;
}

namespace TembuPavro::Core {

class PavroSystem;

// The map manager of the grid map, which addresses layers by layer id: the twin of
// PavroMosvaneMapManager. Initialize builds the map on the device (its children go, the document
// is loaded from the builder's text asset, its assets resolved and the layers built), shows the
// initial layers, reads the saved unlock times and subscribes to the ledger; every ledger
// notification then refreshes the layers in the order the map progressions were first seen
// unlocked (MapUnlockTimes). Lines go to the engine log. It also observes the kit's progressions,
// whose notifications it ignores.
//
// Scene fields: "_mapId", "_mapGrid", "_mapNavMeshSurface", "_rebuildNavMeshSurfaceOnMapChange"
// and "_initialMapLayers".
class PavroMapGridMapManager : public AbstractPavroMapManager,
                               public MetaKit::IObserver<PavroSystem>,
                               public MetaKit::IObserver<MetaKit::ProgressionSystem> {
    ENGINE_COMPONENT("PavroMapGridMapManager")

public:
    static constexpr const char* LogName = "PavroMapManager";

    PavroMapGridMapManager() : AbstractPavroMapManager(LogName) {}

    void Reflect(Engine::Fields& fields) override;
    // Takes the backend system from the kit's registry.
    void Awake() override;

    // Throws InvalidOperationException without a map, or when the map's document cannot be
    // built; a missing ledger is logged and leaves the map at its initial layers. A failed read of
    // the saved times is logged and the manager goes on with an empty cache. Fails with
    // OperationCanceledException when the manager is destroyed while it reads.
    Engine::Task<void> Initialize() override;
    // Throws InvalidOperationException before Initialize found the ledger.
    void Refresh() override;
    // Enables every layer id of `layersToUnlock`, then disables those of `layersToLock`.
    void SetLayers(const std::vector<std::string>& layersToUnlock,
                   const std::vector<std::string>& layersToLock) override;

    // Every ledger notification refreshes the layers.
    void OnNext(PavroSystem& ledger) override;
    // The ledger never completes or fails: both throw NotImplementedException.
    void OnCompleted() override;
    void OnError(std::exception_ptr error) override;
    // The kit's progressions are ignored.
    void OnNext(MetaKit::ProgressionSystem& progressionSystem) override;
    void DumpDebugInfo() override {}

    // Serialised field: the map's builder (the shared fields are the base's).
    Engine::Ref<MapTool::MapGrid> _mapGrid;

private:
    MapTool::MapGrid& Map() const;
};

}  // namespace TembuPavro::Core

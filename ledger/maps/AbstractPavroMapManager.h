#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <memory>
#include <string>
#include <vector>

namespace MetaKit {
class ILogger;
}

namespace TembuPavro::Core {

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

protected:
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
};

}  // namespace TembuPavro::Core

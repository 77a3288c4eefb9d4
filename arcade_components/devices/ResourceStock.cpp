/*
 * Keeps a device's stacked display in step with its count, in two independent static steps that
 * hold no state of their own. ShowStock adds copies of the resource's template to a grid until it
 * shows the count. TakeResources goes the other way: it limits a request to what is held, pops
 * that many items, turns them into ground items and reports the amount through a callback, in
 * which the device lowers its own count.
 */
#include "arcade_components/devices/ResourceStock.h"

#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/entities/PavroHub.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace TembuPavro::Arcade {

void ResourceStock::ShowStock(Utils::Grid3D& grid, const std::string& resourceId, int64_t count,
                              const glm::vec3& position) {
    if (count <= 0 || grid.ItemsCount >= count) {
        return;
    }
    // The registry is looked up only when an item is missing, so a grid that already shows the
    // count works without one.
    const std::shared_ptr<Core::PavroHub> hub = Core::PavroHub::Instance();
    if (hub == nullptr) {
        throw Engine::InvalidOperationException("The PavroHub registry is not available: the stock of [" +
                                                resourceId + "] cannot be shown.");
    }
    const Core::ResourceData& data = hub->Resources.At(resourceId);
    if (data.Template == nullptr) {
        throw Engine::InvalidOperationException("The PavroHub entry of [" + resourceId +
                                                "] has no Template to show its stock with.");
    }
    const glm::quat noRotation(1, 0, 0, 0);
    // With 3 items in the grid and a count of 8, five copies are inserted. An insertion that
    // throws leaves the earlier copies in place.
    for (int64_t missing = count - grid.ItemsCount; missing > 0; --missing) {
        grid.InsertItem(Engine::Instantiate(*data.Template, position, noRotation), false);
    }
}

std::vector<Engine::Ref<GroundResource>>
ResourceStock::TakeResources(const ResourceAmounts& request, const std::string& resourceId, int64_t held,
                             Utils::Grid3D* grid, MissingId missing, std::string_view missingError,
                             const std::function<void(int64_t)>& confirm) {
    std::vector<Engine::Ref<GroundResource>> taken;
    const int64_t* const                     requested = request.Find(resourceId);
    if (requested == nullptr) {
        if (missing != MissingId::Silent) {
            Engine::Debug::LogError(missingError);
        }
        if (missing == MissingId::LogErrorAndConfirm) {
            confirm(0);
        }
        return taken;
    }
    // A request of 10 against 4 held gives 4, so a device that lowers its count by this amount
    // does not drop below 0.
    const int64_t amount = *requested > 0 ? std::min(*requested, held) : 0;
    if (grid != nullptr) {
        // The grid normally shows at least the count; should it hold fewer, the taker gets the
        // items there are rather than the pop failing half-way with items already out of the grid.
        const int64_t items = std::min<int64_t>(amount, grid->ItemsCount);
        taken.reserve(static_cast<size_t>(std::max<int64_t>(items, 0)));
        for (int64_t i = 0; i < items; ++i) {
            Engine::GameObject* const item = grid->PopItem();
            GroundResource*           resource = item->GetComponent<GroundResource>();
            if (resource == nullptr) {
                resource = item->AddComponent<GroundResource>();
            }
            resource->Configure(resourceId, 1, true, 0);
            taken.emplace_back(resource);
        }
    }
    // Runs once the items are out of the grid, also for an amount of 0 and when no grid was given.
    confirm(amount);
    return taken;
}

}  // namespace TembuPavro::Arcade

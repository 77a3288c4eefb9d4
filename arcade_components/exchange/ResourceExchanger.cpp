/*
 * Adds a stocked input side to the exchange cycle of the base class. Deliveries enter through
 * AddResources, which checks each entry against the level, adds it to the input storage and spends
 * it from the ledger. The base's Exchange then asks DeviceRefusal and HoldsGoods, removes the
 * goods with TakeGoods and finishes with AfterExchange. The input storage is the shared state
 * behind the bubble, the display grids and the saved amounts; redrawing the grids is also what
 * saves it, so a change to the storage must be followed by that call.
 */
#include "arcade_components/exchange/ResourceExchanger.h"

#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/resources/AbstractResourceBubble.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <fmt/format.h>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceExchanger);

void ResourceExchanger::DisplayGrid::Reflect(Engine::Fields& fields) {
    fields.Field("ResourceId", ResourceId);
    fields.Field("Grid", Grid);
}

void ResourceExchanger::Reflect(Engine::Fields& fields) {
    ResourceExchangerBase::Reflect(fields);
    fields.Field("_sinkInteractionArea", _sinkInteractionArea);
    fields.Field("_storageResourceBubble", _storageResourceBubble);
    fields.Field("_displayStorageGrids", _displayStorageGrids);
}

std::string ResourceExchanger::InputKey() const {
    return DeviceSavedState::EntityKey(Constants::EXCHANGER_SAVED_INPUT_RESOURCES_PREFIX, EntityIdText());
}

void ResourceExchanger::Initialize() {
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return;
    }
    // Saved amounts are read only once. On a later run the memory is ahead of this step, and
    // repeating it would load the output count again and open the areas a second time.
    if (!_isInitialized) {
        // Saved goods the level does not take are left out.
        const std::optional<ResourceAmounts> saved = DeviceSavedState::LoadAmounts(InputKey());
        for (const auto& [id, capacity] : level->InputCapacity) {
            if (!_inputStorage.ContainsKey(id)) {
                // With 7 saved the good starts at 7; with no saved text, or none for this good, it
                // starts at 0.
                _inputStorage.Add(id, saved ? saved->GetValueOrDefault(id, 0) : 0);
            }
        }
        LoadOutputAndOpenSource();
        if (InteractionArea* const area = _sinkInteractionArea.Get()) {
            area->Initialize(nullptr, Constants::INTERACTION_SPEND_RESOURCES, this);
        }
    }
    // Goods new at an upgraded level.
    for (const auto& [id, capacity] : level->InputCapacity) {
        // Finds nothing to add on the first run, since the loop above has covered the same goods.
        // After an upgrade it gives each new good an entry of 0 and leaves the held amounts alone.
        if (!_inputStorage.ContainsKey(id)) {
            _inputStorage.Add(id, 0);
        }
    }
    // These calls must follow the loading: the two grid steps also write the input and the output
    // to their keys, and would otherwise replace the saved amounts with what is in memory.
    SetStorageBubble();
    SetResourcesInDisplayStorageGrids();
    SetResourcesInOutputGrid();
    _isInitialized = true;
}

ResourceAmounts ResourceExchanger::RequestedResources() const {
    ResourceAmounts                     requested;
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return requested;
    }
    for (const auto& [id, held] : _inputStorage) {
        // A capacity of 20 with 15 held asks for 5; a full good stays in the answer with 0.
        requested.Set(id, level->InputCapacity.GetValueOrDefault(id, 0) - held);
    }
    return requested;
}

void ResourceExchanger::Spend(const std::string& resourceId, int64_t amount) const {
    Core::PavroSystem* const ledger = _pavroSystem.get();
    if (ledger == nullptr) {
        Engine::Debug::LogErrorFormat(
            "[ResourceExchanger] [{0}] No ledger to spend {1} {2} from; the delivery is kept all the same.",
            EntityIdText(), amount, resourceId);
        return;
    }
    // Every accepted delivery is spent, whoever brought it. A worker carries units that never were
    // in the ledger: the ledger then refuses with its own message, and the delivery stays kept.
    try {
        // An exception derived from std::exception ends here, so a refused spending neither undoes
        // the delivery nor stops the remaining entries in AddResources.
        ledger->ConsumeResources(ResourceAmounts{{resourceId, amount}});
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat(
            "[ResourceExchanger] [{0}] The ledger could not spend {1} {2}: {3}; the delivery is kept.",
            EntityIdText(), amount, resourceId, error.what());
    }
}

void ResourceExchanger::AddResources(const ResourceAmounts& resources) {
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        Engine::Debug::LogWarningFormat(
            "[ResourceExchanger] [{0}] Tried to add resources before the exchanger is "
            "built; nothing is kept.",
            EntityIdText());
        return;
    }
    // Each entry is judged by itself: a refused one is skipped and the others are still taken.
    for (const auto& [id, amount] : resources) {
        const int64_t* const capacity = level->InputCapacity.Find(id);
        if (capacity == nullptr) {
            Engine::Debug::LogWarningFormat(
                "[ResourceExchanger] [{0}] Tried to add {1} of {2}, which this level "
                "does not take; nothing is kept.",
                EntityIdText(), amount, id);
            continue;
        }
        if (amount <= 0) {
            continue;
        }
        int64_t& held = _inputStorage[id];
        // With 18 held of 20, a delivery of 5 is refused whole although 2 would fit; a delivery of
        // 2 fills the good exactly and is accepted.
        if (held + amount > *capacity) {
            Engine::Debug::LogWarningFormat(
                "[ResourceExchanger] [{0}] Tried to add more resources than the input capacity: {1} of {2}",
                EntityIdText(), amount, id);
            continue;
        }
        held += amount;
        Spend(id, amount);
    }
    // Reached even when every entry was refused. The grid step writes the input storage, so this
    // is where an accepted delivery gets saved.
    SetStorageBubble();
    SetResourcesInDisplayStorageGrids();
}

Engine::Transform* ResourceExchanger::SinkTransform() const {
    InteractionArea* const area = _sinkInteractionArea.Get();
    return area != nullptr ? area->transform() : nullptr;
}

bool ResourceExchanger::IsFull() const {
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    // Tests the output, not the input storage; an exchanger without a level in force counts as not
    // full.
    return level != nullptr && _outputStorageCount >= level->OutputCapacity;
}

void ResourceExchanger::SaveInputStorage() const {
    DeviceSavedState::SaveAmounts(InputKey(), _inputStorage);
}

void ResourceExchanger::SetStorageBubble() {
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    AbstractResourceBubble* const       bubble = _storageResourceBubble.Get();
    if (level == nullptr || bubble == nullptr) {
        return;
    }
    // The lines are rebuilt from nothing on each call, so no line outlives its good. Holding 7 of
    // 20 gives "7/20".
    _bubbleLines.Clear();
    for (const auto& [id, held] : _inputStorage) {
        _bubbleLines.Set(id, fmt::format("{0}/{1}", held, level->InputCapacity.GetValueOrDefault(id, 0)));
    }
    bubble->SetResources(_bubbleLines, 0);
}

void ResourceExchanger::SetResourcesInDisplayStorageGrids() {
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    const glm::vec3                     position = transform()->position();
    for (const auto& [id, held] : _inputStorage) {
        const auto found = std::find_if(
            _displayStorageGrids.begin(), _displayStorageGrids.end(),
            [&resourceId = id](const DisplayGrid& display) { return display.ResourceId == resourceId; });
        Utils::Grid3D* const grid = found != _displayStorageGrids.end() ? found->Grid.Get() : nullptr;
        if (grid == nullptr) {
            Core::PavroManager::CoordinatorLogger()->Warning(
                "ResourceExchanger : SetResourcesInDisplayStorageGrids - DisplayGrid not found for resource "
                "{0}",
                id);
            continue;
        }
        // Each shown item stands for capacity ÷ cells units; integer divisions, a zero divisor
        // showing nothing.
        const int64_t cells = grid->CellCount();
        const int64_t capacity = level != nullptr ? level->InputCapacity.GetValueOrDefault(id, 0) : 0;
        // A capacity of 100 over 20 cells makes 5 units per item, so 37 held shows 7 items. A
        // capacity of 10 over 20 cells divides to 0 and shows none.
        const int64_t perItem = cells > 0 ? capacity / cells : 0;
        const int64_t shown = perItem > 0 ? held / perItem : 0;
        if (shown > 0 && grid->ItemsCount < shown) {
            // The rounding down can ask for more items than there are cells: capacity 50 over 20
            // cells gives 2 units per item, and 50 held would need 25. The limit keeps ShowStock
            // from inserting into a full grid.
            ResourceStock::ShowStock(*grid, id, std::min(shown, cells), position);
        } else {
            // ShowStock never removes items, so the surplus is popped and destroyed here: when 7
            // items are shown and 4 are due, three go.
            while (grid->ItemsCount > shown) {
                Engine::Destroy(grid->PopItem());
            }
        }
    }
    // Saves after the loop, so goods without a display grid are written too.
    SaveInputStorage();
}

std::string ResourceExchanger::DeviceRefusal(const ResourceExchangerLevel& level,
                                             const std::string& resourceId, int64_t amount) const {
    const int64_t capacity = level.InputCapacity.GetValueOrDefault(resourceId, 0);
    // Waiting cannot help here, since deliveries stop at the capacity. A good the level does not
    // list counts as capacity 0, so any positive amount of it is refused.
    if (amount > capacity) {
        return fmt::format("more than the input capacity {0} of {1}", capacity, resourceId);
    }
    return {};
}

bool ResourceExchanger::HoldsGoods(const std::string& resourceId, int64_t amount) const {
    const int64_t* const held = _inputStorage.Find(resourceId);
    // Too little stock is not a refusal: false makes Exchange wait for a delivery.
    return held != nullptr && *held >= amount;
}

void ResourceExchanger::TakeGoods(const std::string& resourceId, int64_t amount) {
    // Relies on HoldsGoods having just passed. Exchange does not suspend between the two, which
    // keeps the amount from going below 0.
    _inputStorage[resourceId] -= amount;
}

void ResourceExchanger::RaiseSinkResourcesChange() const {
    if (_onSinkResourcesChange) {
        _onSinkResourcesChange();
    }
}

// The grid steps come first because they save both storages, so the listeners raised afterwards
// find the new counts already written.
void ResourceExchanger::AfterExchange() {
    SetResourcesInDisplayStorageGrids();
    SetResourcesInOutputGrid();
    RaiseSinkResourcesChange();
    RaiseSourceResourcesChange();
    SetStorageBubble();
}

}  // namespace TembuPavro::Arcade

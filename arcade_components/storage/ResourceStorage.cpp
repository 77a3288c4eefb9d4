/*
 * Holds a count of one resource, limited by the capacity of the entity's current level, and offers
 * it both as a source to take from and as a sink to fill. Init stores the entity and calls
 * Initialize, which reads the configuration, restores the saved counts and draws the grid; an
 * upgrade repeats this. TakeResources and AddResources change the count, save it and notify the
 * listeners on both sides. Until a configuration is read, the queries give empty or zero answers
 * and transfers do nothing.
 */
#include "arcade_components/storage/ResourceStorage.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceStorage);

namespace {
const std::string kNoResource;
}  // namespace

void ResourceStorage::Reflect(Engine::Fields& fields) {
    fields.Field("_storageGrid", _storageGrid);
    fields.Field("_outputInteractionArea", _outputInteractionArea);
}

// The entity id is part of the key, so storages on different entities keep separate counts.
std::string ResourceStorage::SavedCountKey(const std::string& entityId) {
    return DeviceSavedState::EntityKey(Constants::STORAGE_SAVED_RESOURCE_PREFIX, entityId);
}

std::string ResourceStorage::LifetimeFilledKey(const std::string& entityId) {
    return DeviceSavedState::EntityKey(Constants::STORAGE_LIFETIME_FILLED_PREFIX, entityId);
}

const std::string& ResourceStorage::EntityId() const {
    return DeviceConfig::EntityIdOf(_pavroEntity.Get());
}

const std::string& ResourceStorage::StoredResourceId() const {
    return _storageConfig.has_value() ? _storageConfig->ResourceId : kNoResource;
}

const ResourceStorageLevel* ResourceStorage::CurrentLevelConfig() const {
    // A non-null level therefore implies a configuration, and RequestedResources and AddResources
    // rely on that when they dereference _storageConfig after checking just the level.
    if (!_storageConfig.has_value()) {
        return nullptr;
    }
    return DeviceConfig::LevelInForce(_storageConfig->Levels, DeviceConfig::EntityLevel(_pavroEntity.Get()),
                                      _reportedLevel, "ResourceStorage", EntityId());
}

int64_t ResourceStorage::AvailableCapacity() const {
    const ResourceStorageLevel* const level = CurrentLevelConfig();
    return level != nullptr ? level->MaxCapacity - _currentStorageCount : 0;
}

void ResourceStorage::RaiseSourceChange() const {
    // Listeners are optional; with none set, a change passes silently.
    if (_onSourceResourcesChange) {
        _onSourceResourcesChange();
    }
}

void ResourceStorage::RaiseSinkChange() const {
    if (_onSinkResourcesChange) {
        _onSinkResourcesChange();
    }
}

void ResourceStorage::SaveStorageCount() const {
    DeviceSavedState::SaveCount(SavedCountKey(EntityId()), _currentStorageCount);
}

// --- IResourceSource ------------------------------------------------------------------------------

ResourceAmounts ResourceStorage::AvailableResources() const {
    const Core::PavroEntity* const entity = _pavroEntity.Get();
    // A busy entity offers nothing, though its count is kept. An idle one with no stock still
    // returns its resource id, with amount 0.
    if (!_storageConfig.has_value() || (entity != nullptr && entity->IsBusy())) {
        return {};
    }
    return ResourceAmounts{{_storageConfig->ResourceId, _currentStorageCount}};
}

std::vector<Engine::Ref<GroundResource>> ResourceStorage::TakeResources(const ResourceAmounts& resources) {
    if (!_storageConfig.has_value()) {
        return {};
    }
    return ResourceStock::TakeResources(resources, _storageConfig->ResourceId, _currentStorageCount,
                                        _storageGrid.Get(), ResourceStock::MissingId::Silent, {},
                                        [this](int64_t taken) {
                                            // The count drops before the save and the callbacks,
                                            // so listeners that query the storage see the new
                                            // amount. The sink side is told as well, since taking
                                            // units frees room.
                                            _currentStorageCount -= taken;
                                            SaveStorageCount();
                                            RaiseSourceChange();
                                            RaiseSinkChange();
                                        });
}

Engine::Transform* ResourceStorage::SourceTransform() const {
    InteractionArea* const area = _outputInteractionArea.Get();
    return area != nullptr ? area->transform() : nullptr;
}

bool ResourceStorage::IsFull() const {
    const ResourceStorageLevel* const level = CurrentLevelConfig();
    // Without a level this is false although AvailableCapacity is 0, so not full does not mean
    // that units will fit.
    return level != nullptr && _currentStorageCount >= level->MaxCapacity;
}

// The areas need a handler, but the interaction itself moves no goods; transfers go through
// TakeResources and AddResources.
void ResourceStorage::Interaction(Interactor* /*interactor*/, const std::string& /*interactionType*/) {}

// --- IResourceSink --------------------------------------------------------------------------------

ResourceAmounts ResourceStorage::RequestedResources() const {
    const ResourceStorageLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return {};
    }
    // Asks for the remaining room: with capacity 20 and 15 held it requests 5, and when full it
    // still lists the resource, with 0.
    return ResourceAmounts{{_storageConfig->ResourceId, level->MaxCapacity - _currentStorageCount}};
}

void ResourceStorage::AddResources(const ResourceAmounts& resources) {
    const ResourceStorageLevel* const level = CurrentLevelConfig();
    if (level == nullptr || !resources.ContainsKey(_storageConfig->ResourceId)) {
        return;
    }
    // Kept at zero or above because std::clamp needs its upper bound to be no lower than its lower
    // one.
    const int64_t room = std::max<int64_t>(0, level->MaxCapacity - _currentStorageCount);
    // With capacity 20, 15 held and 8 offered, 5 are accepted and 3 ignored; a negative offer
    // counts as 0. Nothing is returned, so a caller that must know what fits has to ask
    // beforehand.
    const int64_t accepted = std::clamp<int64_t>(resources.At(_storageConfig->ResourceId), 0, room);
    _currentStorageCount += accepted;
    // Grows by accepted units and is not reduced by takes, so it records deliveries, not stock.
    _lifeTimeFilledAmount += accepted;
    SetResourcesInStorageGrid();
    RaiseSinkChange();
    SaveStorageCount();
    DeviceSavedState::SaveCount(LifetimeFilledKey(EntityId()), _lifeTimeFilledAmount);
}

Engine::Transform* ResourceStorage::SinkTransform() const {
    return SourceTransform();
}

// --- IEntityComponent -----------------------------------------------------------------------------

void ResourceStorage::Init(Core::PavroEntity& entity) {
    // Has to be set before Initialize, which returns at once without an entity.
    _pavroEntity = Engine::Ref<Core::PavroEntity>(&entity);
    Initialize();
}

void ResourceStorage::OnEntityUpgraded() {
    // Reloads the count from saved state, so any code that changes _currentStorageCount must also
    // save it, or an upgrade would undo the change. The call is virtual, so a stand repeats its
    // own setup too.
    Initialize();
}

void ResourceStorage::Initialize() {
    Core::PavroEntity* const entity = _pavroEntity.Get();
    if (entity == nullptr) {
        return;
    }
    // Assigned even when reading fails, so a configuration from an earlier run does not linger.
    _storageConfig =
        DeviceConfig::TryRead<ResourceStorageConfig>(*entity, TypeName(), "the device stays inert");
    if (!_storageConfig) {
        return;
    }
    // No level in force: the area is not initialised and the saved counts are not loaded.
    if (CurrentLevelConfig() == nullptr) {
        return;
    }
    if (InteractionArea* const area = _outputInteractionArea.Get()) {
        area->Initialize(nullptr, Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE, this);
    }
    const std::string id = entity->EntityId();
    // A delivery keeps only what fits, so no play saves more than the level holds.
    _currentStorageCount =
        DeviceSavedState::LoadCountWithin(SavedCountKey(id), 0, CurrentLevelConfig()->MaxCapacity);
    // Not limited to the capacity, because a lifetime total may well exceed what the storage holds
    // at once.
    _lifeTimeFilledAmount = DeviceSavedState::LoadCount(LifetimeFilledKey(id), 0);
    SetResourcesInStorageGrid();
}

void ResourceStorage::SetResourcesInStorageGrid() {
    // Listeners run before the grid is redrawn: they see the new count but the old items. They are
    // called even when there is no grid.
    RaiseSourceChange();
    RaiseSinkChange();
    Utils::Grid3D* const grid = _storageGrid.Get();
    if (_storageConfig.has_value() && grid != nullptr) {
        ResourceStock::ShowStock(*grid, _storageConfig->ResourceId, _currentStorageCount,
                                 transform()->position());
    }
}

}  // namespace TembuPavro::Arcade

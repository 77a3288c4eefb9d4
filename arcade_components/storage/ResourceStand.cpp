/*
 * Adds customer sales to the storage's single stock count. Initialize runs the storage's setup
 * first, then reads the stand's own levels from the same entity and opens the sink area; it runs
 * again on each upgrade. Customers reserve a standing point, await TakeResource and release the
 * point; the stand does not link the two, so the caller must release it.
 */
#include "arcade_components/storage/ResourceStand.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"

#include <utility>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceStand);

namespace {
// Gives ResourceId something lasting to refer to when there is no configuration; returning a
// temporary would leave a dangling reference.
const std::string kNoResource;
}  // namespace

void ResourceStand::Reflect(Engine::Fields& fields) {
    ResourceStorage::Reflect(fields);
    fields.Field("_standingPoints", _standingPoints);
    fields.Field("_sinkInteractionArea", _sinkInteractionArea);
}

const ResourceStandLevel* ResourceStand::CurrentLevelConfig() const {
    if (!_config.has_value()) {
        return nullptr;
    }
    return DeviceConfig::LevelInForce(_config->Levels, DeviceConfig::EntityLevel(_pavroEntity.Get()),
                                      _reportedStandLevel, "ResourceStand", EntityId());
}

const std::string& ResourceStand::ResourceId() const {
    return _config.has_value() ? _config->ResourceId : kNoResource;
}

void ResourceStand::Initialize() {
    // Must come first: it fills _storageConfig, checked below, and may open the output area, which
    // is then switched off.
    ResourceStorage::Initialize();
    Core::PavroEntity* const entity = _pavroEntity.Get();
    if (entity == nullptr) {
        return;
    }
    // Customers take through TakeResource, never at the output area.
    if (InteractionArea* const output = _outputInteractionArea.Get()) {
        output->gameObject()->SetActive(false);
    }
    if (!_storageConfig.has_value()) {
        // The same text failed as the storage's configuration, which logged it: the stand stays
        // inert, its sink area closed.
        _config.reset();
        return;
    }
    _config = DeviceConfig::TryRead<ResourceStandConfig>(*entity, TypeName(), "the device stays inert");
    if (!_config) {
        return;
    }
    // Grows and never resets, so an upgrade while customers are standing here keeps their points
    // occupied.
    if (_standingPointsOccupation.size() < _standingPoints.size()) {
        _standingPointsOccupation.resize(_standingPoints.size(), false);
    }
    if (InteractionArea* const sink = _sinkInteractionArea.Get()) {
        sink->Initialize(nullptr, Constants::INTERACTION_SPEND_RESOURCES, this);
    }
}

Engine::Transform* ResourceStand::GetStandingPoint() {
    // Flags are sized in Initialize, so before that the second bound ends the loop at once. With
    // flags true, false, true, the second point is returned and marked.
    for (size_t i = 0; i < _standingPoints.size() && i < _standingPointsOccupation.size(); ++i) {
        if (!_standingPointsOccupation[i]) {
            _standingPointsOccupation[i] = true;
            return _standingPoints[i].Get();
        }
    }
    return nullptr;
}

void ResourceStand::ReleaseStandingPoint(int32_t index) {
    // An index out of range is ignored, and releasing a free point changes nothing.
    if (index >= 0 && static_cast<size_t>(index) < _standingPointsOccupation.size()) {
        _standingPointsOccupation[static_cast<size_t>(index)] = false;
    }
}

void ResourceStand::ReleaseStandingPoint(const Engine::Transform* standingPoint) {
    // Without this check a null argument would match a standing point entry whose reference is
    // empty.
    if (standingPoint == nullptr) {
        return;
    }
    for (size_t i = 0; i < _standingPoints.size(); ++i) {
        if (_standingPoints[i].Get() == standingPoint) {
            ReleaseStandingPoint(static_cast<int32_t>(i));
            return;
        }
    }
}

Engine::Task<void> ResourceStand::TakeResource(int64_t amount, std::function<void()> onInteractionStarted,
                                               Engine::CancellationToken takerGone) {
    const ResourceStandLevel* const level = CurrentLevelConfig();
    if (level == nullptr || amount > level->MaxCapacity) {
        // Nothing could ever cover it: the customer would stand here for ever.
        Engine::Debug::LogWarningFormat(
            "[ResourceStand] [{0}] Refused a take of {1} units: the stand holds at most {2}.", EntityId(),
            amount, level != nullptr ? level->MaxCapacity : 0);
        co_return;
    }
    while (_currentStorageCount < amount && !takerGone.IsCancellationRequested()) {
        co_await Engine::Owned(this, Engine::NextFrame(destroyCancellationToken()));
    }
    // The loop may end because stock arrived, the customer left, or both; a cancelled customer
    // takes nothing even when the units are there.
    if (takerGone.IsCancellationRequested()) {
        co_return;
    }
    if (onInteractionStarted) {
        onInteractionStarted();
    }
    // There is no suspension between the last stock check and this line, so two waiting customers
    // cannot claim the same units: with 5 in stock and two takes of 4, one leaves 1 and the other
    // keeps waiting.
    _currentStorageCount -= amount;
    // Saved before the processing delay, so a stand destroyed during it has already recorded the
    // sale.
    SaveStorageCount();
    RaiseSourceChange();
    RaiseSinkChange();

    // Looked up again because an upgrade during the wait replaces _config, and the earlier pointer
    // may refer into the old one.
    const ResourceStandLevel* const processing = CurrentLevelConfig();
    const float                     processTime = processing != nullptr ? processing->ProcessTime : 0.0f;
    // Seconds become whole milliseconds: 1.5 gives 1500.
    co_await Engine::Owned(
        this, Engine::Delay(static_cast<int64_t>(processTime * 1000.0f), destroyCancellationToken()));

    Utils::Grid3D* const grid = _storageGrid.Get();
    for (int64_t i = 0; i < amount && grid != nullptr && !grid->IsEmpty(); ++i) {
        Engine::Destroy(grid->PopItem());
    }
}

}  // namespace TembuPavro::Arcade

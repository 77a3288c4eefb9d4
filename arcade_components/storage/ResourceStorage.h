#pragma once

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/storage/ResourceStorageConfig.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Core {
class PavroEntity;
}  // namespace TembuPavro::Core
namespace TembuPavro::Utils {
class Grid3D;
}  // namespace TembuPavro::Utils

namespace TembuPavro::Arcade {

class InteractionArea;

// Holds units of one resource up to its level's capacity; workers fill and empty it. It is a
// source and a sink of its resource, shows what it holds as stacked items in its grid and counts
// every unit it ever accepted. Both counts live in the device preferences, keyed by the entity id.
class ResourceStorage : public Engine::Behaviour,
                        public IResourceSource,
                        public IInteractionHandler,
                        public IResourceSink,
                        public Core::IEntityComponent,
                        public Engine::Registered<ResourceStorage> {
    ENGINE_COMPONENT("ResourceStorage")

public:
    void Reflect(Engine::Fields& fields) override;

    // --- IResourceSource ---
    // Empty without a configuration or while the entity is busy.
    ResourceAmounts AvailableResources() const override;
    // Up to the requested amount of the stored resource, one item per unit from the grid; a
    // request without the resource gives nothing.
    std::vector<Engine::Ref<GroundResource>> TakeResources(const ResourceAmounts& resources) override;
    Engine::Transform*                       SourceTransform() const override;
    bool                                     IsFull() const override;

    // --- IInteractionHandler ---
    void Interaction(Interactor* interactor, const std::string& interactionType) override;

    // --- IResourceSink ---
    // The free room; empty without a level record.
    ResourceAmounts RequestedResources() const override;
    // Keeps what fits (at most the free room), counts it as held and as ever filled, and writes
    // both counts. The rest is dropped: a payer delivers at most the room it was offered.
    void               AddResources(const ResourceAmounts& resources) override;
    Engine::Transform* SinkTransform() const override;
    // A paying player spends what it delivered from the ledger itself.
    bool ConsumptionResponsibility() const override { return false; }

    // --- IEntityComponent ---
    void Init(Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    // Reads the configuration; when built, opens the output area, loads both counts and shows them.
    virtual void Initialize();
    // Raises both change callbacks, then brings the grid up to the held count.
    void SetResourcesInStorageGrid();

    Core::PavroEntity* PavroEntity() const { return _pavroEntity.Get(); }
    // The level record in force; none without a configuration or when not built.
    const ResourceStorageLevel* CurrentLevelConfig() const;
    int64_t                     CurrentStorageCount() const { return _currentStorageCount; }
    // MaxCapacity - held; 0 without a level record.
    int64_t AvailableCapacity() const;
    int64_t LifetimeFilledAmount() const { return _lifeTimeFilledAmount; }
    // The stored resource; empty without a configuration.
    const std::string& StoredResourceId() const;

    // The keys of the two counts.
    static std::string SavedCountKey(const std::string& entityId);
    static std::string LifetimeFilledKey(const std::string& entityId);

protected:
    void RaiseSourceChange() const;
    void RaiseSinkChange() const;
    // Writes the held count.
    void               SaveStorageCount() const;
    const std::string& EntityId() const;

    Engine::Ref<Core::PavroEntity>       _pavroEntity;
    std::optional<ResourceStorageConfig> _storageConfig;  // none until first initialised
    Engine::Ref<Utils::Grid3D>           _storageGrid;
    Engine::Ref<InteractionArea>         _outputInteractionArea;
    int64_t                              _currentStorageCount = 0;
    int64_t                              _lifeTimeFilledAmount = 0;
    mutable int32_t                      _reportedLevel = 0;  // the last level found without a record
};

}  // namespace TembuPavro::Arcade

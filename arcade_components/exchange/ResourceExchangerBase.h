#pragma once

#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/devices/ResourceAmounts.h"
#include "arcade_components/exchange/ResourceExchangerConfig.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/queues/LineQueues.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TembuPavro::Core {
class PavroEntity;
class PavroSystem;
}  // namespace TembuPavro::Core

namespace TembuPavro::Utils {
class Grid3D;
}  // namespace TembuPavro::Utils

namespace TembuPavro::Arcade {

class ILineQueueCharacter;
class InteractionArea;

// What the resource exchanger and the checkout counter share: characters queue in front of the
// device, the one at the head of a line is served by Exchange, and every exchange pays out units
// of the configuration's output at the good's rate after the level's process time; the player
// collects the output at the source area. The two differ in what an exchange needs besides room in
// the output (the exchanger: the good in its input storage; the counter: nothing) and in what
// they refresh afterwards.
//
// Not built (level 0, or a level the configuration has no record for): inert, the lines exist but
// the areas stay closed. A device without a line position cannot serve anybody: its
// initialisation logs an error and it stays inert.
class ResourceExchangerBase : public Engine::Behaviour,
                              public IResourceSource,
                              public IInteractionHandler,
                              public Core::IEntityComponent,
                              public Engine::Registered<ResourceExchangerBase> {
public:
    using QueuePositionRequest = LineQueues::QueuePositionRequest;

    void Reflect(Engine::Fields& fields) override;
    // Drops characters destroyed since the last frame from the lines, so a dead head never blocks.
    void Update() override;

    // Keeps the entity and its ledger, reads the configuration, builds one line per line position
    // and initialises. A configuration that cannot be read, or no line position, is logged as an
    // error naming the device and its entity, and leaves the device inert.
    void Init(Core::PavroEntity& entity) override;
    // Initialises again when built.
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    virtual void Initialize() = 0;

    // Serves one customer: waits, one check a frame, until the output has room for the gain (and
    // the device's own condition holds), takes the goods, calls `onTransactionStarted`, waits the
    // level's process time and adds the gain of the level then in force to the output. An exchange
    // that can never start (not built, a good without a rate, a gain above the output capacity, or
    // the device's own limit) is refused at once with a warning, and the task completes. Ends with
    // the device (cancelled when it is destroyed).
    Engine::Task<void> Exchange(std::string resourceId, int64_t amount,
                                std::function<void()> onTransactionStarted);

    // The line queues (see LineQueues).
    LineQueues::Position RequestLinePosition(ILineQueueCharacter* npc) {
        return _lines.RequestLinePosition(npc);
    }
    void                 AcquireLinePosition(ILineQueueCharacter* npc) { _lines.AcquireLinePosition(npc); }
    void                 ReleaseLinePosition(ILineQueueCharacter* npc) { _lines.ReleaseLinePosition(npc); }
    LineQueues::Position GetNextQueuePosition() { return _lines.GetNextQueuePosition(); }
    const std::vector<Engine::Ref<Engine::Transform>>& LineQueuePositions() const {
        return _lines.LineQueuePositions();
    }
    const glm::vec3&  LineDirection() const { return _lines.LineDirection(); }
    LineQueues&       Lines() { return _lines; }
    const LineQueues& Lines() const { return _lines; }

    void Interaction(Interactor* interactor, const std::string& interactionType) override;

    // Source contract. {OutputId: output}.
    ResourceAmounts AvailableResources() const override;
    // Takes from the output grid; a request without OutputId logs an error and takes nothing. In
    // every case the device then raises OnSourceResourcesChange and writes the output.
    std::vector<Engine::Ref<GroundResource>> TakeResources(const ResourceAmounts& resources) override;
    // The source area's transform.
    Engine::Transform* SourceTransform() const override;

    // Writes the output to its key, then brings the output grid up to the output.
    void SetResourcesInOutputGrid();
    // Writes the output (integer) to its key.
    void SaveOutputStorage() const;

    Core::PavroEntity*             PavroEntity() const { return _pavroEntity.Get(); }
    const ResourceExchangerConfig& Config() const { return _config; }
    // The level record in force; nullptr when not built.
    const ResourceExchangerLevel* CurrentLevelConfig() const;
    int64_t                       OutputCount() const { return _outputStorageCount; }
    bool                          IsInitialized() const { return _isInitialized; }
    Utils::Grid3D*                OutputStorageGrid() const { return _outputStorageGrid.Get(); }
    InteractionArea*              SourceInteractionArea() const { return _sourceInteractionArea.Get(); }
    // Exchanges completed since the scene started.
    int64_t ExchangesCompleted() const { return _exchangesCompleted; }

protected:
    // The name the device's log lines give it.
    virtual std::string_view DeviceName() const = 0;
    // Why an exchange of `amount` units of the good can never start at this level, beyond the
    // shared reasons; empty when it can.
    virtual std::string DeviceRefusal(const ResourceExchangerLevel& level, const std::string& resourceId,
                                      int64_t amount) const;
    // Whether the device holds what the exchange takes (checked each frame with the output's room).
    virtual bool HoldsGoods(const std::string& resourceId, int64_t amount) const;
    // Takes the goods once the exchange starts.
    virtual void TakeGoods(const std::string& resourceId, int64_t amount);
    // Refreshes what the device shows and raises its callbacks after a completed exchange.
    virtual void AfterExchange() = 0;

    const std::string& EntityIdText() const;
    std::string        OutputKey() const;
    void               RaiseSourceResourcesChange() const;
    // The output read back from its key (0 when nothing is saved) and the source area opened; run
    // once, by the first initialisation of a built device.
    void LoadOutputAndOpenSource();

    Engine::Ref<Core::PavroEntity>     _pavroEntity;
    std::shared_ptr<Core::PavroSystem> _pavroSystem;
    ResourceExchangerConfig            _config;
    bool                               _usable = false;  // configuration read and lines built
    bool                               _isInitialized = false;
    int64_t                            _outputStorageCount = 0;
    int64_t                            _exchangesCompleted = 0;
    mutable int32_t                    _reportedLevel = 0;  // the last level without a record logged
    Engine::Ref<InteractionArea>       _sourceInteractionArea;
    Engine::Ref<Utils::Grid3D>         _outputStorageGrid;
    LineQueues                         _lines;
};

}  // namespace TembuPavro::Arcade

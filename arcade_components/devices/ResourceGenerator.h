#pragma once

#include "arcade_components/devices/ResourceAmounts.h"
#include "arcade_components/devices/ResourceGeneratorConfig.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace TembuPavro::Core {
class PavroEntity;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

// The producing device: every process time it turns the level's ingredients from its input storage
// into output units, until the output reaches the level's capacity; takers then remove units. The
// base keeps the configuration, the cycle on the scaled game clock, the input storage and the saved
// counts; the factory, the character generator and the farmable source build on it and replace
// Init, Initialize and Generate as they need.
//
// A cycle starts in the first frame in which the inputs cover the ingredients, and completes in the
// first frame at least ProcessTime later in which the output is below capacity and the entity is not
// busy, so a completion may take the output past the capacity by up to OutputAmount - 1. It
// completes only while the inputs still cover the ingredients of the level in force then (an
// upgrade may have changed them), so an input never goes below 0; else it waits for them.
//
// Not built (level 0, or a level the configuration has no record for): inert. The output count is
// written to the device preferences when a cycle completes and when units are collected, the input
// storage when a cycle takes ingredients and when inputs arrive; the running cycle is not saved, so
// a restart begins a new one.
class ResourceGenerator : public Engine::Behaviour,
                          public Core::IEntityComponent,
                          public Engine::Registered<ResourceGenerator> {
    ENGINE_COMPONENT("ResourceGenerator")

public:
    void Reflect(Engine::Fields& fields) override;

    // The per-frame step: while generation is on, Generate.
    void Update() override;

    // Keeps the entity, reads the configuration and initialises. A configuration that cannot be read
    // is logged as an error naming the entity and leaves the generator inert (its siblings on the
    // entity still initialise).
    void Init(Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    // Reads the saved output and input for the level in force and switches generation on; at level
    // 0 does nothing. Runs again after every upgrade: the output is read again, held inputs keep
    // their amounts and inputs new at this level are added.
    virtual void Initialize();
    // One step of the cycle; the units completed by this call (0 unless a cycle completed).
    virtual int64_t Generate();
    // Removes units from the output; taking more than it holds leaves 0 with a warning.
    virtual void CollectFromOutput(int64_t amount);
    // Adds delivered inputs up to the level's capacity of each (the rest is dropped with a
    // warning). An id the level does not take is refused with a warning and changes nothing.
    virtual void FillInput(const ResourceAmounts& resources);

    // prefix + PersistenceId when that is not blank, else prefix + the entity id.
    std::string GetPersistenceId(std::string_view prefix) const;

    Core::PavroEntity*             PavroEntity() const { return _pavroEntity.Get(); }
    const ResourceGeneratorConfig& Config() const { return _config; }
    // The level record in force; nullptr when not built.
    const ResourceGeneratorLevel* CurrentLevelConfig() const;
    // The running cycle's share of its process time; 0 unless the last ingredient check passed,
    // generation is on and the output is below capacity.
    float ProductionProgress() const;

    int64_t                CurrentOutputCount() const { return _currentOutputCount; }
    const ResourceAmounts& InputStorage() const { return _inputStorage; }
    bool                   IsGenerating() const { return _isGenerating; }
    // Whether a cycle runs (started and not completed).
    bool    IsCycleRunning() const { return _generationStartTime != -1; }
    int64_t CyclesCompleted() const { return _cyclesCompleted; }

    std::string PersistenceId;  // the saved counts' key id when not blank

    // Single slots, assigned by scene-side listeners; none is fine.
    std::function<void()>      OnGenerationStarted;
    std::function<void(float)> OnGenerationProgressed;  // every frame of a running cycle, with the progress
    std::function<void()>      OnGenerationCompleted;

protected:
    // The name the generator's log lines give it.
    virtual std::string_view DeviceName() const { return "ResourceGenerator"; }
    // Whether the input storage holds every ingredient of the level at its amount.
    bool InputsCover(const ResourceGeneratorLevel& level) const;
    // Writes the output count and the input storage to their keys.
    void               SaveOutput() const;
    void               SaveInput() const;
    const std::string& EntityIdText() const;

    Engine::Ref<Core::PavroEntity> _pavroEntity;
    ResourceGeneratorConfig        _config;
    bool                           _configRead = false;
    ResourceAmounts                _inputStorage;
    bool                           _canGenerate = false;
    bool                           _isGenerating = false;
    int64_t                        _currentOutputCount = 0;
    float                          _generationStartTime = -1;  // game-clock seconds; -1: no cycle runs
    int64_t                        _cyclesCompleted = 0;       // since the scene started
    mutable int32_t                _reportedLevel = 0;         // the last level without a record logged
    std::string                    _outputKey;                 // the keys, fixed by Initialize
    std::string                    _inputKey;
};

}  // namespace TembuPavro::Arcade

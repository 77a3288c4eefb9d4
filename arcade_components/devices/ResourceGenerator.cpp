/*
 * Runs a timed production cycle that turns stored inputs into output and keeps both in the device
 * preferences. Init reads the configuration, then Initialize restores the counts and sets the flag
 * that lets Update call Generate. One Generate call starts a cycle and a later one completes it,
 * with _generationStartTime carrying the state between them. FillInput and CollectFromOutput
 * change the counts from outside the cycle and save them. The steps look up the level in force
 * afresh, so a level change counts from the next call.
 */
#include "arcade_components/devices/ResourceGenerator.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/DeviceSavedState.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/kit/backend/JsonFields.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceGenerator);

std::vector<std::string> ResourceGeneratorConfig::Equipments() const {
    return DeviceConfig::SplitCommaList(EquipmentId);
}

void ResourceGenerator::Reflect(Engine::Fields& fields) {
    fields.Field("PersistenceId", PersistenceId);
}

void ResourceGenerator::Update() {
    if (_isGenerating) {
        Generate();
    }
}

void ResourceGenerator::Init(Core::PavroEntity& entity) {
    _pavroEntity = &entity;
    std::optional<ResourceGeneratorConfig> config =
        DeviceConfig::TryRead<ResourceGeneratorConfig>(entity, DeviceName(), "the generator stays inert");
    if (!config) {
        return;
    }
    _config = std::move(*config);
    // Set before Initialize, because CurrentLevelConfig gives nullptr until it is true and
    // Initialize would then return at once.
    _configRead = true;
    Initialize();
}

void ResourceGenerator::OnEntityUpgraded() {
    Initialize();
}

const std::string& ResourceGenerator::EntityIdText() const {
    return DeviceConfig::EntityIdOf(_pavroEntity.Get());
}

std::string ResourceGenerator::GetPersistenceId(std::string_view prefix) const {
    return DeviceSavedState::PersistenceKey(prefix, PersistenceId, EntityIdText());
}

const ResourceGeneratorLevel* ResourceGenerator::CurrentLevelConfig() const {
    if (!_configRead) {
        return nullptr;
    }
    return DeviceConfig::LevelInForce(_config.Levels, DeviceConfig::EntityLevel(_pavroEntity.Get()),
                                      _reportedLevel, DeviceName(), EntityIdText());
}

void ResourceGenerator::Initialize() {
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return;
    }
    _outputKey = GetPersistenceId(Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX);
    _inputKey = GetPersistenceId(Constants::GENERATOR_SAVED_INPUT_RESOURCES_PREFIX);

    // Only -1 means nothing saved: a saved 0 stays 0 even when the generator starts full.
    _currentOutputCount = DeviceSavedState::LoadCount(_outputKey, -1);
    if (_currentOutputCount == -1) {
        _currentOutputCount = _config.StartWithFullOutput ? level->OutputCapacity : 0;
    }
    const std::optional<ResourceAmounts> saved = DeviceSavedState::LoadAmounts(_inputKey);
    for (const auto& [resourceId, capacity] : level->InputStorageCapacity) {
        // After an upgrade this runs again: an amount already in memory is kept, and only an id
        // new to the table takes its saved amount or 0. Ids the new level no longer takes stay in
        // the table too.
        if (!_inputStorage.ContainsKey(resourceId)) {
            _inputStorage.Add(resourceId, saved ? saved->GetValueOrDefault(resourceId, 0) : 0);
        }
    }
    _isGenerating = true;
}

bool ResourceGenerator::InputsCover(const ResourceGeneratorLevel& level) const {
    // A level without ingredients skips the loop and counts as covered.
    for (const auto& [resourceId, amount] : level.Ingredients) {
        const int64_t* const held = _inputStorage.Find(resourceId);
        if (held == nullptr || *held < amount) {
            return false;
        }
    }
    return true;
}

int64_t ResourceGenerator::Generate() {
    const Core::PavroEntity* const entity = _pavroEntity.Get();
    if (entity == nullptr || entity->IsBusy()) {
        return 0;
    }
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    if (level == nullptr || _currentOutputCount >= level->OutputCapacity) {
        return 0;  // a running cycle pauses: its start time stays
    }
    const float now = Engine::Time::time();
    // A start time of -1 marks that no cycle is running.
    if (_generationStartTime != -1) {
        if (OnGenerationProgressed) {
            OnGenerationProgressed(ProductionProgress());
        }
        // Ingredients are not set aside at the start, so they are checked again here; when they
        // fall short, the cycle stays open past its time until the held inputs cover them.
        if (now - _generationStartTime < level->ProcessTime || !InputsCover(*level)) {
            return 0;
        }
        for (const auto& [resourceId, amount] : level->Ingredients) {
            // The id is sure to be in the table, because InputsCover has just found every
            // ingredient there.
            _inputStorage.At(resourceId) -= amount;
        }
        // The whole amount is added without a cap: 9 held of capacity 10 plus an output of 3 gives
        // 12, and no new cycle starts until the count is below 10.
        _currentOutputCount += level->OutputAmount;
        ++_cyclesCompleted;
        SaveOutput();
        if (!level->Ingredients.IsEmpty()) {
            SaveInput();  // a level without ingredients leaves the input as it was: nothing to write
        }
        if (OnGenerationCompleted) {
            OnGenerationCompleted();
        }
        // The next cycle starts in a later call, so even a ProcessTime of 0 takes one call to
        // start and another to complete.
        _generationStartTime = -1;
        return level->OutputAmount;
    }
    // ProductionProgress reads this flag, which keeps its value while the cycle runs; when inputs
    // are short, the next call tests them again.
    _canGenerate = InputsCover(*level);
    if (_canGenerate) {
        if (OnGenerationStarted) {
            OnGenerationStarted();
        }
        _generationStartTime = now;
    }
    return 0;
}

float ResourceGenerator::ProductionProgress() const {
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    if (!_canGenerate || !_isGenerating || level == nullptr || _currentOutputCount >= level->OutputCapacity) {
        return 0;
    }
    if (level->ProcessTime <= 0) {
        return 1;  // a cycle of no duration is done as soon as it starts
    }
    // Not capped at 1: with a ProcessTime of 5, a cycle still waiting for ingredients after 6
    // reports 1.2.
    return (Engine::Time::time() - _generationStartTime) / level->ProcessTime;
}

void ResourceGenerator::CollectFromOutput(int64_t amount) {
    _currentOutputCount -= amount;
    // Collecting 5 from 3 gives -2, which is set to 0, logged and then saved as 0.
    if (_currentOutputCount < 0) {
        _currentOutputCount = 0;
        Engine::Debug::LogWarningFormat("Tried to collect more than the current output count: {0} from {1}",
                                        amount, EntityIdText());
    }
    SaveOutput();
}

void ResourceGenerator::FillInput(const ResourceAmounts& resources) {
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    bool                                changed = false;
    for (const auto& [resourceId, amount] : resources) {
        const int64_t* const capacity =
            level != nullptr ? level->InputStorageCapacity.Find(resourceId) : nullptr;
        if (capacity == nullptr) {
            Engine::Debug::LogWarningFormat(
                "{0} [{1}]: refused a delivery of {2} {3}: the level in force takes no "
                "such input.",
                DeviceName(), EntityIdText(), amount, resourceId);
            continue;
        }
        int64_t& held = _inputStorage[resourceId];
        if (held + amount > *capacity) {
            // Capacity 10 with 8 held and 5 delivered ends at 10: two units are stored and the
            // other three are not.
            held = *capacity;
            Engine::Debug::LogWarningFormat(
                "Tried to add more than the current input storage capacity: {0} of {1} to {2}", amount,
                resourceId, EntityIdText());
        } else {
            held += amount;
        }
        changed = true;
    }
    if (changed) {
        // One write serves the whole delivery, and none is made when every id was refused.
        SaveInput();
    }
}

void ResourceGenerator::SaveOutput() const {
    // Written at every completed cycle: the key made at Init is passed on as it is, not copied.
    if (_outputKey.empty()) {
        // The key stays empty until Initialize has run with a level in force; before that it is
        // built for this one write.
        DeviceSavedState::SaveCount(GetPersistenceId(Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX),
                                    _currentOutputCount);
        return;
    }
    DeviceSavedState::SaveCount(_outputKey, _currentOutputCount);
}

void ResourceGenerator::SaveInput() const {
    DeviceSavedState::SaveAmounts(
        _inputKey.empty() ? GetPersistenceId(Constants::GENERATOR_SAVED_INPUT_RESOURCES_PREFIX) : _inputKey,
        _inputStorage);
}

}  // namespace TembuPavro::Arcade

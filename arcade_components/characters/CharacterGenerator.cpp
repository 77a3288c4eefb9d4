/*
 * Turns a generator's output into ledger entities and spawns a scene object for them.
 * GenerateCharacters writes records to the ledger, GetCharacterEntities reads back those that
 * carry this generator's id, and InstantiateCharacters spawns the ones that have no object yet.
 * Initialisation uses the last two steps to restore saved output. Records and objects are paired
 * by position, and the read sets _currentOutputCount, which bounds the spawning, so the read must
 * come first.
 */
#include "arcade_components/characters/CharacterGenerator.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/DeviceSavedState.h"
#include "ledger/core/Constants.h"
#include "ledger/core/EntityCreationData.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroHub.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <exception>
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(CharacterGenerator);

namespace {}  // namespace

void CharacterGenerator::Reflect(Engine::Fields& fields) {
    ResourceGenerator::Reflect(fields);
    fields.Field("_spawnPoints", _spawnPoints);
}

void CharacterGenerator::Init(Core::PavroEntity& entity) {
    // GenerateCharacters throws while this ledger is null, and GetCharacterEntities then finds no
    // records.
    _pavroSystem = entity.PavroSystem();
    ResourceGenerator::Init(entity);
}

void CharacterGenerator::Initialize() {
    // The task is not awaited, so this can return before the starting characters exist.
    InitializeAsync().Forget();
}

Engine::Task<void> CharacterGenerator::InitializeAsync() {
    // Taken before the first suspension: the component may be destroyed while the ledger works,
    // and the local token can still be checked before any member is touched.
    const Engine::CancellationToken token = destroyCancellationToken();
    if (_spawnPoints.empty() && DeviceConfig::EntityLevel(PavroEntity()) > 0) {
        // Without a place to appear no character is created: a ledger entity nobody can see would
        // only count against the capacity.
        Engine::Debug::LogErrorFormat("CharacterGenerator [{0}]: no spawn point is set in the scene "
                                      "(_spawnPoints), so the generator creates no character.",
                                      EntityIdText());
        co_return;
    }
    ResourceGenerator::Initialize();
    if (Core::PavroEntity* const entity = PavroEntity()) {
        _pavroManager = Engine::Ref<Core::PavroManager>(entity->PavroManager());
    }
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        co_return;
    }
    const std::string outputKey = GetPersistenceId(Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX);
    // The default of -1 marks a key that was never saved. A saved 0 is a real count and takes the
    // restore path, so the starting output is not granted again.
    if (DeviceSavedState::LoadCount(outputKey, -1) != -1) {
        GetCharacterEntities();
        // Zero new characters means each spawn here is reported as a respawn, not as fresh.
        InstantiateCharacters(0);
        co_return;
    }
    if (_config.StartWithFullOutput) {
        const int32_t capacity = level->OutputCapacity;
        co_await GenerateCharacters(capacity);
        if (token.IsCancellationRequested()) {
            co_return;
        }
        // Saved only once creation has finished; an exception or a cancellation before this line
        // leaves the key unset.
        DeviceSavedState::SaveCount(outputKey, capacity);
    }
}

int64_t CharacterGenerator::Generate() {
    const int64_t generated = ResourceGenerator::Generate();
    if (generated > 0) {
        // Creation runs on its own, so the returned amount can be ahead of the characters in the
        // ledger and the scene.
        GenerateCharacters(generated).Forget();
    }
    return generated;
}

Engine::Task<void> CharacterGenerator::GenerateCharacters(int64_t amount) {
    const Engine::CancellationToken token = destroyCancellationToken();
    if (amount <= 0) {
        co_return;
    }
    if (_spawnPoints.empty()) {
        Engine::Debug::LogErrorFormat("CharacterGenerator [{0}]: no spawn point is set in the scene "
                                      "(_spawnPoints), so the {1} characters are not created.",
                                      EntityIdText(), amount);
        co_return;
    }
    // The local shared pointer keeps the ledger alive across the await below, even if the
    // component is destroyed meanwhile.
    const std::shared_ptr<Core::PavroSystem> ledger = _pavroSystem;
    if (ledger == nullptr) {
        throw Engine::InvalidOperationException("CharacterGenerator [" + EntityIdText() +
                                                "]: the entity is bound to no ledger, so no character "
                                                "can be created.");
    }
    const std::string& characterType = _config.OutputId;
    const auto* const  definition = ledger->EntityDefinitions().Find(characterType);
    // Find gives a pointer to a stored pointer, so both a missing entry and a null one are caught
    // before the level is read.
    if (definition == nullptr || *definition == nullptr) {
        throw Engine::KeyNotFoundException("CharacterGenerator [" + EntityIdText() +
                                           "]: the ledger defines no entity type [" + characterType +
                                           "] for its characters.");
    }
    // Characters take the generator's level, capped by their own type: level 5 with a maximum of 3
    // gives 3.
    const int32_t level = std::min(DeviceConfig::EntityLevel(PavroEntity()), (*definition)->MaxLevels);

    std::vector<Core::EntityCreationData> records;
    records.reserve(static_cast<size_t>(amount));
    const std::string& parentId = EntityIdText();
    for (int64_t i = 0; i < amount; ++i) {
        Core::EntityCreationData record;
        // The fresh GUID keeps ids apart within one batch and between batches. Ownership is later
        // read from ParentIdProperty, not from this text.
        record.EntityId = characterType + "_" + parentId + "_" + Engine::Guid::NewGuidText();
        record.EntityType = characterType;
        record.InitialLevel = level;
        record.AdditionalProperties.Set(ParentIdProperty, parentId);
        records.push_back(std::move(record));
    }
    co_await ledger->CreateEntitiesAsync(std::move(records));
    if (token.IsCancellationRequested()) {
        co_return;
    }
    GetCharacterEntities();
    InstantiateCharacters(amount);
}

void CharacterGenerator::GetCharacterEntities() {
    _generatedCharactersEntityData.clear();
    const std::string& parentId = EntityIdText();
    if (_pavroSystem != nullptr) {
        for (const auto& [id, record] : _pavroSystem->PavroEntitiesData()) {
            if (record == nullptr || record->EntityType != _config.OutputId) {
                continue;
            }
            const std::string* const parent = record->AdditionalProperties.Find(ParentIdProperty);
            if (parent != nullptr && *parent == parentId) {
                _generatedCharactersEntityData.push_back(record);
            }
        }
    }
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    // The upper bound is kept at zero or more because std::clamp is undefined when it lies below
    // the lower one.
    const int64_t                       capacity = level != nullptr ? std::max(level->OutputCapacity, 0) : 0;
    // With 7 records and a capacity of 5 the count is 5; the other two records stay in the list
    // but get no object.
    _currentOutputCount =
        std::clamp<int64_t>(static_cast<int64_t>(_generatedCharactersEntityData.size()), 0, capacity);
}

void CharacterGenerator::InstantiateCharacters(int64_t newCharactersCount) {
    const auto      spawned = static_cast<int64_t>(_generatedCharacterObjects.size());
    // With 3 objects and a count of 5, two are missing and records 3 and 4 are spawned. A result
    // of zero or less spawns nothing. The spawned figure is fixed before the loop because the
    // object list grows inside it, and reading the size again would skip records.
    const int64_t   missing = _currentOutputCount - spawned;
    const glm::quat turned = glm::angleAxis(glm::radians(-180.0f), glm::vec3(0, 1, 0));
    for (int64_t k = 0; k < missing; ++k) {
        const CharacterRecord& record = _generatedCharactersEntityData[static_cast<size_t>(spawned + k)];
        Engine::GameObject*    character = nullptr;
        try {
            character = InstantiateSingleCharacter(record, k < newCharactersCount);
        } catch (const std::exception& error) {
            Engine::Debug::LogErrorFormat(
                "CharacterGenerator [{0}]: the character [{1}] could not be spawned, it "
                "stays in the ledger for the next respawn: {2}",
                EntityIdText(), record->EntityId, error.what());
            // Stopping here, not moving on to the next record, keeps the object list free of gaps.
            // If record 2 fails, two objects are held and the next call starts at record 2 again.
            return;
        }
        // Set after the spawn call returns, so OnCharacterCreated listeners run before this turn,
        // and a rotation they give the character is replaced.
        character->transform()->set_rotation(turned);
        _generatedCharacterObjects.emplace_back(character);
    }
}

// Failure is reported by throwing, which InstantiateCharacters catches and logs.
Engine::GameObject* CharacterGenerator::InstantiateSingleCharacter(const CharacterRecord& characterEntityData,
                                                                   bool                   isFresh) {
    if (_spawnPoints.empty()) {
        throw Engine::InvalidOperationException("no spawn point is set in the scene (_spawnPoints)");
    }
    // Each character takes the next point, and those beyond the last share it: with 3 points, the
    // fifth character has 4 before it and gets index 2.
    const size_t             index = std::min(_generatedCharacterObjects.size(), _spawnPoints.size() - 1);
    Engine::Transform* const point = _spawnPoints[index].Get();
    if (point == nullptr) {
        throw Engine::MissingReferenceException("spawn point " + std::to_string(index) + " is missing");
    }
    const std::shared_ptr<Core::PavroHub> hub = Core::PavroHub::Instance();
    if (hub == nullptr) {
        throw Engine::InvalidOperationException("the PavroHub registry cannot be loaded");
    }
    const Core::EntityInfo& info = hub->Entities.At(_config.OutputId);
    if (info.Template == nullptr) {
        throw Engine::InvalidOperationException("the registry entry of [" + _config.OutputId +
                                                "] has no template");
    }
    Engine::GameObject* const character =
        Engine::Instantiate(*info.Template, point->position(), glm::quat(1, 0, 0, 0), transform());
    Core::PavroEntity* const entity = character->GetComponentInChildren<Core::PavroEntity>(true);
    if (entity == nullptr) {
        // Destroyed before throwing, since the caller receives no pointer with which to remove it.
        Engine::DestroyImmediate(character);
        throw Engine::InvalidOperationException("the template of [" + _config.OutputId +
                                                "] holds no PavroEntity");
    }
    try {
        entity->SetData(characterEntityData);
        entity->Initialize(_pavroManager.Get(), _pavroSystem);
    } catch (...) {
        // No half-made character stays in the scene: the record is spawned again next time.
        Engine::DestroyImmediate(character);
        throw;
    }
    // Counted only after the entity has initialised, so failed attempts change neither counter.
    ++(isFresh ? _freshSpawns : _respawns);
    if (OnCharacterCreated) {
        // A listener's exception stops here. If it escaped, the caller would treat a finished
        // character as failed, leave it out of the object list and spawn its record a second time
        // later.
        try {
            OnCharacterCreated(character, isFresh);
        } catch (const std::exception& error) {
            Engine::Debug::LogErrorFormat("CharacterGenerator [{0}]: OnCharacterCreated failed: {1}",
                                          EntityIdText(), error.what());
        }
    }
    return character;
}

}  // namespace TembuPavro::Arcade

#pragma once

#include "arcade_components/devices/ResourceGenerator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroManager;
class PavroSystem;
struct PavroEntityData;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

// A generator whose output units are characters: each completed cycle creates that many new
// character entities in the ledger, children of the generator's own entity (their "parent_id"),
// and spawns a world object for each from the registry template of the character type. The
// generator keeps as many characters as its output, capped by the level's capacity, and never
// removes one. On every scene start the characters it made before are spawned again from their
// ledger records, without creating any.
//
// A generator without spawn points creates nothing (a character needs a place to appear) and logs
// an error. A spawn that fails (no registry entry, no template, a template without a PavroEntity)
// is logged and ends that round of spawning; the character's record stays in the ledger, and the
// next respawn tries again.
class CharacterGenerator : public ResourceGenerator, public Engine::Registered<CharacterGenerator> {
    ENGINE_COMPONENT("CharacterGenerator")

public:
    using CharacterRecord = std::shared_ptr<Core::PavroEntityData>;
    // The property of a character's record that names the generator which made it.
    static constexpr const char* ParentIdProperty = "parent_id";

    void Reflect(Engine::Fields& fields) override;

    // Keeps the entity's ledger, then the base step.
    void Init(Core::PavroEntity& entity) override;
    // Starts the asynchronous initialisation without awaiting it: the base step, then the
    // characters made before are spawned again when the output key holds a value, or, on the
    // first start of a generator that starts full, a full output is created.
    void Initialize() override;
    // The base step; a completed cycle starts GenerateCharacters for its units.
    int64_t Generate() override;

    // Creates `amount` character entities in the ledger (level: the generator's, capped by the
    // type's MaxLevels), then spawns them, fresh.
    Engine::Task<void> GenerateCharacters(int64_t amount);
    // The ledger's characters of this generator, in the ledger's order; the output becomes their
    // number, clamped to the level's capacity.
    void GetCharacterEntities();
    // Spawns the characters not yet spawned, up to the output; the first `newCharactersCount` of
    // them are fresh.
    void InstantiateCharacters(int64_t newCharactersCount);
    // Spawns one character at its spawn point (the next one, or the last when there are fewer),
    // binds and initialises its entity and raises OnCharacterCreated. Throws when the registry
    // has no template for the type or the template holds no PavroEntity.
    virtual Engine::GameObject* InstantiateSingleCharacter(const CharacterRecord& characterEntityData,
                                                           bool                   isFresh);

    // Raised for every spawned character, with whether it is fresh (created by this generation)
    // rather than respawned. A single slot.
    std::function<void(Engine::GameObject*, bool)> OnCharacterCreated;

    const std::vector<Engine::Ref<Engine::GameObject>>& GeneratedCharacterObjects() const {
        return _generatedCharacterObjects;
    }
    const std::vector<CharacterRecord>& GeneratedCharactersEntityData() const {
        return _generatedCharactersEntityData;
    }
    std::vector<Engine::Ref<Engine::Transform>>& SpawnPoints() { return _spawnPoints; }
    // Spawns since the scene started: with a new ledger entity, and of characters made before.
    int64_t FreshSpawns() const { return _freshSpawns; }
    int64_t Respawns() const { return _respawns; }

protected:
    std::string_view DeviceName() const override { return "CharacterGenerator"; }

private:
    Engine::Task<void> InitializeAsync();

    std::vector<Engine::Ref<Engine::Transform>>  _spawnPoints;  // scene: one per character, in spawn order
    std::vector<Engine::Ref<Engine::GameObject>> _generatedCharacterObjects;
    std::vector<CharacterRecord>                 _generatedCharactersEntityData;
    std::shared_ptr<Core::PavroSystem>           _pavroSystem;
    Engine::Ref<Core::PavroManager>              _pavroManager;
    int64_t                                      _freshSpawns = 0;
    int64_t                                      _respawns = 0;
};

}  // namespace TembuPavro::Arcade

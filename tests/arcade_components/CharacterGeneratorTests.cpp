/*
 * Builds a character generator from JSON prefab and config text, lets it run for a few steps, and
 * compares what it spawned with what the ledger recorded. The checks rest on two id lists, one
 * read from the ledger by parent id and one from the spawned characters; their equality shows that
 * characters and records pair up in the same order. A restart destroys the scene object and
 * reopens the ledger, so later expectations depend on what was saved before. The generator always
 * has the id gen_01, which ties the config record, the parent ids and the saved output count
 * together.
 */
#include "arcade_components/characters/CharacterGenerator.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "tests/arcade_components/ExchangeFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::CharacterGenerator;
using TembuPavro::Core::PavroEntity;

// Two spawn points, at x = 1 and x = 2.
std::string GeneratorPrefab(bool withSpawnPoints = true) {
    // Doubled braces come out as single ones in the JSON. The spawn point text goes in as an
    // argument, which fmt does not parse again, so its braces stay single. Without spawn points
    // the list is empty, while P0 and P1 still exist as children.
    return fmt::format(R"({{"name": "Generator", "components": [
  {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "CharacterGenerator"}}]}}}},
  {{"type": "CharacterGenerator", "fields": {{"_spawnPoints": [{0}]}}}}],
 "children": [{{"name": "P0", "transform": {{"position": [1, 0, 0]}}}},
              {{"name": "P1", "transform": {{"position": [2, 0, 0]}}}}]}})",
                       withSpawnPoints ? R"({"ref": "P0", "component": "Transform"},
                                          {"ref": "P1", "component": "Transform"})"
                                       : "");
}

// Characters of `type`; level 2 keeps fewer of them.
std::string GeneratorConfig(const std::string& type, bool startFull, int capacity = 3, int capacityAtTwo = 2,
                            int outputAmount = 1) {
    // The placeholders go by position, not by order of appearance: {4} fills the amount of both
    // levels, {2} the capacity of the first and {3} that of the second. The defaults give 3
    // characters at level 1 and 2 at level 2.
    return fmt::format(R"({{"output_id": "{0}", "start_with_full_output": {1}, "levels": [
        {{"output_amount": {4}, "process_time": 0.1, "output_capacity": {2}}},
        {{"output_amount": {4}, "process_time": 0.1, "output_capacity": {3}}}]}})",
                       type, startFull ? "true" : "false", capacity, capacityAtTwo, outputAmount);
}

// "prefix" followed by a lower-case version 4 GUID in its 36-character text form.
bool HasGuidForm(const std::string& id, const std::string& prefix) {
    // The exact length comes first, so the fixed indexes below stay inside the text. With the
    // prefix "seat_gen_01_" of 12 characters, an id must have 48.
    if (id.size() != prefix.size() + 36 || id.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string guid = id.substr(prefix.size());
    for (size_t i = 0; i < guid.size(); ++i) {
        // Dashes split the 36 characters into groups of 8, 4, 4, 4 and 12.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = guid[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Index 14 is the first character of the third group, where a GUID carries its version.
    return guid[14] == '4';
}

class CharacterGeneratorTest : public FrameworkTests::ExchangeFixture {
protected:
    // Returns a generator that has already run one step, so tests can read its first spawns at
    // once. A second call after a restart meets the same ledger id and therefore the saved state.
    CharacterGenerator* Make(const std::string& config, int32_t level = 1, bool withSpawnPoints = true) {
        CharacterGenerator* const generator =
            Spawn<CharacterGenerator>(GeneratorPrefab(withSpawnPoints), Record("gen_01", config, level));
        Steps(1);
        return generator;
    }

    // The ids of the ledger's entities of `type` made by the generator, in the ledger's order.
    std::vector<std::string> LedgerIds(const std::string& type) const {
        std::vector<std::string> ids;
        for (const auto& [id, record] : _ledger->PavroEntitiesData()) {
            const std::string* const parent = record->AdditionalProperties.Find("parent_id");
            // Entities without a parent id give a null pointer here and are passed over before it
            // is read.
            if (record->EntityType == type && parent != nullptr && *parent == "gen_01") {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // The entity id each spawned character is bound to, in spawn order.
    static std::vector<std::string> SpawnedIds(const CharacterGenerator& generator) {
        std::vector<std::string> ids;
        for (const auto& character : generator.GeneratedCharacterObjects()) {
            // The binding component may sit on the character itself or on a child; a character
            // without one breaks this helper's precondition.
            ids.push_back(character->GetComponentInChildren<PavroEntity>()->EntityId());
        }
        return ids;
    }

    // A new scene over a new process: the generator and its characters go, the ledger restarts.
    void RestartScene(CharacterGenerator* generator) {
        // The pointer passed in is dead after this line, so callers take a new one from Make
        // before they look at the generator again.
        Engine::DestroyImmediate(generator->gameObject());
        Restart();
    }
};

TEST_F(CharacterGeneratorTest, AFirstStartCreatesAFullOutputOfFreshCharactersAtTheSpawnPoints) {
    CharacterGenerator* const      generator = Make(GeneratorConfig("seat", true));
    const std::vector<std::string> ids = LedgerIds("seat");
    // Stops the test here on a wrong count, as the loops below index three characters.
    ASSERT_EQ(ids.size(), 3u);
    for (const std::string& id : ids) {
        EXPECT_TRUE(HasGuidForm(id, "seat_gen_01_")) << id;
        const auto& record = _ledger->PavroEntitiesData().At(id);
        EXPECT_EQ(record->AdditionalProperties.At("parent_id"), "gen_01");
        EXPECT_EQ(record->Level, 1);
    }
    EXPECT_EQ(SpawnedIds(*generator), ids);
    EXPECT_EQ(generator->FreshSpawns(), 3);
    EXPECT_EQ(generator->Respawns(), 0);
    EXPECT_EQ(generator->CurrentOutputCount(), 3);
    // The default of -1 tells a count that was never saved from a saved 0.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(
                  std::string(TembuPavro::Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX) + "gen_01", -1),
              3);

    // Points 0 and 1, then the last point again; each turned half round, under the generator.
    const float xs[] = {1, 2, 2};
    for (size_t i = 0; i < 3; ++i) {
        Engine::Transform* const character = generator->GeneratedCharacterObjects()[i]->transform();
        EXPECT_FLOAT_EQ(character->position().x, xs[i]);
        EXPECT_EQ(character->parent(), generator->transform());
        // Half a turn about the vertical axis takes the forward vector from z = 1 to z = -1; the
        // tolerance absorbs float rounding.
        const glm::vec3 forward = character->rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(forward.z, -1, 1e-5f);
        EXPECT_TRUE(character->GetComponentInChildren<PavroEntity>()->IsInitialized());
    }
}

// Equal id lists on both sides rule out a restart that replaces the characters by the same number
// of new ones; the counters show that the three came from records.
TEST_F(CharacterGeneratorTest, ARestartRespawnsTheSameCharactersWithoutCreatingAny) {
    CharacterGenerator*            generator = Make(GeneratorConfig("seat", true));
    const std::vector<std::string> ids = LedgerIds("seat");
    RestartScene(generator);

    generator = Make(GeneratorConfig("seat", true));
    EXPECT_EQ(LedgerIds("seat"), ids);
    EXPECT_EQ(SpawnedIds(*generator), ids);
    EXPECT_EQ(generator->FreshSpawns(), 0);
    EXPECT_EQ(generator->Respawns(), 3);

    // Capacity 2 at level 2: only the first two records get characters.
    RestartScene(generator);
    generator = Make(GeneratorConfig("seat", true), 2);
    EXPECT_EQ(generator->CurrentOutputCount(), 2);
    EXPECT_EQ(SpawnedIds(*generator), (std::vector<std::string>{ids[0], ids[1]}));
}

TEST_F(CharacterGeneratorTest, CharactersAreCreatedAtTheGeneratorsLevelCappedByTheirType) {
    // "zone" has one level; the generator is at level 2.
    Make(GeneratorConfig("zone", true, 3, 2), 2);
    // Two entities, not three, show that the capacity was read at the generator's level 2, while
    // the level given to each one stops at the 1 its type allows.
    const std::vector<std::string> ids = LedgerIds("zone");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(Level(ids[0]), 1);
    EXPECT_EQ(Level(ids[1]), 1);
}

TEST_F(CharacterGeneratorTest, CompletedCyclesAddFreshCharactersUpToTheCapacity) {
    CharacterGenerator* const generator = Make(GeneratorConfig("seat", false, 3, 3, 2));
    // Without a full start, the step inside Make creates nothing, so the callback set next misses
    // no character.
    EXPECT_TRUE(LedgerIds("seat").empty());
    std::vector<bool> fresh;
    generator->OnCharacterCreated = [&fresh](Engine::GameObject*, bool isFresh) { fresh.push_back(isFresh); };
    Steps(20);
    // Two cycles of two: four ledger entities, of which the capacity of three get characters.
    EXPECT_EQ(LedgerIds("seat").size(), 4u);
    // The second cycle still records both of its entities, 2 + 2 = 4, although only one place is
    // left; the fourth entity has no character and the callback is not called for it.
    EXPECT_EQ(generator->GeneratedCharacterObjects().size(), 3u);
    EXPECT_EQ(fresh, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(generator->CurrentOutputCount(), 3);
}

TEST_F(CharacterGeneratorTest, WithoutSpawnPointsNothingIsCreated) {
    // The capture has to exist before Make, whose first step can already log the error.
    Engine::LogCapture log;
    Make(GeneratorConfig("seat", true), 1, false);
    Steps(20);
    EXPECT_TRUE(LedgerIds("seat").empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no spawn point is set in the scene"));
}

TEST_F(CharacterGeneratorTest, AFailedSpawnLeavesTheEntityForTheNextRespawn) {
    WriteContent("prefabs/Bare.json", R"({"name": "Bare"})");
    // The registry must name the bare prefab before the generator starts, because a full output
    // spawns at once. That prefab has no components, so no character can be bound to its entity.
    WriteRegistry("Bare");
    Engine::LogCapture  log;
    CharacterGenerator* generator = Make(GeneratorConfig("seat", true, 2, 2));
    // The ledger entities outlive the failed spawn, which is what gives the next start something
    // to respawn.
    EXPECT_EQ(LedgerIds("seat").size(), 2u);
    EXPECT_TRUE(generator->GeneratedCharacterObjects().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not be spawned"));
    EXPECT_EQ(generator->transform()->childCount(), 2);  // the spawn points only: no half-made character

    WriteRegistry("Walker");
    RestartScene(generator);
    generator = Make(GeneratorConfig("seat", true, 2, 2));
    EXPECT_EQ(SpawnedIds(*generator), LedgerIds("seat"));
    // Counted as respawns although neither entity ever had a character: what matters is that the
    // record was there before the start.
    EXPECT_EQ(generator->Respawns(), 2);
}

}  // namespace

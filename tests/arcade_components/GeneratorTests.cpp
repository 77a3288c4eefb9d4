/*
 * Checks the production cycle of a resource generator by stepping the game clock and reading its
 * counts and the saved preferences. A generator loads its saved output and inputs during Init,
 * starts a cycle when the output is below capacity and the inputs suffice, and on completion takes
 * the ingredients, adds the output and writes the counts. Tests therefore save their starting
 * amounts before they make the generator. A cycle that is due but blocked is kept waiting, and
 * completes on the first step after the block is lifted.
 */
#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/ResourceGenerator.h"
#include "arcade_components/devices/ResourceGeneratorConfig.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/backend/Json.h"
#include "tests/arcade_components/DeviceFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Constants;
using TembuPavro::Arcade::DeviceSavedState;
using TembuPavro::Arcade::ResourceAmounts;
using TembuPavro::Arcade::ResourceGenerator;
using TembuPavro::Arcade::ResourceGeneratorConfig;

// Process times are a few steps of 0.03 s; a cycle of 0.1 s completes on the fourth step after the
// one it started in.
class GeneratorTest : public FrameworkTests::DeviceFixture {
protected:
    // The order matters: the persistence id is set before Init, because Init reads the saved
    // counts under the keys made from it.
    ResourceGenerator* MakeGenerator(const std::string& config, int32_t level,
                                     const std::string& entityId = "g1",
                                     const std::string& persistenceId = "") {
        TembuPavro::Core::PavroEntity* const entity = MakeEntity(entityId, config, level, entityId);
        auto* const generator = entity->gameObject()->AddComponent<ResourceGenerator>();
        generator->PersistenceId = persistenceId;
        entity->EntityComponents.emplace_back(generator);
        generator->Init(*entity);
        return generator;
    }
    // Changes the entity's data in place and then reports the upgrade by hand. The level has to be
    // written first, since the generator takes the new level from the data when it is told.
    static void SetLevel(ResourceGenerator* generator, int32_t level) {
        generator->PavroEntity()->PavroEntityData()->Level = level;
        generator->OnEntityUpgraded();
    }
    // Rebuilds the key under which a generator saves its output: the prefix followed by the
    // persistence id, or by the entity id when no persistence id is given.
    static std::string OutputKey(const std::string& id) {
        return std::string(Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX) + id;
    }
    // Inputs are saved apart from the output, as one JSON text under this key, while the output is
    // a plain integer.
    static std::string InputKey(const std::string& id) {
        return std::string(Constants::GENERATOR_SAVED_INPUT_RESOURCES_PREFIX) + id;
    }
    // Steps until a cycle completes, at most `limit` steps; the steps it took, or -1.
    static int StepsToComplete(ResourceGenerator* generator, int limit = 20) {
        // Completions before the call do not count. The result is one-based, so a cycle that
        // finishes on the very next step gives 1, and a `limit` of 1 asks for just that.
        const int64_t before = generator->CyclesCompleted();
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (generator->CyclesCompleted() != before) {
                return i;
            }
        }
        return -1;
    }
};

// There are no ingredients, so a full output is what keeps a cycle from starting. There is one
// level record, so an entity at level 2 finds none.
constexpr const char* FreeLevel = R"({"output_id": "unit", "start_with_full_output": true, "levels": [
    {"output_amount": 1, "process_time": 0.1, "output_capacity": 10}]})";

TEST_F(GeneratorTest, AFullStartWaitsUntilUnitsAreTakenAndThenCyclesFromNothing) {
    ResourceGenerator* const generator = MakeGenerator(FreeLevel, 1);
    int                      started = 0;
    int                      completed = 0;
    std::vector<float>       progress;
    generator->OnGenerationStarted = [&started] { ++started; };
    generator->OnGenerationCompleted = [&completed] { ++completed; };
    generator->OnGenerationProgressed = [&progress](float value) { progress.push_back(value); };

    EXPECT_EQ(generator->CurrentOutputCount(), 10);
    // True without a running cycle: it tells that the level can produce, while IsCycleRunning
    // tells whether a cycle is under way. A full output stops the second, not the first.
    EXPECT_TRUE(generator->IsGenerating());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(OutputKey("g1")));  // nothing is written before it changes
    Steps(5);
    EXPECT_FALSE(generator->IsCycleRunning());
    EXPECT_EQ(started, 0);

    generator->CollectFromOutput(3);
    // Collecting saves at once: 10 - 3 = 7 is in the preferences before another step has run.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey("g1")), 7);
    Steps(1);
    EXPECT_TRUE(generator->IsCycleRunning());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(StepsToComplete(generator), 4);
    EXPECT_EQ(generator->CurrentOutputCount(), 8);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey("g1")), 8);
    // One report for each step after the starting one. Each step adds 0.03 / 0.1 = 0.3, so the
    // first report is about 0.3 and the fourth has reached the end.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_GT(progress.front(), 0.2f);
    EXPECT_GE(progress.back(), 1.0f);
}

TEST_F(GeneratorTest, ACompletionMayCarryTheOutputPastItsCapacityOnce) {
    DeviceSavedState::SaveCount(OutputKey("g1"), 9);
    ResourceGenerator* const generator = MakeGenerator(R"({"output_id": "unit", "levels": [
        {"output_amount": 5, "process_time": 0.1, "output_capacity": 10}]})",
                                                       1);
    EXPECT_EQ(generator->CurrentOutputCount(), 9);
    // Capacity is compared when a cycle starts, not when it ends: 9 is below 10, so the cycle runs
    // and 9 + 5 = 14 is kept whole. At 14 no new cycle starts, though the ten steps below would be
    // enough for one.
    EXPECT_GT(StepsToComplete(generator), 0);
    EXPECT_EQ(generator->CurrentOutputCount(), 14);
    Steps(10);
    EXPECT_FALSE(generator->IsCycleRunning());
    EXPECT_EQ(generator->CurrentOutputCount(), 14);
}

TEST_F(GeneratorTest, ASavedZeroIsKeptWhereOnlyNothingSavedStartsFull) {
    // A full start depends on whether a count was saved, not on its value: `g1` has a key holding
    // 0, `g2` has no key and gets its capacity of 10.
    DeviceSavedState::SaveCount(OutputKey("g1"), 0);
    EXPECT_EQ(MakeGenerator(FreeLevel, 1)->CurrentOutputCount(), 0);
    EXPECT_EQ(MakeGenerator(FreeLevel, 1, "g2")->CurrentOutputCount(), 10);
}

TEST_F(GeneratorTest, ABusyEntityPausesTheRunningCycle) {
    DeviceSavedState::SaveCount(OutputKey("g1"), 0);
    ResourceGenerator* const generator = MakeGenerator(FreeLevel, 1);
    Steps(1);
    ASSERT_TRUE(generator->IsCycleRunning());
    generator->PavroEntity()->PavroEntityData()->IsBeingUpgraded = true;
    // Ten steps are 0.3 s, three times the process time, yet the cycle is neither completed nor
    // dropped.
    Steps(10);
    EXPECT_TRUE(generator->IsCycleRunning());
    EXPECT_EQ(generator->CyclesCompleted(), 0);
    generator->PavroEntity()->PavroEntityData()->IsBeingUpgraded = false;
    // Time spent blocked still counts towards the process time. A clock stopped during the upgrade
    // would need several more steps here, but the cycle completes on the first free one.
    EXPECT_EQ(StepsToComplete(generator, 1), 1);
    EXPECT_EQ(generator->CurrentOutputCount(), 1);
}

// Level 1 turns 2 ore into 1 unit; level 2 turns 2 ore and 1 coal into 2 units. No full start is
// asked for, so with nothing saved the output begins at 0.
constexpr const char* FactoryLevels = R"({"output_id": "unit", "levels": [
    {"ingredients": {"ore": 2}, "output_amount": 1, "process_time": 0.1, "output_capacity": 10,
     "input_storage_capacity": {"ore": 10}},
    {"ingredients": {"ore": 2, "coal": 1}, "output_amount": 2, "process_time": 0.1, "output_capacity": 10,
     "input_storage_capacity": {"ore": 10, "coal": 4}}]})";

TEST_F(GeneratorTest, ACycleTakesItsIngredientsAndWritesBothCounts) {
    // Gold is no input of level 1, so its saved 9 is skipped on loading and is gone from the
    // preferences after the next write.
    DeviceSavedState::SaveAmounts(InputKey("g1"), ResourceAmounts{{"ore", 3}, {"gold", 9}});
    ResourceGenerator* const generator = MakeGenerator(FactoryLevels, 1);
    // Only the level's inputs are held, with their saved amounts.
    EXPECT_EQ(generator->InputStorage().Keys(), std::vector<std::string>{"ore"});
    EXPECT_EQ(generator->InputStorage().At("ore"), 3);

    EXPECT_GT(StepsToComplete(generator), 0);
    // One cycle takes 2 of the 3 ore and adds 1 unit, and both new counts are saved by the time it
    // is reported complete.
    EXPECT_EQ(generator->InputStorage().At("ore"), 1);
    EXPECT_EQ(generator->CurrentOutputCount(), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(InputKey("g1")), R"({"ore":1})");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey("g1")), 1);

    Steps(10);  // one ore is not enough: no cycle starts
    EXPECT_FALSE(generator->IsCycleRunning());
    EXPECT_EQ(generator->ProductionProgress(), 0);
    // 1 + 1 = 2 ore, exactly what a cycle needs, so the next step starts one.
    generator->FillInput(ResourceAmounts{{"ore", 1}});
    Steps(1);
    EXPECT_TRUE(generator->IsCycleRunning());
}

TEST_F(GeneratorTest, AnUpgradeMidCycleNeverDrivesAnInputBelowZero) {
    DeviceSavedState::SaveAmounts(InputKey("g1"), ResourceAmounts{{"ore", 2}});
    ResourceGenerator* const generator = MakeGenerator(FactoryLevels, 1);
    Steps(1);
    ASSERT_TRUE(generator->IsCycleRunning());
    SetLevel(generator, 2);  // adds coal, held at 0, to the ingredients
    EXPECT_EQ(generator->InputStorage().Keys(), (std::vector<std::string>{"ore", "coal"}));
    // Still 2 although a cycle is running: ingredients are needed to start but are taken on
    // completion. An upgrade in between can therefore leave a running cycle short of an input.
    EXPECT_EQ(generator->InputStorage().At("ore"), 2);  // held inputs keep their amounts
    Steps(10);
    // The cycle is long due after ten steps but waits, since taking 1 coal from 0 would give -1.
    // Nothing is taken in part either.
    EXPECT_EQ(generator->CyclesCompleted(), 0);
    EXPECT_EQ(generator->InputStorage().At("coal"), 0);

    generator->FillInput(ResourceAmounts{{"coal", 1}});
    // The coal lifts the block, and the overdue cycle completes on the next step, taking 2 ore and
    // 1 coal together.
    EXPECT_EQ(StepsToComplete(generator, 1), 1);
    EXPECT_EQ(generator->InputStorage().At("ore"), 0);
    EXPECT_EQ(generator->InputStorage().At("coal"), 0);
    EXPECT_EQ(generator->CurrentOutputCount(), 2);  // the level in force at completion
}

TEST_F(GeneratorTest, FillingStopsAtTheCapacityAndRefusesInputsTheLevelDoesNotTake) {
    DeviceSavedState::SaveAmounts(InputKey("g1"), ResourceAmounts{{"ore", 5}});
    ResourceGenerator* const generator = MakeGenerator(FactoryLevels, 1);
    Engine::LogCapture       log;
    generator->FillInput(ResourceAmounts{{"ore", 7}});
    // 5 + 7 = 12 is cut to the capacity of 10. The warning names the 7 that were offered, not the
    // 5 that fitted.
    EXPECT_EQ(generator->InputStorage().At("ore"), 10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Tried to add more than the current input storage capacity: 7 of ore to g1"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(InputKey("g1")), R"({"ore":10})");

    log.Clear();
    generator->FillInput(ResourceAmounts{{"gold", 3}});
    // A refused input gets no entry, not even one of 0, and the saved text stays as it was.
    EXPECT_FALSE(generator->InputStorage().ContainsKey("gold"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "ResourceGenerator [g1]: refused a delivery of 3 gold"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(InputKey("g1")), R"({"ore":10})");
}

TEST_F(GeneratorTest, CollectingMoreThanTheOutputLeavesZeroWithAWarning) {
    ResourceGenerator* const generator = MakeGenerator(FreeLevel, 1);
    Engine::LogCapture       log;
    generator->CollectFromOutput(12);
    // 10 - 12 is held at 0 instead of going negative.
    EXPECT_EQ(generator->CurrentOutputCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Tried to collect more than the current output count: 12 from g1"));
    // The default of -1 tells a written 0 from a missing key.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey("g1"), -1), 0);
}

TEST_F(GeneratorTest, GeneratorsWithOnePersistenceIdShareTheirCounts) {
    DeviceSavedState::SaveCount(OutputKey("line"), 4);
    DeviceSavedState::SaveAmounts(InputKey("line"), ResourceAmounts{{"ore", 6}});
    ResourceGenerator* const first = MakeGenerator(FactoryLevels, 1, "g1", "line");
    ResourceGenerator* const second = MakeGenerator(FactoryLevels, 1, "g2", "line");
    // Both read the same two keys during Init, so each begins with the amounts saved under `line`,
    // whatever its entity id.
    EXPECT_EQ(first->CurrentOutputCount(), 4);
    EXPECT_EQ(second->CurrentOutputCount(), 4);
    EXPECT_EQ(second->InputStorage().At("ore"), 6);
    EXPECT_EQ(second->GetPersistenceId("p."), "p.line");
    // An id made of blanks counts as none, and the entity id takes its place.
    ResourceGenerator* const blank = MakeGenerator(FactoryLevels, 1, "g3", "  ");
    EXPECT_EQ(blank->GetPersistenceId("p."), "p.g3");
}

TEST_F(GeneratorTest, UnbuiltOrUnconfiguredLevelsStayInert) {
    // Created before the generators, so that errors logged during their Init are counted as well.
    Engine::LogCapture       log;
    ResourceGenerator* const unbuilt = MakeGenerator(FreeLevel, 0, "g0");
    ResourceGenerator* const beyond = MakeGenerator(FreeLevel, 2, "g2");
    ResourceGenerator* const broken = MakeGenerator(R"({"levels": [{"output_amount": "lots"}]})", 1, "g3");
    Steps(10);
    for (ResourceGenerator* const generator : {unbuilt, beyond, broken}) {
        EXPECT_FALSE(generator->IsGenerating()) << generator->gameObject()->name();
        EXPECT_EQ(generator->CurrentLevelConfig(), nullptr) << generator->gameObject()->name();
        EXPECT_EQ(generator->Generate(), 0);
    }
    // The count is exact after ten steps, so an error is not repeated on each step. Level 0 is an
    // ordinary state and logs none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);  // the missing level once, the broken text once
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ResourceGenerator [g2]: level 2 has no record"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "ResourceGenerator [g3]: the configuration cannot be read"));
    // A 0 saved at level 0 would be taken for a real count once the generator is built, and would
    // rule out the full start checked below.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(OutputKey("g0")));

    // Built later, the unbuilt one starts as a fresh generator.
    SetLevel(unbuilt, 1);
    EXPECT_TRUE(unbuilt->IsGenerating());
    EXPECT_EQ(unbuilt->CurrentOutputCount(), 10);
}

TEST_F(GeneratorTest, TheConfigurationCarriesItsMembersUnderTheirWireNames) {
    const auto config = MetaKit::Json::Parse<ResourceGeneratorConfig>(R"({"output_type": "item",
        "equipment_id": " axe, saw ", "levels": [{"workers_count": 3}, {}]})");
    EXPECT_EQ(config.OutputType, "item");
    EXPECT_EQ(config.Equipments(), (std::vector<std::string>{"axe", "saw"}));
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_EQ(config.Levels[0].WorkerCount, 3);
    // An absent worker count stays unset, which keeps it apart from a given 0. Absent ingredients
    // read as an empty set, so such a level needs no inputs.
    EXPECT_FALSE(config.Levels[1].WorkerCount.has_value());
    EXPECT_TRUE(config.Levels[1].Ingredients.IsEmpty());
}

}  // namespace

/*
 * Checks the helpers that arcade devices share for preference keys, comma lists, level records,
 * entity configuration, saved amounts and the visible stock on a grid. The expected results are
 * mostly literal tables, so a change to a key's spelling or to a rounding rule shows up as a
 * failed row. The helpers are called directly, without building a whole device. Tests that need an
 * entity get one from the fixture's MakeEntity, and those that need a stock build a grid with
 * MakeGrid and fill it through ShowStock before taking from it. Messages are checked through a
 * LogCapture, which has to exist before the call that logs.
 */
#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "tests/arcade_components/DeviceFixture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Constants;
using TembuPavro::Arcade::DeviceConfig;
using TembuPavro::Arcade::DeviceSavedState;
using TembuPavro::Arcade::GroundResource;
using TembuPavro::Arcade::ResourceAmounts;
using TembuPavro::Arcade::ResourceStock;
using TembuPavro::Utils::Grid3D;

class DeviceConventionTest : public FrameworkTests::DeviceFixture {
protected:
    // Each call creates a new grid object, so a test that loops over cases starts each one with
    // its own item count and leftovers of an earlier case cannot change it.
    Grid3D* MakeGrid() {
        Grid3D* const grid = Engine::GameObject::Create("Grid")->AddComponent<Grid3D>();
        grid->InitializeGrid(2, 2, 5, 1, 1, 1, 0, false);
        return grid;
    }
};

struct SampleLevel {
    int64_t     Amount = 0;
    std::string Name;
    // The quoted names are the JSON keys. An object without a key still parses: the {} record read
    // further down ends with an Amount of 0.
    void        Reflect(MetaKit::JsonFields& json) {
               json("amount", Amount);
               json("name", Name);
    }
};

struct SampleConfig {
    // True is deliberate here: with a false default, a reader that kept record defaults could not
    // be told from one that clears them.
    bool                     Flag = true;  // the reader must not keep this
    std::string              Ids;
    std::vector<SampleLevel> Levels;
    void                     Reflect(MetaKit::JsonFields& json) {
                            json("flag", Flag);
                            json("ids", Ids);
                            json("levels", Levels);
    }
};

// Generator keys join prefix and id directly, so "...output.resource" and "a" give
// "...output.resourcea", while the other devices put a dot between them. A blank persistence id,
// even one made of a space and a tab, falls back to the entity id. A non-blank one is used exactly
// as written, so " shared " keeps its spaces. Saved progress is found again by these strings, so
// altering the form would orphan it.
TEST_F(DeviceConventionTest, KeysFollowThePersistenceIdOrTheEntityId) {
    struct Case {
        const char* prefix;
        const char* persistenceId;
        bool        generator;  // else the dotted form of exchangers, counters and storages
        const char* expected;
    };
    const std::vector<Case> cases = {
        {Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX, "", true,
         "resource.generator.saved.output.resourcea"},
        {Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX, " \t ", true,
         "resource.generator.saved.output.resourcea"},
        {Constants::GENERATOR_SAVED_INPUT_RESOURCES_PREFIX, "shared", true,
         "resource.generator.saved.input.resourceshared"},
        {Constants::GENERATOR_SAVED_INPUT_RESOURCES_PREFIX, " shared ", true,
         "resource.generator.saved.input.resource shared "},
        {Constants::STORAGE_SAVED_RESOURCE_PREFIX, "", false, "resources.storage.saved.resource.a"},
        {Constants::STORAGE_LIFETIME_FILLED_PREFIX, "", false, "resources.lifetime.filled.resource.a"},
        {Constants::EXCHANGER_SAVED_OUTPUT_RESOURCES_PREFIX, "", false,
         "resource.exchanger.saved.output.resource.a"},
        {Constants::EXCHANGER_SAVED_INPUT_RESOURCES_PREFIX, "", false,
         "resource.exchanger.saved.input.resource.a"},
    };
    for (const Case& entry : cases) {
        // EntityKey takes no persistence id, which is why the dotted rows leave that column empty.
        const std::string key = entry.generator
                                    ? DeviceSavedState::PersistenceKey(entry.prefix, entry.persistenceId, "a")
                                    : DeviceSavedState::EntityKey(entry.prefix, "a");
        EXPECT_EQ(key, entry.expected) << entry.prefix << " [" << entry.persistenceId << "]";
    }
}

// Pieces are trimmed but never dropped: " axe , pickaxe,," has three commas and so gives four
// pieces, the last two empty. Only the empty text gives an empty list; a single space still counts
// as one piece, which trims to "".
TEST_F(DeviceConventionTest, CommaListsAreTrimmedAndKeepEmptyPieces) {
    struct Case {
        const char*              text;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"axe", {"axe"}},         {" axe , pickaxe,,", {"axe", "pickaxe", "", ""}},
        {"a,\tb \n", {"a", "b"}}, {" ", {""}},
        {",", {"", ""}},          {"", {}},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(DeviceConfig::SplitCommaList(entry.text), entry.ids) << "[" << entry.text << "]";
    }
}

// Levels count from one, so level 1 reads index 0 and level 2 reads index 1. Level 0 and negative
// levels mean there is nothing in force and return null without a log line, whereas a level past
// the end of the array returns null with an error.
TEST_F(DeviceConventionTest, TheLevelInForceIsTheRecordBelowTheLevelAndOthersAreInert) {
    const std::vector<SampleLevel> levels = {{1, "first"}, {2, "second"}};
    // The same variable goes into each call for device e1, and the repeated request for level 3
    // below must leave the error count at one.
    int32_t                        reported = 0;
    Engine::LogCapture             log;
    EXPECT_EQ(DeviceConfig::LevelInForce(levels, 0, reported, "Device", "e1"), nullptr);
    EXPECT_EQ(DeviceConfig::LevelInForce(levels, -1, reported, "Device", "e1"), nullptr);
    EXPECT_EQ(DeviceConfig::LevelInForce(levels, 1, reported, "Device", "e1")->Name, "first");
    EXPECT_EQ(DeviceConfig::LevelInForce(levels, 2, reported, "Device", "e1")->Name, "second");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);

    // A short array: not built, with one error however often the level is asked for.
    EXPECT_EQ(DeviceConfig::LevelInForce(levels, 3, reported, "Device", "e1"), nullptr);
    EXPECT_EQ(DeviceConfig::LevelInForce(levels, 3, reported, "Device", "e1"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Device [e1]: level 3 has no record"));

    // No "levels" at all reads as an empty array.
    const SampleConfig config = MetaKit::Json::Parse<SampleConfig>(R"({"ids": "x"})");
    // A separate variable for the second device, so that the level already reported for e1 has no
    // bearing on its error.
    int32_t            otherReported = 0;
    EXPECT_EQ(DeviceConfig::LevelInForce(config.Levels, 1, otherReported, "Other", "e2"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Other [e2]: level 1 has no record"));
}

// Reading parses the Config text of the entity's type into the record. A key that is absent ends
// as false or zero rather than the member initialiser, and a value of the wrong kind, such as
// "many" for a number, throws instead of being skipped.
TEST_F(DeviceConventionTest, TheConfigurationIsReadFromTheEntityTypeWithoutRecordDefaults) {
    auto* const        entity = MakeEntity("e1", R"({"ids": "a, b", "levels": [{"amount": 4}, {}]})", 1);
    const SampleConfig config = DeviceConfig::Read<SampleConfig>(*entity);
    EXPECT_FALSE(config.Flag);
    EXPECT_EQ(config.Ids, "a, b");
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_EQ(config.Levels[0].Amount, 4);
    EXPECT_EQ(config.Levels[1].Amount, 0);
    EXPECT_EQ(DeviceConfig::EntityLevel(entity), 1);

    auto* const broken = MakeEntity("e2", R"({"levels": [{"amount": "many"}]})", 1);
    EXPECT_THROW(DeviceConfig::Read<SampleConfig>(*broken), MetaKit::JsonException);

    // No SetData call is made on this entity. Reading its configuration then throws, but asking
    // for its level gives 0, the value for which LevelInForce returns null quietly.
    auto* const unbound =
        Engine::GameObject::Create("Unbound")->AddComponent<TembuPavro::Core::PavroEntity>();
    EXPECT_THROW(DeviceConfig::Read<SampleConfig>(*unbound), Engine::InvalidOperationException);
    EXPECT_EQ(DeviceConfig::EntityLevel(unbound), 0);
}

TEST_F(DeviceConventionTest, CountsAndTablesRoundTripThroughThePreferences) {
    // The fallback of -1 tells a missing entry from a stored 0; the same call after saving 0 must
    // no longer return it.
    EXPECT_EQ(DeviceSavedState::LoadCount("count", -1), -1);
    DeviceSavedState::SaveCount("count", 0);
    EXPECT_EQ(DeviceSavedState::LoadCount("count", -1), 0);
    // Preferences hold 32-bit integers, so 5,000,000,000 is clamped to 2,147,483,647. A plain
    // narrowing cast would keep the low 32 bits and store 705,032,704 instead.
    DeviceSavedState::SaveCount("count", int64_t{5'000'000'000});
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("count"), INT32_MAX);
    DeviceSavedState::SaveCount("count", int64_t{-5'000'000'000});
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("count"), INT32_MIN);

    EXPECT_FALSE(DeviceSavedState::LoadAmounts("table").has_value());
    DeviceSavedState::SaveAmounts("table", ResourceAmounts{{"wood", 3}, {"ore", 0}});
    // The exact text matters: entries keep their insertion order and a zero amount is written out
    // rather than dropped.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("table"), R"({"wood":3,"ore":0})");
    const std::optional<ResourceAmounts> loaded = DeviceSavedState::LoadAmounts("table");
    // Stops the test here when nothing was loaded, because the next lines dereference the
    // optional.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Keys(), (std::vector<std::string>{"wood", "ore"}));
    EXPECT_EQ(loaded->At("wood"), 3);

    Engine::LogCapture log;
    // Valid JSON of the wrong shape: an array instead of an object. It loads as no value, like a
    // missing entry, but with an error that names the key.
    Engine::PlayerPrefs::SetString("table", "[1, 2]");
    EXPECT_FALSE(DeviceSavedState::LoadAmounts("table").has_value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The saved amounts under [table] cannot be read"));
}

// ShowStock treats the count as a target and only adds items: asking for 3, then 2, then 5 leaves
// 3, 3 and 5 on the grid. Removing items is left to the code that takes them.
TEST_F(DeviceConventionTest, TheStockIsShownFromTheRegistryTemplateUpToTheCount) {
    Grid3D* const   grid = MakeGrid();
    const glm::vec3 devicePosition(3, 0, 4);
    ResourceStock::ShowStock(*grid, "unit", 0, devicePosition);
    EXPECT_EQ(grid->ItemsCount, 0);

    ResourceStock::ShowStock(*grid, "unit", 3, devicePosition);
    EXPECT_EQ(grid->ItemsCount, 3);
    ResourceStock::ShowStock(*grid, "unit", 2, devicePosition);  // surplus items stay
    EXPECT_EQ(grid->ItemsCount, 3);
    ResourceStock::ShowStock(*grid, "unit", 5, devicePosition);
    EXPECT_EQ(grid->ItemsCount, 5);

    // A popped item is already detached from the grid, so its new owner need not clear the parent.
    Engine::GameObject* const last = grid->PopItem();
    EXPECT_EQ(last->name(), "Unit(Clone)");
    EXPECT_EQ(last->transform()->parent(), nullptr);

    // The pop left 4 items, so a target of 9 needs new ones and the unknown id has to be looked up
    // in the registry.
    EXPECT_THROW(ResourceStock::ShowStock(*grid, "missing", 9, devicePosition), Engine::KeyNotFoundException);
}

// The amount taken is the request limited to the range from 0 to the 5 units held: 9 gives 5 and
// -2 gives 0. The callback runs exactly once even when nothing is taken, which is why its values
// are collected in a vector and not just summed.
TEST_F(DeviceConventionTest, TakingHandsOverOneCollectableItemPerUnitTaken) {
    struct Case {
        int64_t requested;
        int64_t taken;
    };
    for (const Case entry : {Case{3, 3}, Case{9, 5}, Case{0, 0}, Case{-2, 0}}) {
        Grid3D* const grid = MakeGrid();
        ResourceStock::ShowStock(*grid, "unit", 5, glm::vec3(0));
        std::vector<int64_t> confirmed;
        const auto           items = ResourceStock::TakeResources(
                      ResourceAmounts{{"unit", entry.requested}}, "unit", 5, grid, ResourceStock::MissingId::LogError,
                      "unused", [&confirmed](int64_t taken) { confirmed.push_back(taken); });
        EXPECT_EQ(confirmed, std::vector<int64_t>{entry.taken}) << "request " << entry.requested;
        ASSERT_EQ(static_cast<int64_t>(items.size()), entry.taken) << "request " << entry.requested;
        EXPECT_EQ(grid->ItemsCount, 5 - entry.taken);
        for (const auto& item : items) {
            ASSERT_NE(item.Get(), nullptr);
            EXPECT_EQ(item->ResourceId, "unit");
            EXPECT_EQ(item->ResourceAmount, 1);
            EXPECT_TRUE(item->IsCollectable);
            EXPECT_EQ(item->CollectionPriority, 0);
            EXPECT_EQ(item->gameObject()->layer(), Constants::GROUND_RESOURCE_LAYER);
        }
    }
}

// The stock holds "unit" but the request names "ore". No kind hands over items or touches the
// grid; they differ in whether the message is logged and whether the callback runs.
TEST_F(DeviceConventionTest, ARequestWithoutTheSourceIdIsAnsweredAsEachDeviceKindDoes) {
    struct Case {
        ResourceStock::MissingId kind;
        bool                     logs;
        bool                     confirms;
    };
    const std::vector<Case> cases = {
        {ResourceStock::MissingId::LogError, true, false},
        {ResourceStock::MissingId::Silent, false, false},
        {ResourceStock::MissingId::LogErrorAndConfirm, true, true},
    };
    for (const Case& entry : cases) {
        Grid3D* const grid = MakeGrid();
        ResourceStock::ShowStock(*grid, "unit", 2, glm::vec3(0));
        // Created inside the loop so that an error logged for an earlier kind cannot satisfy or
        // spoil the check for this one.
        Engine::LogCapture   log;
        std::vector<int64_t> confirmed;
        const auto           items = ResourceStock::TakeResources(
                      ResourceAmounts{{"ore", 2}}, "unit", 2, grid, entry.kind, "the id was not found",
                      [&confirmed](int64_t taken) { confirmed.push_back(taken); });
        EXPECT_TRUE(items.empty());
        EXPECT_EQ(grid->ItemsCount, 2);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "the id was not found"), entry.logs);
        // An empty vector means the callback never ran, while a vector holding one 0 means it ran
        // and confirmed that nothing was taken.
        EXPECT_EQ(confirmed, entry.confirms ? std::vector<int64_t>{0} : std::vector<int64_t>{});
    }
}

}  // namespace

#include "tests/platform/backend/services/KitServiceFixture.h"

#include "platform/backend/LeaderboardService.h"

#include <filesystem>
#include <fstream>

namespace KitServiceTests {
namespace {

const std::string ShippedSeedFolder = std::string(ARCADE_CONTENT_DIR) + "/backend/kit";
const std::string DeeplyNestedText(5000, '[');

TEST(KitSeedTest, TheShippedSeedLoadsWithTheIdsTheGameUses) {
    const Backend::KitSeed seed = Backend::KitSeed::LoadFolder(ShippedSeedFolder);
    for (const char* item : {"default_character", "no_ads", "robot_helper", "gamer_road", "first_day_rush"}) {
        EXPECT_NE(seed.FindItem(item), nullptr) << item;
    }
    EXPECT_EQ(seed.FindItem("default_character")->Category, "skin");
    for (const char* energy :
         {"city_center_energy", "summer_center_energy", "cyber_center_energy", "wild_west_center_energy",
          "candy_center_energy", "retro_center_energy", "space_center_energy"}) {
        EXPECT_NE(seed.FindEnergy(energy), nullptr) << energy;
    }
    for (const char* achievement : {"first_day_rush", "first_day_rush_purhcase", "first_day_rush_1"}) {
        EXPECT_NE(seed.FindAchievement(achievement), nullptr) << achievement;
    }
    const Backend::AchievementDefinition* daily = seed.FindAchievement("daily_tasks");
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->Repeat);
    EXPECT_EQ(daily->Category, "DailyTask");
    // The daily tasks are read by their first additional property.
    EXPECT_EQ(daily->SubAchievements.at(0).AdditionalProperties.at(0).first, "AchievementProgressionType");
    // Every product sold for money has a price at the store stand-in.
    Backend::Database            database(Backend::Database::InMemory);
    Backend::StoreBillingService store(database);
    store.LoadProductsFrom(ShippedSeedFolder);
    for (const Backend::StoreItemDefinition& item : seed.StoreItems()) {
        if (!item.Cost.Sku.empty()) {
            EXPECT_TRUE(store.FindProduct(item.Cost.Sku)) << item.Id;
        }
    }
}

TEST(KitSeedTest, InstallingFromTheShippedFolderRegistersTheProceduresAndLeaderboards) {
    auto server = std::make_shared<Backend::BackendServer>();
    Backend::KitServer::InstallFrom(*server, ShippedSeedFolder);
    EXPECT_TRUE(server->Rpcs().Contains("rpc_grant_energy_modifiers"));
    EXPECT_TRUE(server->Rpcs().Contains(std::string(Backend::KitRpc::StorePurchase)));
    EXPECT_TRUE(server->Leaderboards().Find("centre_level").has_value());
}

struct BadSeed {
    const char* name;
    const char* file;
    const char* text;
    const char* message;  // a part of the error's text
};

class KitSeedRefusesTest : public ::testing::TestWithParam<BadSeed> {};

TEST_P(KitSeedRefusesTest, MalformedOrInconsistentSeedDataStopsTheStartNamingTheEntry) {
    const BadSeed&          bad = GetParam();
    TestSupport::TempFolder folder("kit-seed");
    std::ofstream(folder.Path() / "inventory.json") << InventorySeed;
    std::ofstream(folder.Path() / "energies.json") << EnergySeed;
    std::ofstream(folder.Path() / bad.file) << bad.text;
    try {
        Backend::KitSeed::LoadFolder(folder.Path().string());
        FAIL() << "accepted " << bad.name;
    } catch (const Engine::ContentException& error) {
        EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitSeedRefusesTest,
    ::testing::Values(
        BadSeed{"NotJson", "store.json", "{items", "store.json"},
        BadSeed{"EmptyInventory", "inventory.json", "", "inventory.json is empty"},
        BadSeed{"EmptyStore", "store.json", " \n", "store.json is empty"},
        BadSeed{"NumberBeyondADouble", "inventory.json",
                R"({"items": {"x": {"numeric_properties": {"speed": 1e999}}}})",
                "inventory.json must be a JSON object, and is not valid JSON"},
        BadSeed{"AmountBeyond64Bits", "store.json",
                R"({"items": {"x": {"reward": {"currencies": {"gem": 18446744073709551615}}}}})",
                "store.json: item 'x': reward: currencies needs 'gem' as a whole number that fits 64 bits"},
        BadSeed{"DeeplyNested", "energies.json", DeeplyNestedText.c_str(), "nested deeper than"},
        BadSeed{"RefillWithoutAPeriod", "energies.json",
                R"({"energies": {"e": {"max_count": 10, "refill_count": 5, "refill_time_sec": 0}}})",
                "energy 'e' refills 'refill_count' and so needs 'refill_time_sec' of 1 or more"},
        BadSeed{
            "RefillPeriodBeyond32Bits", "energies.json",
            R"({"energies": {"e": {"max_count": 10, "refill_count": 5, "refill_time_sec": 1000000000000}}})",
            "needs 'refill_time_sec' from 0 to"},
        BadSeed{"UnknownRewardItem", "store.json", R"({"items": {"x": {"reward": {"items": {"hat": 1}}}}})",
                "names the item 'hat'"},
        BadSeed{"UnknownModifierOperator", "store.json",
                R"({"items": {"x": {"reward": {"energy_modifiers": [)"
                R"({"energy_id": "perk_energy", "operator": "triple"}]}}}})",
                "unknown operator 'triple'"},
        BadSeed{"TwoWaysToPay", "store.json",
                R"({"items": {"x": {"cost": {"sku": "x", "currencies": {"gem": 1}}}}})", "paid one way"},
        BadSeed{"DuplicateAchievementId", "achievements.json",
                R"({"achievements": {"a": {"sub_achievements": {"a": {}}}}})", "defined twice"},
        BadSeed{"ZeroMaxCount", "achievements.json", R"({"achievements": {"a": {"max_count": 0}}})",
                "max_count"},
        BadSeed{"CircularProgressions", "progressions.json",
                R"({"progressions": {"a": {"preconditions": {"progressions": ["b"]}},
                                     "b": {"preconditions": {"progressions": ["a"]}}}})",
                "depends on itself"},
        BadSeed{"UnsupportedCondition", "progressions.json",
                R"({"progressions": {"a": {"preconditions": {"cost": {"gem": 5}}}}})", "does not evaluate"},
        BadSeed{"UnknownEnergyBound", "progressions.json",
                R"({"progressions": {"a": {"preconditions": {"energies_min": {"moon": 5}}}}})",
                "unknown energy 'moon'"}),
    [](const ::testing::TestParamInfo<BadSeed>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KitServiceTests

/*
 * Checks shipped JSON content as parsed data, without starting a game. One test covers the order
 * and wiring of systems on the GameManager object of maps 1 to 7, the other the agreement of the
 * backend's energy tables with the remote configuration. The tests share only the two helpers that
 * read a file and find an object by name, so either can run alone.
 */
#include "tests/support/ShippedContent.h"

#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ProgressionTests {
namespace {

using Json = nlohmann::json;

Json ReadContent(const std::string& relativePath) {
    return TestSupport::ReadShippedContent(relativePath);
}

// Both callers assert that the result is not null before dereferencing it, so an absent object
// fails with the file's name.
const Json* FindObject(const Json& objects, const std::string& name) {
    return TestSupport::FindNamedObject(objects, name);
}

TEST(ProgressionContentTest, EveryMapSetsUpTheCentreLevelBeforeTheEnergyWithTheHud) {
    for (int map = 1; map <= 7; ++map) {
        const std::string file = "scenes/map0" + std::to_string(map) + ".json";
        const Json        scene = ReadContent(file);
        const Json*       host = FindObject(scene["objects"], "GameManager");
        ASSERT_NE(host, nullptr) << file;
        const std::vector<std::string> systems = TestSupport::HostSystemNames(*host);
        const auto level = std::find(systems.begin(), systems.end(), "CenterLevelManager");
        const auto energy = std::find(systems.begin(), systems.end(), "EnergySystemManager");
        // Both must be found before the order is compared: a missing energy system would be end(),
        // and any found level iterator is less than end().
        ASSERT_NE(level, systems.end()) << file;
        ASSERT_NE(energy, systems.end()) << file;
        EXPECT_LT(level, energy) << file;

        const Json* manager = FindObject(host->at("children"), "CenterLevelManager");
        ASSERT_NE(manager, nullptr) << file;
        for (const char* widget :
             {"levelText", "sliderText", "levelSlider", "centerLevelStarTransform", "levelUpPopup"}) {
            // Only the presence of the key in the first component's fields is checked, not what it
            // refers to.
            EXPECT_TRUE(manager->at("components").at(0).at("fields").contains(widget))
                << file << " " << widget;
        }
    }
    // An absent tag reads as an empty string and fails as an ordinary mismatch.
    EXPECT_EQ(ReadContent("prefabs/Maps/CenterLevel.json").value("tag", ""), "CenterLevel");
}

TEST(ProgressionContentTest, TheServersLevelTableIsTheRemoteConfigurationsEnergyValues) {
    const Json levels =
        ReadContent("resources/DefaultRemoteConfig.json")["CenterLevelExp"]["data"]["levelDatas"];
    const Json table = ReadContent("backend/kit/center_energy_levels.json");
    // The loop indexes both arrays with the same i, so unequal lengths must stop the test here.
    ASSERT_EQ(table["levels"].size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const Json& values = levels[i]["energyValues"];
        const Json& row = table["levels"][i];
        // The table holds hundredths: a maxEnergy of 50 must appear as 5000.
        EXPECT_EQ(row["max_count"], values["maxEnergy"].get<int>() * 100) << "level " << i;
        EXPECT_EQ(row["refill_sec"], values["refillSec"].get<int>() * 100) << "level " << i;
        EXPECT_EQ(row["refill_count"], values["refillCount"].get<int>() * 100) << "level " << i;
    }
    // JSON arrays compare element by element, so the order of the ids matters too.
    EXPECT_EQ(table["energies"], (Json{"city_center_energy", "summer_center_energy", "cyber_center_energy",
                                       "wild_west_center_energy", "candy_center_energy",
                                       "retro_center_energy", "space_center_energy"}));
    const Json energies = ReadContent("backend/kit/energies.json")["energies"];
    // The ids come from the table, so an energy added there also needs these three values in
    // energies.json.
    for (const Json& id : table["energies"]) {
        EXPECT_EQ(energies[id.get<std::string>()]["max_count"], 10000) << id;
        EXPECT_EQ(energies[id.get<std::string>()]["refill_count"], 100) << id;
        EXPECT_EQ(energies[id.get<std::string>()]["refill_time_sec"], 60) << id;
    }
}

}  // namespace
}  // namespace ProgressionTests

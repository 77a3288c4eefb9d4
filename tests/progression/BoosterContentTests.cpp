/*
 * Reads the shipped scene and prefab JSON and checks that the booster parts are wired into it. The
 * test walks seven map files, looks objects up by name inside each, and follows their children and
 * component fields; it then opens the popup prefab once. No scene is loaded into the engine: the
 * checks see only the JSON, and failures inside the map loop print the file name.
 */
#include "tests/support/ShippedContent.h"

#include <algorithm>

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

const Json* FindObject(const Json& objects, const std::string& name) {
    return TestSupport::FindNamedObject(objects, name);
}

// Every map hosts the booster manager and then the booster HUD, gives the manager a template of each
// built kind, puts the popup on the canvas, sets the registry's three booster references and lays
// out its centre's booster spawn points.
TEST(BoosterContentTest, EveryMapHostsTheBoostersTheirTemplatesPopupAndHudReferences) {
    // The leading zero is fixed text, so the names run from map01 to map07; a two-digit map number
    // would need different formatting.
    for (int map = 1; map <= 7; ++map) {
        const std::string file = "scenes/map0" + std::to_string(map) + ".json";
        const Json        scene = ReadContent(file);
        const Json*       host = FindObject(scene["objects"], "GameManager");
        // The ASSERT checks stop the test at the first map without the object, because the lines
        // after them dereference it; the EXPECT checks let the remaining maps be examined.
        ASSERT_NE(host, nullptr) << file;
        const std::vector<std::string> systems = TestSupport::HostSystemNames(*host);
        const auto                     manager = std::find(systems.begin(), systems.end(), "BoosterManager");
        const auto                     hud = std::find(systems.begin(), systems.end(), "BoosterUIController");
        ASSERT_NE(manager, systems.end()) << file;
        ASSERT_NE(hud, systems.end()) << file;
        // Both iterators point into the same vector, so this compares list positions. The two
        // checks before it matter: a missing HUD would be end(), and the manager would still
        // compare as less.
        EXPECT_LT(manager, hud) << file;

        const Json* managerObject = FindObject(host->at("children"), "BoosterManager");
        ASSERT_NE(managerObject, nullptr) << file;
        std::vector<std::string> kinds;
        for (const Json& ref : managerObject->at("components").at(0).at("fields").at("boosterTemplates")) {
            kinds.push_back(ref.at("component"));
        }
        // The vectors are compared element by element, so the order of the templates counts as
        // well as their presence.
        EXPECT_EQ(kinds,
                  (std::vector<std::string>{"Magnet", "EnergyCellBooster", "ChipRain", "SpeedBooster"}))
            << file;

        const Json* canvas = FindObject(scene["objects"], "GameplayCanvas");
        ASSERT_NE(canvas, nullptr) << file;
        EXPECT_NE(FindObject(canvas->at("children"), "BoosterPopUp"), nullptr) << file;
        const Json* assets = FindObject(scene["objects"], "GameAssets");
        ASSERT_NE(assets, nullptr) << file;
        for (const char* field : {"timerTemplate", "timerTargetPos", "bigIconTemplate"}) {
            // Only the presence of the field is checked here, not whether its reference leads to
            // an object.
            EXPECT_TRUE(assets->at("components").at(0).at("fields").contains(field)) << file << " " << field;
        }
        // The centre is recognised by having a child called Floor, not by its own name. The loop
        // does not stop at a match, so the last such object is used.
        const Json* centre = nullptr;
        for (const Json& object : scene["objects"]) {
            if (object.contains("children") && FindObject(object["children"], "Floor") != nullptr) {
                centre = &object;
            }
        }
        ASSERT_NE(centre, nullptr) << file;
        EXPECT_NE(FindObject(centre->at("children"), "BoosterSpawnPoints"), nullptr) << file;
    }
    // The popup's texts follow the kinds' order, and its gem control carries the script's name.
    const Json popup = ReadContent("prefabs/UI/BoosterPopUp.json");
    // The second component of the prefab's root holds the texts. Four entries match the four
    // kinds; their wording is not checked.
    EXPECT_EQ(popup.at("components").at(1).at("fields").at("boosterDataList").size(), 4u);
    EXPECT_NE(FindObject(popup.at("children").at(0).at("children"), "BoosterGemButton"), nullptr);
}

}  // namespace
}  // namespace ProgressionTests

// Every input script shipped in content/play/ plays through on the real content as a new player
// would, with the seconds, seed and map or scene its entry of content/play/scripts.json gives, and
// ends with the report figures the entry pins. The scripts are read from the folder, so a new
// script is played here at once (and fails here until the table says how to play it).
#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kPlayFolder = std::filesystem::path(ARCADE_CONTENT_DIR) / "play";
constexpr const char*       kTable = "scripts.json";

// The scripts of the folder, by file name, in name order.
std::vector<std::string> ShippedScripts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kPlayFolder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".json" && name != kTable) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

const nlohmann::json& Table() {
    static const nlohmann::json table =
        nlohmann::json::parse(std::ifstream(kPlayFolder / kTable)).at("scripts");
    return table;
}

class ShippedScriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedScriptTest, PlaysToItsLastStepWithoutAFailure) {
    const std::string& script = GetParam();
    ASSERT_TRUE(Table().contains(script)) << script << " has no entry in content/play/" << kTable;
    const nlohmann::json& entry = Table().at(script);
    Engine::Application::ResetForTests();  // a run is a process of its own
    TestSupport::TempFolder   folder("arcade-shipped-script");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = (kPlayFolder / script).string();
    options.seconds = entry.at("seconds").get<double>();
    options.seed = entry.value("seed", 7u);
    options.scene = entry.value("scene", std::string("boot"));
    options.map = entry.value("map", std::string());

    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const nlohmann::json report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    const nlohmann::json& played = report["script"];
    EXPECT_EQ(played["failed_step"], "");
    EXPECT_EQ(played["steps_done"], played["steps"].size());
    for (const nlohmann::json& step : played["steps"]) {
        EXPECT_TRUE(step["done_at"].is_number()) << step;
    }
    // The figures the table pins for this script.
    const nlohmann::json expected = entry.value("expect", nlohmann::json::object());
    for (const auto& [field, value] : expected.items()) {
        EXPECT_EQ(report[field], value) << field;
    }
    // The popups it must have seen on show, and the last one shown.
    const nlohmann::json& shown = report["popups_shown"];
    for (const nlohmann::json& popup : entry.value("popups", nlohmann::json::array())) {
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&popup](const nlohmann::json& each) { return each["id"] == popup; }))
            << popup << " never showed: " << shown;
    }
    if (entry.contains("last_popup")) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back()["id"], entry.at("last_popup")) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(ContentPlay, ShippedScriptTest, ::testing::ValuesIn(ShippedScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The table describes only scripts the folder ships.
TEST(ShippedScriptTableTest, EveryEntryNamesAShippedScript) {
    const std::vector<std::string> scripts = ShippedScripts();
    for (const auto& [name, entry] : Table().items()) {
        EXPECT_NE(std::find(scripts.begin(), scripts.end(), name), scripts.end()) << name;
        EXPECT_GT(entry.at("seconds").get<double>(), 0) << name;
    }
}

}  // namespace

#pragma once

#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace AppTests {

// A run of the shipped content keeping its data folder and its report in `folder` (a new game,
// unless an earlier run used the folder), playing the script of content/play/ named `script`
// (none when empty) for `seconds` of simulated time.
inline ArcadeCentre::PlayOptions ShippedRun(const TestSupport::TempFolder& folder, const std::string& script,
                                            double seconds) {
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    if (!script.empty()) {
        options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/" + script;
    }
    options.seconds = seconds;
    options.seed = 7;
    return options;
}

// A run of the arcade framework's sample scene, after the usual boot, for `seconds` of simulated
// time, its data folder and report in `folder` (a new game unless an earlier run used the folder).
inline ArcadeCentre::PlayOptions FrameworkSampleRun(const TestSupport::TempFolder& folder, double seconds) {
    ArcadeCentre::PlayOptions options = ShippedRun(folder, "", seconds);
    options.scene = "arcade_framework_sample";
    options.seed = 11;
    return options;
}

// Plays the run, which must exit 0, and reads its report.
inline nlohmann::json PlayAndReadReport(const ArcadeCentre::PlayOptions& options) {
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    return nlohmann::json::parse(std::ifstream(options.reportPath));
}

}  // namespace AppTests

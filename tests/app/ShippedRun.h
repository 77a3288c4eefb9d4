#pragma once

#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

// A run's exit code, its report (discarded when there is none or it is not JSON) and what it
// printed to stderr.
struct RunResult {
    int            code = 0;
    nlohmann::json report;
    std::string    errors;
};

// Plays the run, capturing what it prints to stderr, and reads back its report.
inline RunResult PlayWith(const ArcadeCentre::PlayOptions& options) {
    // What the run prints must reach the capture whatever an earlier case in this process did to
    // the stream (a failed write leaves it failed, and it then drops everything).
    std::cerr.clear();
    ::testing::internal::CaptureStderr();
    RunResult result;
    result.code = ArcadeCentre::HeadlessRunner(options).Play();
    result.errors = ::testing::internal::GetCapturedStderr();
    if (!options.reportPath.empty()) {
        std::ifstream     in(options.reportPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        result.report = nlohmann::json::parse(text.str(), nullptr, false);
    }
    return result;
}

// The live-ops events named `name` in the data folder of a run kept in `folder` (ShippedRun), each
// as its metadata, in the order they arrived.
inline std::vector<nlohmann::json> LiveOpsMetadata(const TestSupport::TempFolder& folder,
                                                   const std::string&             name) {
    std::vector<nlohmann::json> found;
    std::ifstream               file(folder.Path() / "data" / "liveops-events.jsonl");
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.value("name", "") == name) {
            found.push_back(event["metadata"]);
        }
    }
    return found;
}

// The report's failures name what failed: some entry contains `what`.
inline bool Names(const nlohmann::json& report, const std::string& what) {
    if (!report.is_object()) {
        return false;
    }
    for (const auto& failure : report.value("failures", nlohmann::json::array())) {
        if (failure.get<std::string>().find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace AppTests

// The prediction client and the session recording in the shipped game, played by the headless
// runner on a fresh data folder, as `arcade-centre play --seconds 400` does.
#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace PredictionPlayTests {
namespace {

TEST(PredictionPlayTest, AFirstSessionOfOverFiveMinutesPostsTheFiveMinuteAndTheSessionEndPredictions) {
    TestSupport::TempFolder   folder("arcade-predictions");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.seconds = 400;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const nlohmann::json report = nlohmann::json::parse(std::ifstream(options.reportPath));

    // 26 whole quarter minutes in 400 s; the shipped entries: the 5-minute id, then the session end's.
    EXPECT_EQ(report["play_time_min"], 6.5);
    EXPECT_EQ(report["predictions_sent"], nlohmann::json::parse("[501, 502]"));
    // The shipped threshold "99" records nobody, and that is no failure.
    EXPECT_FALSE(report["session_recorded"].get<bool>());
    bool listed = false;
    for (const nlohmann::json& system : report["systems"]) {
        if (system["name"] == "") {
            listed = true;
            EXPECT_FALSE(system["initialised"].get<bool>());
        }
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(report["review_flows_launched"], 0);

    // Both requests reached the service; the file shows the keys masked only.
    std::ifstream        in(std::filesystem::path(options.dataDir) / "prediction.jsonl");
    std::vector<int64_t> ids;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("cvdev5min7f3a9c2e"), std::string::npos);
        EXPECT_EQ(line.find("cvdevfse2b8d41a6"), std::string::npos);
        const nlohmann::json request = nlohmann::json::parse(line);
        EXPECT_EQ(request["outcome"], "answered");
        EXPECT_EQ(request["secretKey"].get<std::string>().substr(0, 3), "***");
        ids.push_back(request["predictionId"].get<int64_t>());
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{501, 502}));
}

}  // namespace
}  // namespace PredictionPlayTests

#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped leaderboard script on the real content: the sample submits the player's score and
// loads the global board (the player's row pinned); the script chooses the regional and then the
// friends board of the backend leaderboard, switches the list to the local rows and scrolls it
// down.
TEST(UITemplateLeaderboardPlayTest, TheListScriptScrollsTheLocalRowsAndTheGlobalBoardPinsThePlayer) {
    TestSupport::TempFolder   folder("arcade-play-ui-list");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/ui_template_sample_list.json";
    options.scene = "ui_template_sample";
    options.seconds = 20;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    // Both backend boards were on show in turn: the steps that wait for them (the script's third
    // and fourth, after the scene and the tab) are done.
    const nlohmann::json& steps = report["script"]["steps"];
    ASSERT_EQ(steps.size(), 4u) << report["script"];
    EXPECT_TRUE(steps[2]["done_at"].is_number()) << "regional: " << steps[2];
    EXPECT_TRUE(steps[3]["done_at"].is_number()) << "friends: " << steps[3];
    EXPECT_EQ(report["leaderboard_board"], "Device/Local");
    const auto rows = report["leaderboard_rows"].get<std::vector<std::string>>();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_NE(rows.front(), "0");
    // Consecutive local rows, top first.
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(std::stoi(rows[i]), std::stoi(rows[i - 1]) + 1) << report["leaderboard_rows"];
    }
    ASSERT_TRUE(report["leaderboard_pinned"].is_string());
    EXPECT_EQ(report["leaderboard_pinned"], report["user_id"]);
    EXPECT_FALSE(report["user_id"].get<std::string>().empty());
}

}  // namespace

#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework's sample scene, reached after the usual boot on the real content.
class FrameworkSampleTest : public ::testing::Test {
protected:
    nlohmann::json Play(const std::string& inputScript, double seconds) {
        ArcadeCentre::PlayOptions options;
        options.dataDir = (folder.Path() / "data").string();
        options.contentDir = ARCADE_CONTENT_DIR;
        options.reportPath = (folder.Path() / "report.json").string();
        options.scene = "arcade_framework_sample";
        options.inputPath = inputScript;
        options.seconds = seconds;
        options.seed = 11;
        EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
        return nlohmann::json::parse(std::ifstream(options.reportPath));
    }

    TestSupport::TempFolder folder{"arcade-framework-sample"};
};

// The shipped script walks the framework player, driven by the scene's joystick, into the
// sample's area and lets it stand there: the area fires at it about every quarter second.
TEST_F(FrameworkSampleTest, TheWalkScriptWalksTheFrameworkPlayerIntoTheAreaAfterASignedInBoot) {
    const auto report = Play(std::string(ARCADE_CONTENT_DIR) + "/play/arcade_framework_sample_walk.json", 30);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_EQ(report["scene"], "arcade_framework_sample");
    EXPECT_EQ(report["map"], "map01");  // the saved map the boot loaded first
    EXPECT_TRUE(report["map_ready"].get<bool>());
    EXPECT_GE(report["entities"].get<int>(), 1);
    EXPECT_FALSE(report["user_id"].get<std::string>().empty());
    // Two seconds inside, past the first 0.25 s: at least five interactions.
    EXPECT_GE(report["framework_interactions"].get<int>(), 5);
}

TEST_F(FrameworkSampleTest, WithoutAScriptThePlayerStandsAndNothingFires) {
    const auto report = Play("", 12);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["scene"], "arcade_framework_sample");
    EXPECT_TRUE(report["map_ready"].get<bool>());
    EXPECT_EQ(report["framework_interactions"], 0);
}

}  // namespace

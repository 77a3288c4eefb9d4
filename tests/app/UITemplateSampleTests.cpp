#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ::testing::ElementsAre;

// The shipped script plays the UI template's sample on the real content: the sample is reached
// after the boot, signed in, and the script switches screens through the tree, answers the
// message box and closes the change-name popup.
TEST(UITemplateSamplePlayTest, TheScreensScriptSwitchesScreensAndAnswersThePopups) {
    TestSupport::TempFolder   folder("arcade-play-ui-template");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/ui_template_sample_screens.json";
    options.scene = "ui_template_sample";
    options.seconds = 18;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["scene"], "ui_template_sample");
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    // Reached after the boot: the saved map stays the run's map and the player is signed in.
    EXPECT_EQ(report["map"], "map01");
    EXPECT_FALSE(report["user_id"].get<std::string>().empty());
    // The account screen, two levels down, is announced once: its ancestor is shown on the way.
    EXPECT_THAT(report["template_screens_shown"].get<std::vector<std::string>>(),
                ElementsAre("HomeScreen", "SampleAccountScreen", "SampleAudioScreen", "HomeScreen",
                            "SampleSettingsScreen", "SampleAccountScreen"));
    EXPECT_THAT(report["template_popup_results"].get<std::vector<std::string>>(),
                ElementsAre("Action2", "Close"));
}

}  // namespace

namespace {

// A sample list that is not one stops the run before anything loads, naming the file.
TEST(UITemplateSamplePlayTest, ASampleListThatIsNoListIsRefused) {
    TestSupport::TempFolder folder("arcade-play-samples");
    const auto              scenes = folder.Path() / "content" / "scenes";
    std::filesystem::create_directories(scenes);
    std::ofstream(scenes / "walk.json") << R"({"objects": []})";
    std::ofstream(scenes / "samples.json") << R"({"scenes": "walk"})";

    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = (folder.Path() / "content").string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.scene = "walk";
    options.seconds = 1;
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 1);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    ASSERT_EQ(report["failures"].size(), 1u);
    EXPECT_THAT(report["failures"][0].get<std::string>(), ::testing::HasSubstr("samples.json"));
}

}  // namespace

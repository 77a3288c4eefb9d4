#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ::testing::ElementsAre;

// The shipped paging script on the real content: a tab press, a fast swipe to the next page and
// a vertical drag in the list page, which scrolls the list and leaves the pages where they are.
TEST(UITemplatePagingPlayTest, ThePagingScriptReachesEachPageOfTheMenu) {
    TestSupport::TempFolder   folder("arcade-play-ui-paging");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/ui_template_sample_paging.json";
    options.scene = "ui_template_sample";
    options.seconds = 15;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["scene"], "ui_template_sample");
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_THAT(report["template_screens_shown"].get<std::vector<std::string>>(),
                ElementsAre("HomeScreen", "ChallengesScreen", "SampleListScreen"));
    EXPECT_EQ(report["template_selected_tab"], "List");
}

}  // namespace

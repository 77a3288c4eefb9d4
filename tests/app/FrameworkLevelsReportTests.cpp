#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework's sample scene, reached after the usual boot on the real content: its grid map
// places the upgradable entity and the label that sells its next level.
TEST(FrameworkLevelsReportTest, TheGridPlacedLabelIsInitialisedAndTheEntitiesReportTheirLevels) {
    TestSupport::TempFolder folder{"arcade-framework-levels"};
    const auto              report = AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(folder, 12));

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    const nlohmann::json& levels = report["framework_levels"];
    EXPECT_EQ(levels["framework_sample_stand_01"], 1);
    EXPECT_EQ(levels["framework_sample_upgradable_01"], 1);
    // Nobody pays in this run: the label asks for the whole price of level 2.
    EXPECT_EQ(report["framework_labels"], nlohmann::json::parse(R"({"framework_sample_upgradable_01":
                                              {"framework_sample_wood": 3, "framework_sample_crate": 6}})"));
}

}  // namespace

#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework sample's factory, bound by the scene's ledger manager after the usual boot: its
// first level needs no ingredients, so it fills its output by itself, a crate every two seconds.
TEST(FrameworkDevicesSampleTest, TheSampleFactoryCyclesByItselfAtItsFirstLevel) {
    TestSupport::TempFolder   folder{"arcade-framework-devices"};
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.scene = "arcade_framework_sample";
    options.seconds = 12;
    options.seed = 11;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["scene"], "arcade_framework_sample");
    // The scene is entered some seconds into the run; each cycle takes two. The sample's character
    // generator is a generator too: its three cycles (one a second, up to its capacity) count.
    EXPECT_GE(report["framework_cycles"].get<int>(), 2 + 3);
    EXPECT_LE(report["framework_cycles"].get<int>(), 6 + 3);
}

}  // namespace

#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework sample's factory, bound by the scene's ledger manager after the usual boot: its
// first level needs no ingredients, so it fills its output by itself, a crate every two seconds.
TEST(FrameworkDevicesSampleTest, TheSampleFactoryCyclesByItselfAtItsFirstLevel) {
    TestSupport::TempFolder folder{"arcade-framework-devices"};
    const auto              report = AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(folder, 12));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["scene"], "arcade_framework_sample");
    // The scene is entered some seconds into the run; each cycle takes two. The sample's character
    // generator is a generator too: its three cycles (one a second, up to its capacity) count.
    EXPECT_GE(report["framework_cycles"].get<int>(), 2 + 3);
    EXPECT_LE(report["framework_cycles"].get<int>(), 6 + 3);
}

}  // namespace

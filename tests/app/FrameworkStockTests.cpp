/*
 * Runs the framework sample twice on one data folder and, between the runs, writes two stock
 * counts straight into the preferences database. The first run gives the baseline, and the second
 * must report the written counts while the two untouched devices keep theirs.
 */
#include "app/HeadlessRunner.h"
#include "ledger/core/Constants.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework sample's storage, stand, trees and axe on the real content, after the usual boot.
class FrameworkStockTest : public ::testing::Test {
protected:
    nlohmann::json Play(double seconds) {
        return AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(folder, seconds));
    }
    // Must name the directory the played run keeps its data in, or the counts written between runs
    // would go unread.
    std::string Data() const { return (folder.Path() / "data").string(); }

    TestSupport::TempFolder folder{"arcade-framework-stock"};
};

TEST_F(FrameworkStockTest, TheDevicesStartAtTheirLevelsAndASavedCountShowsAsStockInTheNextRun) {
    nlohmann::json report = Play(10);
    ASSERT_TRUE(report["failures"].empty()) << report["failures"];
    // A copy, since report is reassigned by the second run.
    const nlohmann::json first = report["framework_stock"];
    EXPECT_EQ(first["framework_sample_storage_01"], 0);
    EXPECT_EQ(first["framework_sample_resource_stand_01"], 0);
    EXPECT_EQ(first["framework_sample_tree_01"], 8);  // full on the first start
    EXPECT_EQ(first["framework_sample_tree_02"], 8);

    // What workers would have left in the storage in an earlier run.
    {
        // The inner scope destroys this store before the second run starts.
        Engine::SqlitePreferencesStore preferences(Data() + "/preferences.db");
        preferences.Set(std::string(TembuPavro::Constants::STORAGE_SAVED_RESOURCE_PREFIX) +
                            ".framework_sample_storage_01",
                        int32_t{5});
        // Unlike the storage key above, this one joins prefix and id without adding a dot.
        preferences.Set(std::string(TembuPavro::Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX) +
                            "framework_sample_tree_02",
                        int32_t{3});
    }
    report = Play(10);
    ASSERT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["framework_stock"]["framework_sample_storage_01"], 5);
    EXPECT_EQ(report["framework_stock"]["framework_sample_resource_stand_01"], 0);
    EXPECT_EQ(report["framework_stock"]["framework_sample_tree_01"], 8);
    // The saved 3 replaces the full 8, so a restart does not refill the tree.
    EXPECT_EQ(report["framework_stock"]["framework_sample_tree_02"], 3);
}

}  // namespace

#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kWoodWorker = "framework_sample_wood_worker_01";
constexpr const char* kCrateWorker = "framework_sample_crate_worker_01";

int64_t Units(const nlohmann::json& worker, const char* field) {
    return worker.at(field).get<int64_t>();
}

// The framework sample played for five minutes without input: the player stands out of reach of
// every device, so the trees and the storage are served by the wood worker alone.
TEST(FrameworkWorkersSampleTest, WorkersCarryWithoutLosingAUnitAndFillTheStorage) {
    TestSupport::TempFolder folder{"arcade-framework-workers"};
    const nlohmann::json    report = AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(folder, 300));
    ASSERT_TRUE(report["failures"].empty()) << report["failures"];
    const nlohmann::json& workers = report.at("framework_workers");
    const nlohmann::json& deliveries = report.at("framework_worker_deliveries");
    ASSERT_TRUE(workers.contains(kWoodWorker)) << workers;
    ASSERT_TRUE(workers.contains(kCrateWorker)) << workers;

    // Every unit the wood worker harvested is in the storage, in its hands or in the air.
    const nlohmann::json& wood = workers.at(kWoodWorker);
    const int64_t stored = report.at("framework_stock").at("framework_sample_storage_01").get<int64_t>();
    EXPECT_GT(stored, 0) << "the storage starts empty on a first run";
    EXPECT_EQ(deliveries.at(kWoodWorker).get<int64_t>(), stored);
    EXPECT_EQ(Units(wood, "taken"), stored + Units(wood, "carried") + Units(wood, "in_flight"));
    EXPECT_LE(Units(wood, "carried"), 10);

    // The crate worker takes the factory's output; what it took it delivered, carries or throws.
    const nlohmann::json& crates = workers.at(kCrateWorker);
    EXPECT_GT(Units(crates, "taken"), 0);
    EXPECT_EQ(Units(crates, "taken"),
              Units(crates, "delivered") + Units(crates, "carried") + Units(crates, "in_flight"));
    EXPECT_EQ(deliveries.at(kCrateWorker).get<int64_t>(), Units(crates, "delivered"));
}

}  // namespace

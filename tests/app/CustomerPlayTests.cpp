#include "app/HeadlessRunner.h"
#include "centre/customers/BaseCustomerAI.h"
#include "centre/customers/CustomerSpawn.h"
#include "centre/devices/ArcadeMachines.h"
#include "tests/support/TempFolder.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped customer script plays a new game on the real content: the starter tokens become
// cash, the cash buys pc_map01_02, which starts the day, and customers come in, line up, play both
// machines while they drop tokens, and leave; the day's end reports them.
TEST(CustomerPlayTest, AfterTheFirstBuyCustomersComeInPlayAndLeave) {
    TestSupport::TempFolder   folder("arcade-play-customers");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/customers.json";
    options.seconds = 200;
    options.seed = 7;
    // The run's counters are the process's: another run in this process counted before.
    const int32_t spawned = Customers::CustomerSpawn::CustomersSpawnedThisRun();
    const int32_t served = Customers::BaseCustomerAI::CustomersServedThisRun();
    const int32_t dropped = QuorVella::ArcadeMachines::TokensDroppedThisRun();
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["devices"]["pc_map01_02"].get<int>() >= 1, true);
    EXPECT_GE(report["customers_spawned"].get<int32_t>() - spawned, 3);
    EXPECT_GE(report["customers_served"].get<int32_t>() - served, 2);
    EXPECT_GT(report["tokens_dropped"].get<int32_t>() - dropped, 0);
    ASSERT_FALSE(report["days"].empty());
    const auto& day = report["days"][0];
    EXPECT_GT(day["happy_customers"].get<int32_t>(), 0);
    EXPECT_GE(day["sad_customers"].get<int32_t>(), 0);
    EXPECT_LE(day["happy_customers"].get<int32_t>(), report["customers_served"].get<int32_t>() - served);
}

}  // namespace

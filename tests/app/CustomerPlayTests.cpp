#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped customer script plays a new game on the real content: the starter tokens become
// cash, the cash buys pc_map01_02, which starts the day, and customers come in, line up, play both
// machines while they drop tokens, and leave; the day's end reports them.
TEST(CustomerPlayTest, AfterTheFirstBuyCustomersComeInPlayAndLeave) {
    TestSupport::TempFolder folder("arcade-play-customers");
    const auto report = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "customers.json", 200));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_GE(report["devices"]["pc_map01_02"].get<int>(), 1);
    EXPECT_GE(report["customers_spawned"].get<int32_t>(), 3);
    EXPECT_GE(report["customers_served"].get<int32_t>(), 2);
    EXPECT_GT(report["tokens_dropped"].get<int32_t>(), 0);
    ASSERT_FALSE(report["days"].empty());
    const auto& day = report["days"][0];
    EXPECT_GT(day["happy_customers"].get<int32_t>(), 0);
    EXPECT_LE(day["happy_customers"].get<int32_t>(), report["customers_served"].get<int32_t>());
    EXPECT_LE(day["sad_customers"].get<int32_t>(), report["customers_angry"].get<int32_t>());
}

}  // namespace

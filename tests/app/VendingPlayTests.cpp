#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped vending script plays a new game on the real content: the starter cash buys
// pc_map01_02 and then vending_map01_01; customers who have played walk to the vending machine,
// which pays its cash straight into the wallet. Zone 3 stays closed, so its second seat never plays.
TEST(VendingPlayTest, CustomersUseTheBoughtVendingMachineAndItsCashReachesTheWallet) {
    TestSupport::TempFolder folder("arcade-play-vending");
    const auto report = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "vending.json", 200));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["devices"]["vending_map01_01"], 1);
    const int64_t vending = report["vending_cash"].get<int64_t>();
    EXPECT_GE(vending, 3);
    EXPECT_EQ(vending % 3, 0) << "3 cash a serve at level 1";
    // The wallet holds the picked-up cash less the two buys (25 and 40), plus what vending paid.
    EXPECT_EQ(report["cash"].get<int64_t>(), report["cash_collected"].get<int64_t>() - 25 - 40 + vending);
    EXPECT_EQ(report["second_seat_plays"], 0);
    EXPECT_EQ(report["devices"]["pc_map01_07_seat"], 0);
}

}  // namespace

#include "tests/app/ShippedRun.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped script plays map01 from a new game into day 4: devices bought and upgraded until
// the centre reaches level 3, the switch stood on every night and the day's results declined. On
// day 4 the bad customer's introduction shows (its close control is found and tapped); the close
// sends the first bad customer in, and the script walks into the next one on his way to his
// machine, which slaps him.
TEST(SpecialCustomerPlayTest, OnDayFourTheBadCustomerIsIntroducedAndTheNextOneIsSlapped) {
    TestSupport::TempFolder folder("arcade-play-special-customers");
    const auto              report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "special_customers.json", 560));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["day"], 4);
    EXPECT_GE(report["center_level"].get<int32_t>(), 3);
    EXPECT_GE(report["bad_customers"].get<int32_t>(), 1);
    EXPECT_GE(report["bad_customers_slapped"].get<int32_t>(), 1);
    EXPECT_LE(report["bad_customers_slapped"].get<int32_t>(), report["bad_customers"].get<int32_t>());
    // No zone is open yet: no rich customer came.
    EXPECT_EQ(report["rich_customers"], 0);
    // The HUD arrow pointed at the bad customer on his way to his machine.
    const nlohmann::json& targets = report["navigation_targets"];
    EXPECT_NE(std::find(targets.begin(), targets.end(), "BadCustomer(Clone)"), targets.end()) << targets;
}

}  // namespace

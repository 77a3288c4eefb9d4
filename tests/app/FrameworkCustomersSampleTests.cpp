#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework sample's floor without input: customers take the crates that reach the stand,
// queue and pay at the checkout counter, and walk home, again and again; the exchange characters
// buy at the exchanger the crates its worker brings.
TEST(FrameworkCustomersSampleTest, CustomersShopAndPayMoreTheLongerTheFloorRuns) {
    TestSupport::TempFolder shorter{"arcade-framework-customers-short"};
    TestSupport::TempFolder longer{"arcade-framework-customers-long"};
    const auto              first = AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(shorter, 120));
    const auto              second = AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(longer, 300));
    ASSERT_TRUE(first["failures"].empty()) << first["failures"];
    ASSERT_TRUE(second["failures"].empty()) << second["failures"];

    const int served = first["framework_customers_served"].get<int>();
    EXPECT_GT(served, 0);
    EXPECT_GT(second["framework_customers_served"].get<int>(), served);
    // Every exchange was a customer's payment at the counter or a purchase at the exchanger.
    for (const nlohmann::json* const report : {&first, &second}) {
        const nlohmann::json& at = (*report)["framework_exchanges_at"];
        EXPECT_EQ(at["framework_sample_checkout_counter_01"], (*report)["framework_customers_served"]);
        EXPECT_GT(at["framework_sample_exchanger_01"].get<int>(), 0);
        EXPECT_EQ((*report)["framework_exchanges"].get<int>(),
                  at["framework_sample_checkout_counter_01"].get<int>() +
                      at["framework_sample_exchanger_01"].get<int>());
    }
}

}  // namespace

#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework's sample scene played twice on one data folder, as a player restarting the game.
class FrameworkCharactersSampleTest : public ::testing::Test {
protected:
    nlohmann::json Play(double seconds) {
        return AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(folder, seconds));
    }

    TestSupport::TempFolder folder{"arcade-framework-characters"};
};

// The customers' generator makes its three characters, one a second, and the exchange characters'
// generator its two at once, as new ledger entities; the second run finds them in the ledger and
// spawns them again without creating any.
TEST_F(FrameworkCharactersSampleTest, TheGeneratorFillsItsOutputOnceAndRespawnsItAfterARestart) {
    const auto first = Play(12);
    EXPECT_TRUE(first["failures"].empty()) << first["failures"];
    EXPECT_EQ(first["framework_characters"]["fresh"], 3 + 2);
    EXPECT_EQ(first["framework_characters"]["respawned"], 0);

    const auto second = Play(12);
    EXPECT_TRUE(second["failures"].empty()) << second["failures"];
    EXPECT_EQ(second["framework_characters"]["fresh"], 0);
    EXPECT_EQ(second["framework_characters"]["respawned"], 3 + 2);
}

}  // namespace

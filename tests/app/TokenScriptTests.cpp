#include "tests/app/ShippedRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped token script plays a new game on the real content: the player walks over map01's
// 25 starter tokens, stands at the exchange until his stack is empty and on the pick-up area until
// the pile is empty, and his wallet holds their cash (25 red tokens x 4 bills x 5).
TEST(TokenScriptTest, TheTokenScriptTakesANewGamesStarterTokensToFiveHundredCash) {
    TestSupport::TempFolder   folder("arcade-play-tokens");
    ArcadeCentre::PlayOptions options = AppTests::ShippedRun(folder, "tokens.json", 60);
    const auto                report = AppTests::PlayAndReadReport(options);
    EXPECT_EQ(report["map"], "map01");
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["tokens_collected"], 25);
    EXPECT_EQ(report["tokens_exchanged"], 25);
    EXPECT_EQ(report["tokens_on_floor"], 0);
    EXPECT_EQ(report["pile_bills"], 0);
    EXPECT_EQ(report["cash_collected"], 500);
    EXPECT_EQ(report["today_earning"], 500);
    EXPECT_EQ(report["cash"], 500);

    // The next start finds the wallet as it was and, with no machine opened yet, new starter tokens.
    options.inputPath.clear();
    options.seconds = 5;
    const auto second = AppTests::PlayAndReadReport(options);
    EXPECT_EQ(second["cash"], 500);
    EXPECT_EQ(second["tokens_on_floor"], 25);
    EXPECT_EQ(second["pile_bills"], 0);
}

}  // namespace

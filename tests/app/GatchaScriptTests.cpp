#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped gacha script plays a new game of map01 to its first night, upgrades the first
// machine, whose token gift fills the gacha machine, spins it and claims the first reward.
TEST(GatchaScriptTest, AnUpgradesGiftPaysASpinWhoseRewardIsClaimed) {
    TestSupport::TempFolder   folder("arcade-play-gacha");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/gacha.json";
    options.seconds = 165;
    options.seed = 7;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    // The taps on "GatchaSpinButton" and "GatchaClaimButton" found their controls.
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["gacha_spins"], 1);
    EXPECT_EQ(report["reward_road_index"], 2);
    EXPECT_EQ(report["gacha_tokens_in_machine"], 0);
    EXPECT_EQ(report["gatcha_tokens"], 5);  // the road's first reward
    // Timed passes come from the shop and rewards: a new game has none.
    EXPECT_EQ(report["energy_badges"], nlohmann::json::array());
}

}  // namespace

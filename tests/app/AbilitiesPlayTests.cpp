// The ability path in the running game: abilities.json buys the free first step from the
// collections popup, meets the coin trade for the next one and the shop behind it; the bought
// step's stat comes back from the saved level at the next start.
#include "platform/engine/Application.h"
#include "tests/app/ShippedRun.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(AbilitiesPlayTest, ANewPlayerBuysTheFreeStepAndTheNextLeadsThroughTheCoinTradeToTheShop) {
    TestSupport::TempFolder folder("arcade-play-abilities");
    Engine::Application::ResetForTests();
    const nlohmann::json report =
        AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "abilities.json", 90));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_EQ(report["ability_level"], 1);
    EXPECT_EQ(report["ability_upgrades"], 1);
    EXPECT_EQ(report["ability_stat"]["extra_movement_speed_percent"], 5);
    EXPECT_EQ(report["coin_trades"], 0) << "0 gems buy no coins";
    EXPECT_EQ(report["shop_shows"], 1);
    EXPECT_EQ(report["popup"], "");
    std::string order;
    for (const nlohmann::json& popup : report["popups_shown"]) {
        order += popup["id"].get<std::string>() + " ";
    }
    EXPECT_EQ(order, "SkinAndAbilityPopup Store SkinAndAbilityPopup ")
        << "the shop over the collections, then back";

    // The purchase is reported once, with the level before it; the short second tap reports nothing.
    const std::vector<nlohmann::json> claims = AppTests::LiveOpsMetadata(folder, "playerAbilityClaimed");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["playerLevel"], "0");
    EXPECT_EQ(claims[0]["mapId"], "map01");

    Engine::Application::ResetForTests();
    const nlohmann::json again = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "", 10));
    EXPECT_TRUE(again["failures"].empty()) << again["failures"];
    EXPECT_EQ(again["ability_upgrades"], 0);
    EXPECT_EQ(again["ability_level"], 1);
    EXPECT_EQ(again["ability_stat"]["extra_movement_speed_percent"], 5) << "the map start's broadcast";
}

}  // namespace

// content/play/spend_area.json on the real content: a new player's first day reveals the
// first-day shop, its end offers the starter pack, and at night the vending machine's upgrade,
// priced in gems, is paid by a rewarded video through the spend-area popup.
#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(SpendAreaPlayTest, TheFirstDaysOffersThenTheVendingUpgradeByVideo) {
    Engine::Application::ResetForTests();
    TestSupport::TempFolder   folder("arcade-spend-area");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = (std::filesystem::path(ARCADE_CONTENT_DIR) / "play" / "spend_area.json").string();
    options.seconds = 600;
    options.seed = 7;
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const nlohmann::json report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];

    EXPECT_EQ(report["first_day_shop"], true);
    EXPECT_EQ(report["starter_pack_offered"], true);
    EXPECT_EQ(report["devices"]["vending_map01_01"], 2);
    EXPECT_EQ(report["devices"]["pc_map01_03"], 1);
    // The video's 3 gems pay for the upgrade: the balance is the first day's own.
    EXPECT_EQ(report["gems"], 10);
    EXPECT_EQ(report["ad_placements"]["vending_map01_01"], 1);
    EXPECT_EQ(report["spend_area_payments"],
              nlohmann::json::parse(R"([{"entity": "vending_map01_01", "mode": "Ads", "paid": true}])"));
    EXPECT_EQ(report["active_offers"], nlohmann::json::array());
    // The four popups, in this order among the others.
    const std::vector<std::string> expected = {"FirstDayShop", "EndOfDayPopUp", "PopupOffers",
                                               "SpendAreaPopUp"};
    size_t                         next = 0;
    for (const nlohmann::json& shown : report["popups_shown"]) {
        if (next < expected.size() && shown["id"] == expected[next]) {
            ++next;
        }
    }
    EXPECT_EQ(next, expected.size()) << report["popups_shown"];
}

}  // namespace

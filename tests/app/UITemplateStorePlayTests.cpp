#include "app/HeadlessRunner.h"
#include "platform/backend/Database.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ::testing::ElementsAre;

// The shipped store script on the real content: the shop page's first show loads the store, it
// buys the free bundle through the backend, whose rewards reach the ledger and the inventory, and
// then the small coin pack with real money through the app store's stand-in, and the rate button
// runs the template's store review; the template's loader has added the overlay scene, the splash
// shows the build and a full bar, and the 10 s countdown has run out.
TEST(UITemplateStorePlayTest, TheStoreScriptBuysTheFreeBundleAndRatesTheApp) {
    TestSupport::TempFolder   folder("arcade-play-ui-store");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/ui_template_sample_store.json";
    options.scene = "ui_template_sample";
    options.seconds = 30;
    ArcadeCentre::HeadlessRunner runner(options);
    ASSERT_EQ(runner.Play(), 0);

    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["scene"], "ui_template_sample");
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_THAT(report["template_purchases"].get<std::vector<std::string>>(),
                ElementsAre("template_free_bundle", "template_coins_small"));
    EXPECT_EQ(report["template_splash"], (nlohmann::json{{"version", "V.0.1.0 - 1"}, {"fill", 1}}));
    EXPECT_EQ(report["template_review_launches"], 1);
    EXPECT_THAT(report["template_scene_loads"].get<std::vector<std::string>>(),
                ElementsAre("ui_template_sample_overlay"));
    EXPECT_EQ(report["template_timer"], (nlohmann::json{{"state", "Finished"}, {"text", "00:00"}}));

    // What the backend keeps for the player: the bundle's and the coin pack's coins in the ledger
    // and the bundle's badge in the inventory.
    Backend::Database backend((folder.Path() / "data" / "backend.sqlite").string());
    const auto        amount = [&backend](const char* sql) {
        SQLite::Statement query(backend.Connection(), sql);
        return query.executeStep() ? query.getColumn(0).getInt64() : int64_t{-1};
    };
    EXPECT_EQ(amount("SELECT amount FROM ledger_resources WHERE resource_id = 'coins'"), 100 + 1000);
    EXPECT_EQ(amount("SELECT count FROM kit_inventory WHERE item_id = 'template_sample_badge'"), 1);
}

}  // namespace

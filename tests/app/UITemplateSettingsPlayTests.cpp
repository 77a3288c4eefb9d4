#include "app/HeadlessRunner.h"
#include "platform/backend/BackendServer.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ::testing::Contains;

// The shipped settings script on the real content: from the sample's settings page to the
// template's settings screen, where it turns the music off and renames the player through the
// change-name popup, typing the new name. The backend account holds the name afterwards.
TEST(UITemplateSettingsPlayTest, TheSettingsScriptTurnsTheMusicOffAndRenamesTheBackendAccount) {
    TestSupport::TempFolder   folder("arcade-play-ui-settings");
    ArcadeCentre::PlayOptions options = AppTests::ShippedRun(folder, "ui_template_sample_settings.json", 17);
    options.scene = "ui_template_sample";
    const nlohmann::json report = AppTests::PlayAndReadReport(options);

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_THAT(report["template_screens_shown"].get<std::vector<std::string>>(), Contains("SettingsScreen"));
    const nlohmann::json& settings = report["template_settings"];
    EXPECT_EQ(settings["Music"], "False");
    for (const char* const key : {"Sfx", "Haptic", "Notifications"}) {
        EXPECT_EQ(settings[key], "True") << key;
    }
    EXPECT_EQ(settings["Username"], "Ada");
    const std::string userId = report["user_id"].get<std::string>();
    EXPECT_EQ(settings["PlayerId"], userId);

    SQLite::Database  backend(Backend::BackendServer::DatabaseFileIn(options.dataDir));
    SQLite::Statement account(backend, "SELECT username FROM users WHERE id = ?");
    account.bind(1, userId);
    ASSERT_TRUE(account.executeStep());
    EXPECT_EQ(account.getColumn(0).getString(), "Ada");
}

}  // namespace

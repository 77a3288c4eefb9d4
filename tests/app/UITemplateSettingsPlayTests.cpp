#include "app/HeadlessRunner.h"
#include "platform/backend/BackendServer.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <fstream>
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

    EXPECT_EQ(report["template_settings_name"], "Ada");

    SQLite::Database  backend(Backend::BackendServer::DatabaseFileIn(options.dataDir));
    SQLite::Statement account(backend, "SELECT username FROM users WHERE id = ?");
    account.bind(1, userId);
    ASSERT_TRUE(account.executeStep());
    EXPECT_EQ(account.getColumn(0).getString(), "Ada");
}

// The script played twice on one data folder: the second start restores the session of the first
// start's tokens, which still carry the generated name, and shows the account's name "Ada" from the
// start (the second play waits for it before it renames again, and renaming to the same name sends
// nothing).
TEST(UITemplateSettingsPlayTest, ARenameSurvivesARestart) {
    TestSupport::TempFolder   folder("arcade-play-ui-settings-twice");
    ArcadeCentre::PlayOptions options = AppTests::ShippedRun(folder, "ui_template_sample_settings.json", 17);
    options.scene = "ui_template_sample";
    const nlohmann::json first = AppTests::PlayAndReadReport(options);
    ASSERT_TRUE(first["failures"].empty()) << first["failures"];
    ASSERT_EQ(first["template_settings_name"], "Ada");

    nlohmann::json script = nlohmann::json::parse(std::ifstream(options.inputPath));
    ASSERT_EQ(script.at(0).value("wait_for", ""), "scene");
    script.insert(script.begin() + 1,
                  nlohmann::json{{"wait_for", "template_settings_name"}, {"value", "Ada"}, {"limit", 3}});
    options.inputPath = (folder.Path() / "settings_again.json").string();
    std::ofstream(options.inputPath) << script.dump();
    const nlohmann::json second = AppTests::PlayAndReadReport(options);
    EXPECT_TRUE(second["failures"].empty()) << second["failures"];
    EXPECT_EQ(second["input_actions_missed"], 0) << second["script"];
    EXPECT_EQ(second["template_settings_name"], "Ada");
    EXPECT_EQ(second["template_settings"]["Username"], "Ada");
    EXPECT_EQ(second["user_id"], first["user_id"]);
}

}  // namespace

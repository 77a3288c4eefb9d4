#include "app/HeadlessRunner.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The framework's sample scene, reached after the usual boot on the real content.
class FrameworkSampleTest : public ::testing::Test {
protected:
    nlohmann::json Play(const std::string& inputScript, double seconds) {
        ArcadeCentre::PlayOptions options;
        options.dataDir = (folder.Path() / "data").string();
        options.contentDir = ARCADE_CONTENT_DIR;
        options.reportPath = (folder.Path() / "report.json").string();
        options.scene = "arcade_framework_sample";
        options.inputPath = inputScript;
        options.seconds = seconds;
        options.seed = 11;
        EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
        return nlohmann::json::parse(std::ifstream(options.reportPath));
    }

    TestSupport::TempFolder folder{"arcade-framework-sample"};
};

// The shipped script walks the framework player, driven by the scene's joystick, into the
// sample's area and lets it stand there: the area fires at it about every quarter second.
TEST_F(FrameworkSampleTest, TheWalkScriptWalksTheFrameworkPlayerIntoTheAreaAfterASignedInBoot) {
    const auto report = Play(std::string(ARCADE_CONTENT_DIR) + "/play/arcade_framework_sample_walk.json", 30);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_EQ(report["scene"], "arcade_framework_sample");
    EXPECT_EQ(report["map"], "map01");  // the saved map the boot loaded first
    EXPECT_TRUE(report["map_ready"].get<bool>());
    EXPECT_GE(report["entities"].get<int>(), 1);
    EXPECT_FALSE(report["user_id"].get<std::string>().empty());
    // Two seconds inside, past the first 0.25 s: at least five interactions.
    EXPECT_GE(report["framework_interactions"].get<int>(), 5);
}

// A copy of the real content whose sample scene or ledger configuration a test edits.
class FrameworkSampleContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(ARCADE_CONTENT_DIR, Content(), std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Content() const { return folder.Path() / "content"; }
    static nlohmann::json Read(const std::filesystem::path& path) {
        return nlohmann::json::parse(std::ifstream(path));
    }
    static void Write(const std::filesystem::path& path, const nlohmann::json& json) {
        std::ofstream(path) << json.dump(2);
    }

    // Plays the sample on the edited content; returns the exit code and keeps the report.
    int Play(double seconds) {
        ArcadeCentre::PlayOptions options;
        options.dataDir = (folder.Path() / "data").string();
        options.contentDir = Content().string();
        options.reportPath = (folder.Path() / "report.json").string();
        options.scene = "arcade_framework_sample";
        options.seconds = seconds;
        options.seed = 11;
        const int code = ArcadeCentre::HeadlessRunner(options).Play();
        report = Read(options.reportPath);
        return code;
    }

    TestSupport::TempFolder folder{"arcade-framework-sample-content"};
    nlohmann::json          report;
};

// Settings one device cannot read leave that device inert; every other entity of the scene is set
// up, and the scene becomes ready.
TEST_F(FrameworkSampleContentTest, AStorageWithUnreadableSettingsStaysInertAndTheRestOfTheSceneRuns) {
    const auto     ledgerConfig = Content() / "backend" / "ledger" / "config.json";
    nlohmann::json ledger = Read(ledgerConfig);
    ledger["definitions"]["arcade_framework_sample_storage"]["config"]["levels"][0]["max_capacity"] =
        "sixteen";
    Write(ledgerConfig, ledger);

    EXPECT_EQ(Play(40), 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_TRUE(report["map_ready"].get<bool>());
    EXPECT_EQ(report["framework_stock"]["framework_sample_storage_01"], 0);
    // The devices after the storage in the scene run: the factory cycles, the workers carry, the
    // trees stand full at 8 units less what the wood worker felled.
    EXPECT_GT(report["framework_cycles"].get<int>(), 0);
    EXPECT_GT(report["framework_worker_deliveries"]["framework_sample_crate_worker_01"].get<int>(), 0);
    EXPECT_TRUE(report["framework_stock"].contains("framework_sample_tree_02"));
    // Nothing reaches the inert storage.
    EXPECT_EQ(report["framework_worker_deliveries"]["framework_sample_wood_worker_01"], 0);
}

// A sample scene that never becomes ready fails the run, as a map does.
TEST_F(FrameworkSampleContentTest, ASampleSceneThatNeverBecomesReadyFailsTheRun) {
    const auto     scenePath = Content() / "scenes" / "arcade_framework_sample.json";
    nlohmann::json scene = Read(scenePath);
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] == "GameManager") {
            // The scene's game manager no longer starts the entity manager: no entity is bound.
            object["components"][0]["fields"].erase("pavroManager");
        }
    }
    Write(scenePath, scene);

    ::testing::internal::CaptureStderr();
    const int         code = Play(12);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, ArcadeCentre::kExitFailed);
    EXPECT_FALSE(report["map_ready"].get<bool>());
    ASSERT_EQ(report["failures"].size(), 1u) << report["failures"];
    EXPECT_NE(report["failures"][0].get<std::string>().find(
                  "the sample scene 'arcade_framework_sample' never became ready in 12.0"),
              std::string::npos)
        << report["failures"];
    EXPECT_NE(errors.find("never became ready"), std::string::npos) << errors;
}

TEST_F(FrameworkSampleTest, WithoutAScriptThePlayerStandsAndNothingFires) {
    const auto report = Play("", 12);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["scene"], "arcade_framework_sample");
    EXPECT_TRUE(report["map_ready"].get<bool>());
    EXPECT_EQ(report["framework_interactions"], 0);
}

}  // namespace

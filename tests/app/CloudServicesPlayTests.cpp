/*
 * Plays the game headlessly on a temporary data folder and checks how the cloud analytics and
 * attribution services come up. Each test builds its options, runs the game to its end and then
 * reads the JSON report that run wrote. The first test also compares the call records in the data
 * folder with the calls the platform classes hold in memory, then plays again on the same folder.
 * The second sets the process-wide editor flag around its run and checks that only attribution
 * stays down.
 */
#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CloudServicesPlayTests {
namespace {

// The token the shipped configuration gives the active (development) environment.
constexpr const char* ShippedAttributionToken = "qvdevattrib0";

// The data folder depends only on the temp folder, so two calls with one folder and the names
// first.json and second.json share saved data but keep separate reports.
ArcadeCentre::PlayOptions Options(const TestSupport::TempFolder& folder, const std::string& reportName) {
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / reportName).string();
    options.seconds = 8;  // the splash, the loading screen and the map's load
    return options;
}

// Expects one JSON document per line. A file that can't be opened gives an empty list, while a
// malformed line throws from parse and fails the test.
std::vector<nlohmann::json> Records(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream               in(file);
    for (std::string line; std::getline(in, line);) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

TEST(CloudServicesPlayTest, AFreshDataFolderStartsBothServicesForThePlayerAndRecordsEveryCall) {
    TestSupport::TempFolder         folder("arcade-cloud-services");
    const ArcadeCentre::PlayOptions options = Options(folder, "first.json");
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));

    EXPECT_TRUE(report["cloud_analytics_initialized"].get<bool>());
    EXPECT_TRUE(report["attribution_initialized"].get<bool>());
    const nlohmann::json& properties = report["user_properties"];
    // The properties are text: a JSON false would not equal "False", nor the number 1 equal "1".
    EXPECT_EQ(properties["build_number"], "1");
    EXPECT_EQ(properties["no_ads_owned"], "False");
    EXPECT_EQ(properties["robot_owned"], "False");
    // A missing key gives an empty string here, which the length check below then reports.
    const std::string installationId = properties.value("cloud_installation_id", "");
    EXPECT_EQ(installationId.size(), 22u);
    EXPECT_EQ(properties["attribution_id"], *Sdk::AttributionPlatform::Settings().AdId);

    // The data folder shows every call, in the order made, and never the app token.
    const auto cloudRecords = Records(std::filesystem::path(options.dataDir) / "cloudanalytics.jsonl");
    // Stops the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(cloudRecords.size(), Sdk::CloudAnalyticsPlatform::Calls().size());
    for (size_t i = 0; i < cloudRecords.size(); ++i) {
        EXPECT_EQ(cloudRecords[i]["operation"], Sdk::CloudAnalyticsPlatform::Calls()[i].Operation);
    }
    const auto attributionRecords = Records(std::filesystem::path(options.dataDir) / "attribution.jsonl");
    ASSERT_EQ(attributionRecords.size(), Sdk::AttributionPlatform::Calls().size());
    bool userIdSent = false;
    for (size_t i = 0; i < attributionRecords.size(); ++i) {
        EXPECT_EQ(attributionRecords[i]["operation"], Sdk::AttributionPlatform::Calls()[i].Operation);
        // Searching the whole serialised record covers every field, not just the detail.
        EXPECT_EQ(attributionRecords[i].dump().find(ShippedAttributionToken), std::string::npos);
        userIdSent = userIdSent ||
                     attributionRecords[i]["detail"] == "user_id=" + report["user_id"].get<std::string>();
    }
    EXPECT_TRUE(userIdSent);
    // Shows that the token searched for above is the one the service really started with.
    EXPECT_EQ(Sdk::AttributionPlatform::StartedConfig()->AppToken, ShippedAttributionToken);

    // The same device keeps its installation.
    const ArcadeCentre::PlayOptions again = Options(folder, "second.json");
    ASSERT_EQ(ArcadeCentre::HeadlessRunner(again).Play(), 0);
    const auto second = nlohmann::json::parse(std::ifstream(again.reportPath));
    EXPECT_EQ(second["user_properties"]["cloud_installation_id"], installationId);
}

TEST(CloudServicesPlayTest, AttributionInTheEditorStaysUninitialisedWithoutFailingTheRun) {
    TestSupport::TempFolder         folder("arcade-cloud-editor");
    const ArcadeCentre::PlayOptions options = Options(folder, "report.json");
    Engine::Application::SetIsEditor(true);
    ::testing::internal::CaptureStdout();
    // The exit code is kept and checked later, so that the capture is ended and the editor flag
    // cleared before any expectation runs.
    const int         code = ArcadeCentre::HeadlessRunner(options).Play();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    Engine::Application::SetIsEditor(false);
    EXPECT_EQ(code, 0);
    EXPECT_NE(printed.find("system AttributionSystem: not initialised\n"), std::string::npos) << printed;
    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_FALSE(report["attribution_initialized"].get<bool>());
    EXPECT_TRUE(report["cloud_analytics_initialized"].get<bool>());
    EXPECT_TRUE(report["failures"].empty());
    EXPECT_FALSE(report["user_properties"].contains("attribution_id"));
}

}  // namespace
}  // namespace CloudServicesPlayTests

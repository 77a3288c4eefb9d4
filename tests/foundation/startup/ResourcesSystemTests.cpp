/*
 * Checks how the startup configuration is parsed and how the resources system loads it and other
 * assets. The parsing tests hand JSON text straight to ConfigurationData::Parse and look at the
 * chosen environment, the defaults of members left out, and the FormatException for values that do
 * not fit. One test reads the shipped ResourcesData asset instead, whose configuration is a JSON
 * text stored inside another JSON document. The system tests write assets into the fixture's
 * content, run the asynchronous calls to their end through Await, and then compare the system's
 * state with the captured log. Content has to be written before the call that reads it.
 */
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesDataAsset.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/EngineLogger.h"
#include "tests/foundation/startup/StartupFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::ConfigurationData;
using QuorVella::DevelopmentEnvironment;
using QuorVella::Environment;

// One number for ActiveEnvironment with the host that its record must yield; the same host,
// prefixed with "app.", is the expected application identifier.
struct SelectionCase {
    int         active;
    const char* host;
};

class EnvironmentSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(EnvironmentSelectionTest, ActiveEnvironmentPicksItsRecord) {
    // Doubled braces are fmt's escape for literal ones, so only the single {} takes the number.
    // With active = 1 the text reads "ActiveEnvironment": 1, and the checks expect the host "prod"
    // and the identifier "app.prod".
    const ConfigurationData configuration = ConfigurationData::Parse(fmt::format(
        R"({{"ActiveEnvironment": {}, "_qa": {{"Host": "qa", "AndroidApplicationIdentifier": "app.qa"}},
            "_production": {{"Host": "prod", "AndroidApplicationIdentifier": "app.prod"}},
            "_dev": {{"Host": "dev", "AndroidApplicationIdentifier": "app.dev"}}}})",
        GetParam().active));
    EXPECT_EQ(configuration.GetActiveEnvironment().Host, GetParam().host);
    EXPECT_EQ(configuration.GetAndroidApplicationIdentifier(configuration.ActiveEnvironment),
              std::string("app.") + GetParam().host);
}

// The numbers follow the enumeration, 0 for _qa, 1 for _production and 2 for _dev, so renumbering
// it would make stored configurations point at other servers.
INSTANTIATE_TEST_SUITE_P(Numbers, EnvironmentSelectionTest,
                         ::testing::Values(SelectionCase{0, "qa"}, SelectionCase{1, "prod"},
                                           SelectionCase{2, "dev"}));

// An empty "_dev" object is a record with every member left out, and "Unknown" is a member no
// field takes: the first must keep the defaults and the second must not make the parse fail.
TEST(ConfigurationDataTest, MembersLeftOutKeepTheDefaultsOfANewRecord) {
    const ConfigurationData configuration = ConfigurationData::Parse(
        R"({"ActiveEnvironment": 2, "_dev": {}, "BuildNumber": 12, "Unknown": [1]})");
    const Environment& dev = configuration.GetActiveEnvironment();
    EXPECT_EQ(dev.Scheme, "http");
    EXPECT_EQ(dev.Host, "127.0.0.1");
    EXPECT_EQ(dev.Port, 7350);
    EXPECT_EQ(dev.Key, Environment::DefaultKey);
    EXPECT_EQ(dev.LiveOpsPort, 443);
    EXPECT_TRUE(dev.LiveOpsHost.empty());
    EXPECT_TRUE(dev.LiveOpsApiKey.empty());
    EXPECT_TRUE(dev.AttributionAppTokenAndroid.empty());
    EXPECT_TRUE(dev.SessionRecordingSdkKey.empty());
    // This key is optional, so a missing one shows as no value, unlike the string members above,
    // which fall back to empty text.
    EXPECT_FALSE(dev.AdMediationSdkKey.has_value());
    EXPECT_EQ(configuration.BuildNumber, 12);
    EXPECT_TRUE(configuration.ClientVersion.empty());
}

// Each case pairs a text with a fragment the error message must contain. Nested members are named
// by their path, with an index for array elements: a bool in the first DefineSymbols entry of
// _production is reported as "_production.DefineSymbols[0].Symbols".
TEST(ConfigurationDataTest, AValueThatDoesNotFitItsFieldIsRefusedByName) {
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {R"({"_dev": {"Port": "7350"}})", "_dev.Port"},
        {R"({"_qa": {"Key": 5}})", "_qa.Key"},
        {R"({"BuildNumber": 1.5})", "BuildNumber"},
        {R"({"_production": {"DefineSymbols": [{"Symbols": true}]}})",
         "_production.DefineSymbols[0].Symbols"},
        {R"({"ActiveEnvironment": "Prod"})", "ActiveEnvironment"},
        // A number that names no environment would silently play against the development servers.
        {R"({"ActiveEnvironment": 99})", "member ActiveEnvironment: expected 0 (QA), 1 (production) or 2"},
        {R"({"ActiveEnvironment": -1})", "member ActiveEnvironment: expected 0 (QA), 1 (production) or 2"},
        {R"({"_dev": )", "not valid JSON"},
    };
    for (const auto& test : cases) {
        try {
            ConfigurationData::Parse(test.text);
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << test.text << " was accepted";
        } catch (const Engine::FormatException& error) {
            EXPECT_NE(std::string(error.what()).find(test.named), std::string::npos) << error.what();
        }
    }
}

TEST(ConfigurationDataTest, TheShippedConfigurationSendsALocalRunToTheEmbeddedServices) {
    const auto asset = ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources/ResourcesData.json");
    const auto loaded = Engine::SceneLoader::LoadAsset(asset, "ResourcesData");
    const auto resources = std::dynamic_pointer_cast<QuorVella::ResourcesDataAsset>(loaded);
    // Must be fatal: the cast gives null when the asset is of another type, and the next step
    // dereferences it.
    ASSERT_NE(resources, nullptr);
    const ConfigurationData configuration = ConfigurationData::Parse(resources->ConfigrationsData);

    // The headless runner registers the embedded backend and live-ops service at these addresses.
    EXPECT_EQ(configuration.ActiveEnvironment, DevelopmentEnvironment::Dev);
    const Environment& active = configuration.GetActiveEnvironment();
    EXPECT_EQ(active.Scheme, "http");
    EXPECT_EQ(active.Host, "127.0.0.1");
    EXPECT_FALSE(active.LiveOpsHost.empty());
    EXPECT_EQ(active.Key, Environment::DefaultKey) << "the built-in key is the setting's value";
    // Three distinct environments.
    EXPECT_NE(configuration._qa.Host, configuration._production.Host);
    EXPECT_NE(configuration._qa.Host, active.Host);
    EXPECT_GT(configuration.BuildNumber, 0);
    EXPECT_FALSE(configuration.ClientVersion.empty());
}

class ResourcesSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // Each test gets a system of its own that has not been initialised yet, so no
        // configuration carries over from one test to the next.
        _system = std::make_shared<QuorVella::ResourcesSystem>(std::make_shared<MetaKit::EngineLogger>());
    }

    template <class T>
    static T Await(Engine::Task<T> task) {
        // The limit of 10 is far below the 600 frames StartupFixture waits by default; a load that
        // needs more than a few frames fails here.
        return TestSupport::Await(std::move(task), 10);
    }

    // The configuration is escaped and wrapped as a string field of the asset, so callers pass
    // plain JSON. A later call replaces the earlier file.
    void WriteConfiguration(const std::string& configuration) {
        WriteContent("resources/ResourcesData.json", ResourcesAsset(configuration));
    }

    Engine::LogCapture                          _log;
    std::shared_ptr<QuorVella::ResourcesSystem> _system;
};

TEST_F(ResourcesSystemTest, LoadsTheConfigurationOnceOverAFrame) {
    WriteConfiguration(R"({"ActiveEnvironment": 1, "_production": {"Host": "prod"}, "BuildNumber": 3})");
    auto initialize = _system->InitializeAsync();
    // No frame has been stepped since the call, so the task must still be pending; Await then
    // drives it to its end.
    EXPECT_FALSE(initialize.IsCompleted()) << "the load is asynchronous";
    Await(std::move(initialize));
    ASSERT_TRUE(_system->IsInitialized());
    ASSERT_TRUE(_system->ConfigurationData().has_value());
    EXPECT_EQ(_system->ConfigurationData()->GetActiveEnvironment().Host, "prod");

    // The file changes and both caches are emptied, so a second load would have to show "changed".
    // Still reading "prod" afterwards proves that the first result was kept.
    WriteConfiguration(R"({"ActiveEnvironment": 1, "_production": {"Host": "changed"}})");
    Engine::TextResources::ClearCache();
    Engine::Resources::UnloadUnusedAssets();
    auto again = _system->InitializeAsync();
    EXPECT_TRUE(again.IsCompleted()) << "a second initialisation loads nothing";
    EXPECT_EQ(_system->ConfigurationData()->GetActiveEnvironment().Host, "prod");
}

TEST_F(ResourcesSystemTest, AMissingAssetIsOneErrorAndStillCountsAsInitialised) {
    // No configuration was written, so the asset is absent. Initialised therefore does not imply a
    // configuration: callers have to test the optional before using it.
    Await(_system->InitializeAsync());
    EXPECT_TRUE(_system->IsInitialized());
    EXPECT_FALSE(_system->ConfigurationData().has_value());
    EXPECT_EQ(_log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error,
                              "Couldn't find ResourcesData file inside the Resources folder"));
}

TEST_F(ResourcesSystemTest, AMalformedConfigurationFailsTheInitialisation) {
    WriteConfiguration(R"({"_dev": {"Port": "http"}})");
    // The exception travels through the task and is rethrown by Await. Unlike a missing asset, a
    // malformed one leaves the system uninitialised.
    EXPECT_THROW(Await(_system->InitializeAsync()), Engine::FormatException);
    EXPECT_FALSE(_system->IsInitialized());
}

TEST_F(ResourcesSystemTest, LoadersTellTextsFromDataAssetsAndReportOnlyWhatIsMissing) {
    WriteContent("resources/Texts/Greeting.txt", "hello");
    WriteContent("resources/Images/Card.json", R"({"type": "Sprite", "fields": {"rect": [0, 0, 10, 10]}})");

    const auto text = Await(_system->GetTextAssetDataAsync("Texts/Greeting"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(Await(_system->GetTextAssetDataAsync("Images/Card")), std::nullopt);
    EXPECT_NE(Await(_system->LoadDataAsset("Images/Card")), nullptr);
    EXPECT_EQ(Await(_system->LoadDataAsset("Texts/Greeting")), nullptr);
    // Counted before the request for "Texts/Missing", which adds an error of its own.
    EXPECT_EQ(_log.Count(Engine::LogLevel::Error), 0u) << "a resource of another kind is no error";

    EXPECT_EQ(Await(_system->GetTextAssetDataAsync("Texts/Missing")), std::nullopt);
    EXPECT_TRUE(
        _log.Contains(Engine::LogLevel::Error,
                      "Couldn't find ResourcesData file inside the Resources folder name of: Texts/Missing"));

    const auto images = _system->LoadAllDataAssets("Images");
    ASSERT_TRUE(images.has_value());
    EXPECT_EQ(images->size(), 1u);
    // A folder that holds texts but no data asset gives no value rather than an empty list.
    EXPECT_EQ(_system->LoadAllDataAssets("Texts"), std::nullopt);
}

}  // namespace
}  // namespace StartupTests

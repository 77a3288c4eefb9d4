/*
 * Runs the remote-config system against an embedded live-ops service instead of scripted answers.
 * The fixture writes the content files, starts the service under a test host, signs in through a
 * real LiveOpsSystem and builds the RemoteConfigSystem without initialising it. Each test then
 * initialises the system itself, so it can first replace the flags the service holds. One test
 * uses the seeded flags, the other loads its own.
 */
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "tests/foundation/save_and_scenes/RemoteConfigTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace RemoteConfigTests;

class RemoteConfigServiceTest : public TestSupport::EngineFixture {
protected:
    static constexpr const char* Host = "liveops.remote-config.test";

    // Order matters here: the content files are written before the systems that read them start,
    // and the embedded services exist before the live-ops system signs in to them.
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // ConfigrationsData is a JSON document held inside a JSON string, hence the escaped
        // quotes. It sets the build number to 3.
        WriteContent(
            "resources/ResourcesData.json",
            R"({"type": "ResourcesDataAsset", "fields": {"ConfigrationsData": "{\"BuildNumber\": 3}"}})");
        // Copies the real default file into the test's content, so the defaults under test are the
        // ones in the content directory.
        WriteContent(
            "resources/DefaultRemoteConfig.json",
            ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources/DefaultRemoteConfig.json"));
        MetaKit::EmbeddedServicesOptions options;
        options.ContentDirectory = ARCADE_CONTENT_DIR;
        options.ServerKey = "server-key";
        options.BackendAddress = Backend::Endpoints::Address("http", "127.0.0.1", 7350);
        options.LiveOpsAddress = Backend::Endpoints::Address("https", Host, 443);
        options.LiveOpsApiKey = "api-key";
        options.InstallLedger = false;
        options.InstallKit = false;
        options.InstallStore = false;
        _services = std::make_unique<MetaKit::EmbeddedServices>(std::move(options));

        auto resources = std::make_shared<QuorVella::ResourcesSystem>(_logger);
        TestSupport::Await(resources->InitializeAsync());
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> client) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn = client->AuthenticateAsync("player", {}, {});
                MetaKit::LiveOpsSession               session = co_await signIn;
                co_return session;
            });
        // Scheme, host, port and key repeat those in the options above. Change them together, or
        // the sign-in will no longer match the service set up for it.
        auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, "https", Host, 443, "api-key",
                                                                authorizer, false);
        TestSupport::Await(liveOps->InitializeAsync());
        // Left uninitialised on purpose of the tests: the flags are fetched during
        // InitializeAsync, so a test that loads its own must do so before that call.
        _system = std::make_shared<RemoteConfigSystem>(liveOps, resources);
    }

    // Takes things down in reverse: the system that uses the service goes first, then the service,
    // then the endpoints, and the engine fixture last.
    void TearDown() override {
        _system.reset();
        _services.reset();
        Backend::Endpoints::Clear();
        TestSupport::EngineFixture::TearDown();
    }

    // Keeps order and duplicates, so comparing the result with a list of names checks both.
    static std::vector<std::string> Names(const std::vector<MetaKit::LiveOpsFlag>& flags) {
        std::vector<std::string> names;
        for (const auto& flag : flags) {
            names.push_back(flag.Name);
        }
        return names;
    }

    std::shared_ptr<MetaKit::MemoryLogger>     _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::unique_ptr<MetaKit::EmbeddedServices> _services;
    std::shared_ptr<RemoteConfigSystem>        _system;
};

TEST_F(RemoteConfigServiceTest, TheSeededFlagsReachTheGameAndEmptyOnesLeaveTheDefaults) {
    const Json seed =
        Json::parse(ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "backend/liveops/flags.json"));
    TestSupport::Await(_system->InitializeAsync());
    ASSERT_TRUE(_system->FlagsOnServer().has_value());

    // The service answers the seeded names the game asks for, in the game's order.
    std::vector<std::string> expected;
    // Walks the game's list and not the seed file, so the expected names come out in the order of
    // the request whatever order the file has.
    for (const std::string& name : _system->FlagNameList()) {
        if (seed["flags"].contains(name)) {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(Names(*_system->FlagsOnServer()), expected);
    // Guards the next line: seed is const, and operator[] on a const JSON object requires that the
    // key exists.
    ASSERT_TRUE(seed["flags"].contains("MinBuildNumber"));
    EXPECT_EQ(_system->GetData("MinBuildNumber"), seed["flags"]["MinBuildNumber"].get<std::string>());
    // A flag with an empty value was received, yet reading it must give the same text as the local
    // default.
    for (const auto& flag : *_system->FlagsOnServer()) {
        if (flag.Value.empty()) {
            EXPECT_EQ(_system->GetData(flag.Name), _system->GetDefaultData(flag.Name)) << flag.Name;
        }
    }
}

TEST_F(RemoteConfigServiceTest, TheServiceIsAskedForExactlyTheTwentyTwoNames) {
    Json flags = Json::object();
    // Gives each name its own value, such as "remote StoreLink", so a value read back also proves
    // that it came from the service and under the right name.
    for (const std::string& name : ExpectedNames) {
        flags[name] = "remote " + name;
    }
    // The service holds this flag but the game does not request it, so it must be missing from the
    // answer and GetData must find nothing.
    flags["NotAskedFor"] = "never fetched";
    _services->LiveOps()->LoadFlags(Json{{"flags", flags}}.dump());

    TestSupport::Await(_system->InitializeAsync());
    ASSERT_TRUE(_system->FlagsOnServer().has_value());
    EXPECT_EQ(Names(*_system->FlagsOnServer()), ExpectedNames);
    EXPECT_EQ(_system->GetData("StoreLink"), "remote StoreLink");
    EXPECT_EQ(_system->GetData("NotAskedFor"), std::nullopt);
}

}  // namespace

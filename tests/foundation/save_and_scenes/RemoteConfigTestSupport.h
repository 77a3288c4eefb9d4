/*
 * Builds a remote-config system whose live-ops service is a function in the fixture, so tests
 * decide the answers and can inspect the requests. A test adds flags, then calls Start, which
 * writes the defaults, signs in and initialises the system. During that, requests pass through the
 * handler transport to Answer, which replies from _flags and records flag requests in
 * _flagRequests. Tests of failing starts skip Start and use InitializeFailure instead, after
 * signing in themselves.
 */
#pragma once

// What the remote-config tests share: the names the game asks for, the local defaults most tests
// start from, and a remote-config system over a scripted live-ops service.
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/HandlerTransport.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace RemoteConfigTests {

using QuorVella::RCData;
using QuorVella::RCDataReader;
using QuorVella::RemoteConfigSystem;
using Json = nlohmann::ordered_json;

// The order is part of the expectation: tests compare the whole list with the request, and one
// refers to position 14, SessionRecordingThreshold, by index. A new name has to be put where the
// game's own list has it.
inline const std::vector<std::string> ExpectedNames = {"MinBuildNumber",
                                                       "StoreLink",
                                                       "AdsConfig",
                                                       "FeedbackForm",
                                                       "PlayerAbilityConfig",
                                                       "CenterLevelExp",
                                                       "GamerRoadRewards",
                                                       "SkinsConfig",
                                                       "ShopCategories",
                                                       "Notifications",
                                                       "FirstDayShopCategories",
                                                       "IAPOffersConfig",
                                                       "Tutorials",
                                                       "GameplayTutorials",
                                                       "SessionRecordingThreshold",
                                                       "DailyRewardConfig",
                                                       "UnlockingNightTime",
                                                       "UnlockingDaytime",
                                                       "Boosters",
                                                       "CorvintPredictionDatas",
                                                       "EnergySystemConfig",
                                                       "EnergyOffersConfig"};

// Binary mode keeps the bytes as they are, with no translation of line endings. A file that cannot
// be opened gives an empty string, not an exception.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream      in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An RCData envelope around a record's JSON text.
inline std::string Envelope(const std::string& data, bool enable = true, int minBuild = 0) {
    // Doubled braces are how fmt writes a literal brace. The data text is inserted as it stands,
    // unquoted and unchecked, so a test can pass a record with a wrong value in it; Envelope("{}")
    // gives {"data": {}, "enable": true, "minBuildNum": 0}.
    return fmt::format(R"({{"data": {}, "enable": {}, "minBuildNum": {}}})", data, enable ? "true" : "false",
                       minBuild);
}

// Local defaults used by most tests: plain texts, every kind of member, and two typed records.
inline const std::string Defaults = R"({
    "MinBuildNumber": "0",
    "StoreLink": "https://store.example/default",
    "UnlockingDaytime": true,
    "UnlockingNightTime": false,
    "SessionRecordingThreshold": 40,
    "Boosters": {"data": {"config": {"Magnet": {"spawnCooldown": 60, "conditions": []}}},
                 "enable": true, "minBuildNum": 90},
    "ShopCategories": {"data": {"config": {"Gems": {"order": 1}}}, "enable": true, "minBuildNum": 0}
})";

// A remote-config system over a scripted live-ops service: the tests set the flags it answers and
// read back what the game asked for. The running build is 57.
class RemoteConfigTest : public TestSupport::EngineFixture {
protected:
    // Written into the resources file by SetUp and used by tests as the limit for a record's
    // minimum build: 57 still applies, 58 does not.
    static constexpr int32_t Build = 57;

    // Prepares the system but neither signs in nor initialises it, and writes no default config.
    // That leaves tests free to add flags, go offline or leave the resource out before anything is
    // fetched.
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // The inner document is a JSON string, so its quotes are escaped for JSON and its braces
        // are doubled for fmt. The last placeholder becomes 57.
        WriteContent("resources/ResourcesData.json",
                     fmt::format(R"({{"type": "ResourcesDataAsset", "fields": {{"ConfigrationsData":
                                     "{{\"ActiveEnvironment\": 2, \"BuildNumber\": {}}}"}}}})",
                                 Build));
        _resources = std::make_shared<QuorVella::ResourcesSystem>(_logger);
        TestSupport::Await(_resources->InitializeAsync());

        // The handler calls Answer when a request arrives, so flags added after SetUp but before
        // the fetch are included. It captures this, so the transport must not be used after the
        // fixture is gone.
        _transport = std::make_shared<Backend::HandlerTransport>(
            [this](const Backend::TransportRequest& request) { return Answer(request); });
        auto client = std::make_shared<MetaKit::LiveOpsClient>(_transport, "api-key");
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> liveOps) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn = liveOps->AuthenticateAsync("player", {}, {});
                MetaKit::LiveOpsSession               session = co_await signIn;
                co_return session;
            });
        _liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, client, authorizer, false);
        _system = std::make_shared<RemoteConfigSystem>(_liveOps, _resources);
    }

    // Stands in for the service: it knows sign-in and the flag fetch, and replies NotFound to
    // other operations, so an unexpected call shows up as a failed request.
    Backend::TransportResponse Answer(const Backend::TransportRequest& request) {
        if (request.Operation == "liveops_authenticate") {
            return {Backend::Status::Ok, R"({"token": "session-token", "user_id": "player"})"};
        }
        if (request.Operation == "liveops_flags_get") {
            // Recorded before replying, so tests can count the fetches and read the names that
            // were asked for.
            _flagRequests.push_back(Json::parse(request.Body));
            return {Backend::Status::Ok, Json{{"flags", _flags}}.dump()};
        }
        return {Backend::Status::NotFound, R"({"code": 404, "message": "not here"})"};
    }

    // Appends without looking for the name, so adding it twice sends two flags with that name, in
    // the order they were added. Call it before Start, since the system fetches during
    // initialisation.
    void AddFlag(const std::string& name, const std::string& value) {
        _flags.push_back(Json{{"name", name}, {"value", value}});
    }

    // Signs in to live-ops, then initialises the system over `defaults`.
    void Start(const std::string& defaults = Defaults) {
        // The defaults have to be on disk before the system initialises, because a missing or
        // unreadable resource makes that fail.
        WriteContent("resources/DefaultRemoteConfig.json", defaults);
        TestSupport::Await(_liveOps->InitializeAsync());
        TestSupport::Await(_system->InitializeAsync());
    }

    // Steps until the initialisation ends and yields its failure, or none.
    std::optional<std::string> InitializeFailure() {
        Engine::Task<void> initialize = _system->InitializeAsync();
        TestSupport::StepUntilDone(initialize);
        // Checked before Result() is called, so a task that is still running is reported as such.
        EXPECT_TRUE(initialize.IsCompleted());
        try {
            initialize.Result();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::nullopt;
    }

    std::shared_ptr<MetaKit::MemoryLogger>      _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<QuorVella::ResourcesSystem> _resources;
    std::shared_ptr<Backend::HandlerTransport>  _transport;
    std::shared_ptr<MetaKit::LiveOpsSystem>     _liveOps;
    std::shared_ptr<RemoteConfigSystem>         _system;
    // Starts as an array and not as null, so a test that adds no flags gets an empty list in the
    // reply.
    Json                                        _flags = Json::array();  // what the service answers
    std::vector<Json>                           _flagRequests;           // flag requests it received
    // Captures the log so that tests can look for warnings by level and text and count them.
    Engine::LogCapture                          _log;
};

}  // namespace RemoteConfigTests

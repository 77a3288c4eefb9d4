#include "platform/backend/services/liveops/LiveOpsOperations.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/engine/WallClock.h"
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
namespace Ops = Backend::LiveOpsOperations;

constexpr const char* Flags = R"({"flags": {
    "MinBuildNumber": "12",
    "AdsConfig": {"data": {"interval": 30}, "enable": true, "minBuildNum": 0},
    "UnlockingDaytime": true,
    "Empty": ""
}})";

class LiveOpsServiceTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _data = std::make_unique<TestSupport::TempFolder>("liveops");
        std::ofstream(_data->Path() / "flags.json") << Flags;
        _service = MakeService();
    }

    std::unique_ptr<Backend::LiveOpsService> MakeService() {
        Backend::LiveOpsOptions options;
        options.ApiKey = "api-key";
        options.DatabasePath = Backend::LiveOpsService::DatabaseFileIn(_data->Path().string());
        options.FlagsPath = (_data->Path() / "flags.json").string();
        options.EventsPath = Backend::LiveOpsService::EventsFileIn((_data->Path() / "data").string());
        return std::make_unique<Backend::LiveOpsService>(options);
    }

    struct Answer {
        Backend::Status status;
        Json            body;
    };

    Answer Call(std::string_view operation, const std::string& token, const Json& body = Json::object()) {
        const Backend::TransportResponse response =
            _service->Handle(Backend::TransportRequest{std::string(operation), token, body.dump()});
        return Answer{response.Code, Json::parse(response.Body)};
    }

    std::string SignIn(const std::string& userId, const Json& defaults = Json::object()) {
        const Answer answer =
            Call(Ops::Authenticate, "api-key", {{"user_id", userId}, {"default_properties", defaults}});
        EXPECT_EQ(answer.status, Backend::Status::Ok) << answer.body.dump();
        return answer.body.value("token", "");
    }

    std::vector<Json> EventLines() {
        std::vector<Json> lines;
        std::ifstream     file(_service->EventsPath());
        for (std::string line; std::getline(file, line);) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }

    std::unique_ptr<TestSupport::TempFolder> _data;
    std::unique_ptr<Backend::LiveOpsService> _service;
};

TEST_F(LiveOpsServiceTest, AnEmptyOrMalformedFlagsFileStopsTheServiceNamingIt) {
    for (const char* text : {"", "  \n", "{\"flags\": ", "{\"flags\": {\"a\": 1e999}}"}) {
        std::ofstream(_data->Path() / "flags.json", std::ios::trunc) << text;
        try {
            MakeService();
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Engine::ContentException& error) {
            EXPECT_NE(std::string(error.what()).find("flags.json"), std::string::npos) << error.what();
        }
    }
}

TEST_F(LiveOpsServiceTest, SignInNeedsTheApiKeyAndEveryOtherCallASession) {
    EXPECT_EQ(Call(Ops::Authenticate, "wrong", {{"user_id", "u1"}}).status, Backend::Status::Unauthorized);
    EXPECT_EQ(Call(Ops::Authenticate, "api-key", Json::object()).status, Backend::Status::BadRequest);
    EXPECT_EQ(Call(Ops::FlagsGet, "made-up", {{"names", {"MinBuildNumber"}}}).status,
              Backend::Status::Unauthorized);
    EXPECT_EQ(Call("liveops_nonsense", SignIn("u1")).status, Backend::Status::NotFound);
}

TEST_F(LiveOpsServiceTest, FlagsAnswerByNameInTheOrderAskedWithRecordsAsJsonText) {
    const std::string token = SignIn("u1");
    const Json        flags =
        Call(Ops::FlagsGet, token,
             {{"names", {"UnlockingDaytime", "Missing", "AdsConfig", "MinBuildNumber", "Empty"}}})
            .body["flags"];
    ASSERT_EQ(flags.size(), 4u);
    EXPECT_EQ(flags[0], Json({{"name", "UnlockingDaytime"}, {"value", "True"}}));
    EXPECT_EQ(Json::parse(flags[1]["value"].get<std::string>())["data"]["interval"], 30);
    EXPECT_EQ(flags[2]["value"], "12");
    EXPECT_EQ(flags[3]["value"], "");
    EXPECT_EQ(Call(Ops::FlagsGet, token).body["flags"].size(), 4u);
}

TEST_F(LiveOpsServiceTest, PropertyUpdatesAreKeptPerPlayerAcrossRuns) {
    const std::string token = SignIn("u1", {{"buildNumber", "7"}});
    Call(Ops::PropertiesUpdate, token,
         {{"custom_properties", {{"noAdsOwned", "False"}, {"robotOwned", "False"}}}});
    Call(Ops::PropertiesUpdate, token,
         {{"custom_properties", {{"noAdsOwned", "True"}}}, {"recompute", true}});
    SignIn("u2", {{"buildNumber", "9"}});

    _service = MakeService();  // a second run on the same data directory
    const std::optional<Backend::LiveOpsService::PlayerProperties> properties = _service->PropertiesOf("u1");
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->Default, (Backend::LiveOpsService::Properties{{"buildNumber", "7"}}));
    EXPECT_EQ(properties->Custom,
              (Backend::LiveOpsService::Properties{{"noAdsOwned", "True"}, {"robotOwned", "False"}}));
    EXPECT_EQ(properties->Computed.at(2), (std::pair<std::string, std::string>{"sessionCount", "1"}));
    // Sessions end with the service; the player signs in again.
    EXPECT_EQ(Call(Ops::PropertiesGet, token).status, Backend::Status::Unauthorized);
    EXPECT_EQ(Call(Ops::PropertiesGet, SignIn("u1")).body["custom_properties"]["noAdsOwned"], "True");
}

TEST_F(LiveOpsServiceTest, EventsAreAppendedToTheEventsFileOneLineEach) {
    const std::string token = SignIn("u1");
    Call(Ops::Events, token,
         {{"events",
           {{{"name", "gameStarted"}, {"timestamp", 1767225600000}, {"metadata", Json::object()}},
            {{"name", "purchaseCompleted"},
             {"timestamp", 1767225601000},
             {"value", "199"},
             {"metadata", {{"id", "gem_1"}}}}}}});
    Call(Ops::Events, token, {{"events", {{{"name", "gameClosed"}}}}});

    const std::vector<Json> lines = EventLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["user_id"], "u1");
    EXPECT_EQ(lines[0]["name"], "gameStarted");
    EXPECT_EQ(lines[1]["value"], "199");
    EXPECT_EQ(lines[1]["metadata"]["id"], "gem_1");
    EXPECT_EQ(lines[2]["timestamp"], Engine::WallClock::UtcNowMs());
    EXPECT_EQ(_service->EventCount(), 3);
    EXPECT_EQ(Call(Ops::Events, token, {{"events", "nope"}}).status, Backend::Status::BadRequest);
}

}  // namespace

#include "platform/engine/Application.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/sdk/prediction/PredictionService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace PredictionServiceTests {
namespace {

using Engine::WebRequest;
using Engine::WebRequestResult;
using Sdk::PredictionService;

constexpr const char* Host = "prediction.test";
constexpr const char* Body =
    R"({"UserId":"u-1","InstanceId":null,"SecretKey":"sk-live-1234abcd","PredictionId":7,"Platform":"android"})";

class PredictionServiceTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        PredictionService::Route(Host);
    }

    // Posts `body` to the service and steps until it is answered.
    static WebRequest Post(const std::string& body, const std::string& path = PredictionService::Path) {
        WebRequest request =
            WebRequest::Post(std::string("https://") + Host + path, body, "application/json");
        request.SetRequestHeader("Accept", "text/json");
        request.SendWebRequest();
        for (int frame = 0; frame < 100 && !request.isDone(); ++frame) {
            StepFrames(1);
        }
        return request;
    }
};

TEST_F(PredictionServiceTest, ARequestIsAnsweredAndRecordedWithItsKeyMasked) {
    ASSERT_EQ(PredictionService::InFlight(), 0u);
    WebRequest request = Post(Body);
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequestResult::Success);
    EXPECT_EQ(request.downloadHandler().text(), PredictionService::Settings().AnswerBody);

    ASSERT_EQ(PredictionService::Requests().size(), 1u);
    const Sdk::PredictionRequestRecord& record = PredictionService::Requests()[0];
    EXPECT_EQ(record.Method, "POST");
    EXPECT_EQ(record.ContentType, "application/json");
    EXPECT_EQ(record.Accept, "text/json");
    EXPECT_EQ(record.UserId, "u-1");
    EXPECT_EQ(record.InstanceId, "");
    EXPECT_EQ(record.MaskedKey, "***abcd");
    EXPECT_EQ(record.PredictionId, 7);
    EXPECT_EQ(record.Outcome, "answered");
    EXPECT_EQ(PredictionService::InFlight(), 0u);
}

TEST_F(PredictionServiceTest, TheSettingsChooseAConnectionErrorOrAProtocolError) {
    PredictionService::Configure({.Outcome = WebRequestResult::ConnectionError});
    EXPECT_EQ(Post(Body).result(), WebRequestResult::ConnectionError);
    PredictionService::Configure({.Outcome = WebRequestResult::ProtocolError, .ProtocolStatus = 500});
    WebRequest refused = Post(Body);
    EXPECT_EQ(refused.result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(refused.responseCode(), 500);
    ASSERT_EQ(PredictionService::Requests().size(), 2u);
    EXPECT_EQ(PredictionService::Requests()[0].Outcome, "connection error");
    EXPECT_EQ(PredictionService::Requests()[1].Outcome, "protocol error 500");
}

TEST_F(PredictionServiceTest, ABodyThatIsNotJsonIsABadRequest) {
    EXPECT_EQ(Post("not json").responseCode(), 400);
    EXPECT_EQ(PredictionService::Requests().at(0).Outcome, "bad request");
}

TEST_F(PredictionServiceTest, ADelayedAnswerIsInFlightUntilItComes) {
    PredictionService::SetDelayMs(500);
    WebRequest request =
        WebRequest::Post(std::string("https://") + Host + PredictionService::Path, Body, "application/json");
    request.SendWebRequest();
    StepFrames(6);
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(PredictionService::InFlight(), 1u);
    StepFrames(30);
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(PredictionService::InFlight(), 0u);
}

TEST_F(PredictionServiceTest, TheRecordFileNeverHoldsTheKey) {
    TestSupport::TempFolder data("prediction-data");
    Engine::Application::SetPersistentDataPath(data.Path().string());
    Post(Body);
    std::ifstream file(data.Path() / PredictionService::RecordFileName);
    std::string   line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line.find("sk-live-1234abcd"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(line)["secretKey"], "***abcd");
}

TEST_F(PredictionServiceTest, ResetTakesItsRouteOffTheNetwork) {
    PredictionService::Reset();
    EXPECT_EQ(Post(Body).result(), WebRequestResult::ConnectionError);  // the host is unknown now
    EXPECT_TRUE(PredictionService::Requests().empty());
}

}  // namespace
}  // namespace PredictionServiceTests

#include "platform/engine/Application.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace StoreReviewPlatformTests {
namespace {

using Sdk::ReviewErrorCode;
using Sdk::StoreReviewPlatform;
using StoreReviewPlatformTest = TestSupport::EngineFixture;

TEST_F(StoreReviewPlatformTest, ARequestAndALaunchAreDoneAfterTheirFramesWithTheirCodes) {
    StoreReviewPlatform::Configure({.RequestFrames = 2, .LaunchFrames = 0});
    const auto request = StoreReviewPlatform::RequestReviewFlow();
    StepFrames(1);
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->GetResult().has_value());  // nothing before it is done
    StepFrames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request->GetResult().has_value());

    const auto launch = StoreReviewPlatform::LaunchReviewFlow(*request->GetResult());
    EXPECT_TRUE(launch->IsDone());  // no frames: at once
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(StoreReviewPlatform::SuccessfulLaunches(), 1);
    // A prepared flow is shown once; a second launch of it is not a flow the store knows.
    const auto again = StoreReviewPlatform::LaunchReviewFlow(*request->GetResult());
    EXPECT_EQ(again->Error(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(StoreReviewPlatform::SuccessfulLaunches(), 1);

    StoreReviewPlatform::Configure({.RequestFrames = 0, .RequestError = ReviewErrorCode::StoreNotFound});
    const auto refused = StoreReviewPlatform::RequestReviewFlow();
    EXPECT_EQ(refused->Error(), ReviewErrorCode::StoreNotFound);
    EXPECT_FALSE(refused->GetResult().has_value());

    const std::vector<Sdk::StoreReviewCall> expected = {{"RequestReviewFlow", 1, "NoError", 2},
                                                        {"LaunchReviewFlow", 1, "NoError", 0},
                                                        {"LaunchReviewFlow", 1, "ErrorLaunchingFlow", 0},
                                                        {"RequestReviewFlow", 0, "StoreNotFound", 0}};
    EXPECT_EQ(StoreReviewPlatform::Calls(), expected);
}

TEST_F(StoreReviewPlatformTest, EveryCallIsAppendedToTheRecordFileOfTheDataDirectory) {
    Engine::Application::SetPersistentDataPath(_content.string());
    const auto request = StoreReviewPlatform::RequestReviewFlow();
    StepFrames(1);
    StoreReviewPlatform::LaunchReviewFlow(*request->GetResult());
    std::ifstream            file(_content / StoreReviewPlatform::RecordFileName);
    std::vector<std::string> operations;
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        operations.push_back(entry["operation"].get<std::string>() + " " +
                             entry["outcome"].get<std::string>());
    }
    EXPECT_EQ(operations,
              (std::vector<std::string>{"RequestReviewFlow NoError", "LaunchReviewFlow NoError"}));
}

}  // namespace
}  // namespace StoreReviewPlatformTests

#include "platform/engine/Application.h"
#include "platform/sdk/social/SocialPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace SocialPlatformTests {
namespace {

using Sdk::SocialPlatform;
using SocialPlatformTest = TestSupport::EngineFixture;

TEST_F(SocialPlatformTest, InitAnswersInTheNextPassByDefaultAndAfterItsDelayOtherwise) {
    int answers = 0;
    SocialPlatform::Init([&answers] { ++answers; });
    EXPECT_EQ(answers, 0) << "never inside the call";
    StepFrames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(SocialPlatform::IsInitialized());

    SocialPlatform::Reset();
    SocialPlatform::Configure({.InitAfterMs = 500});
    SocialPlatform::Init([&answers] { ++answers; });
    StepFrames(2, 0.2f);
    EXPECT_EQ(answers, 1);
    StepFrames(2, 0.2f);
    EXPECT_EQ(answers, 2);
}

TEST_F(SocialPlatformTest, AFailedOrSilentInitLeavesItUninitialisedAndIgnoresTheActivation) {
    SocialPlatform::Configure({.InitAfterMs = 0, .InitSucceeds = false});
    int answers = 0;
    SocialPlatform::Init([&answers] { ++answers; });
    StepFrames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(SocialPlatform::IsInitialized());
    SocialPlatform::ActivateApp();
    EXPECT_EQ(SocialPlatform::Activations(), 0);

    SocialPlatform::Configure({.InitAfterMs = std::nullopt});
    SocialPlatform::Init([&answers] { ++answers; });
    StepFrames(30, 1.0f);
    EXPECT_EQ(answers, 1);
}

TEST_F(SocialPlatformTest, ARestartDropsTheAnswerOnItsWay) {
    int answers = 0;
    SocialPlatform::Init([&answers] { ++answers; });
    SocialPlatform::Restart();
    StepFrames(2);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(SocialPlatform::IsInitialized());
}

TEST_F(SocialPlatformTest, EveryCallIsAppendedToTheRecordFile) {
    TestSupport::TempFolder folder("social");
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    SocialPlatform::Init(nullptr);
    StepFrames(1);
    SocialPlatform::ActivateApp();

    std::ifstream            file(folder.Path() / SocialPlatform::RecordFileName);
    std::vector<std::string> operations;
    for (std::string line; std::getline(file, line);) {
        operations.push_back(nlohmann::json::parse(line).at("operation"));
    }
    EXPECT_EQ(operations, (std::vector<std::string>{"Init", "InitCallback", "ActivateApp"}));
}

}  // namespace
}  // namespace SocialPlatformTests

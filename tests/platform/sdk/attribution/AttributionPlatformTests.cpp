/*
 * Checks the simulated attribution service: when it answers a request for the advertising id, and
 * what it keeps and records of the data sent to it. Requests may come before the start, but
 * answers wait for it and then arrive on a later frame. The app token stays readable in the
 * started configuration, while the call record and its file show it masked.
 */
#include "platform/engine/Application.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace AttributionPlatformTests {
namespace {

using Sdk::AttributionPlatform;
using AttributionPlatformTest = TestSupport::EngineFixture;

// The token is a distinctive string, so that a search through the record file would find any leak
// of it.
Sdk::AttributionConfig Config() {
    Sdk::AttributionConfig config;
    config.AppToken = "secrettoken1";
    config.Environment = Sdk::AttributionEnvironment::Production;
    config.ExternalDeviceId = "user-1";
    return config;
}

TEST_F(AttributionPlatformTest, TheAdvertisingIdComesAPassAfterTheRequestOnceStartedOrNever) {
    std::vector<std::string> answers;
    // One collector serves all requests, so the size of the list tells after each step whether
    // another answer came.
    const auto               collect = [&answers](std::string id) { answers.push_back(std::move(id)); };
    AttributionPlatform::GetAdid(collect);  // before the start: held until it
    StepFrames(2);
    EXPECT_TRUE(answers.empty());
    AttributionPlatform::Start(Config());
    EXPECT_TRUE(answers.empty());  // never inside a call
    StepFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], *AttributionPlatform::Settings().AdId);

    AttributionPlatform::GetAdid(collect);
    AttributionPlatform::GetAdid(nullptr);  // nobody to answer: only recorded
    StepFrames(1);
    // Two requests were made but only one had a callback, so the count grows by one.
    EXPECT_EQ(answers.size(), 2u);

    // Without an id in the settings the request gets no answer at all, not an empty one; five
    // frames pass without a callback.
    AttributionPlatform::Configure({.AdId = std::nullopt});
    AttributionPlatform::GetAdid(collect);
    StepFrames(5);
    EXPECT_EQ(answers.size(), 2u);

    // A reset drops an answer still on its way.
    AttributionPlatform::Reset();
    AttributionPlatform::Start(Config());
    AttributionPlatform::GetAdid(collect);
    // The request above would be answered on the next frame, so the reset falls between the
    // request and its answer.
    AttributionPlatform::Reset();
    StepFrames(2);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(AttributionPlatformTest, WhatItIsSentIsKeptAndRecordedWithoutTheAppToken) {
    TestSupport::TempFolder data("attribution-record");
    Engine::Application::SetPersistentDataPath(data.Path().string());
    AttributionPlatform::Start(Config());
    AttributionPlatform::AddGlobalCallbackParameter("user_id", "user-1");
    Sdk::AttributionEvent purchase{.EventToken = "ab12cd"};
    purchase.SetRevenue(1.99, "USD");
    purchase.TransactionId = "t-1";
    AttributionPlatform::TrackEvent(purchase);
    AttributionPlatform::TrackAdRevenue({"mediation", 0.015, "USD", "SimulatedNetwork", "unit", "Shop"});
    // Ends recording into the folder before the checks, while the file stays readable until the
    // folder object goes out of scope.
    Engine::Application::SetPersistentDataPath("");

    ASSERT_TRUE(AttributionPlatform::IsStarted());
    EXPECT_EQ(AttributionPlatform::StartedConfig()->AppToken, "secrettoken1");  // the service has it
    EXPECT_EQ(AttributionPlatform::GlobalCallbackParameters().Get("user_id"), "user-1");
    EXPECT_EQ(AttributionPlatform::Events(), std::vector<Sdk::AttributionEvent>{purchase});
    EXPECT_EQ(AttributionPlatform::AdRevenues().size(), 1u);
    // Calls are kept in the order made: index 0 is the start, and index 2 is the event, since the
    // global parameter was added between them.
    EXPECT_EQ(AttributionPlatform::Calls()[0].Detail,
              "AppToken: ********, Environment: Production, LogLevel: Info, AllowSuppressLogLevel: False, "
              "SendInBackground: False, LaunchDeferredDeeplink: True, ExternalDeviceId: user-1");
    EXPECT_EQ(AttributionPlatform::Calls()[2].Detail, "ab12cd revenue=1.99 USD transaction=t-1");

    std::ifstream     file(data.Path() / AttributionPlatform::RecordFileName);
    std::stringstream read;
    read << file.rdbuf();
    const std::string text = read.str();
    // One line per call, so the newlines must equal the number of calls kept in memory.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              static_cast<long>(AttributionPlatform::Calls().size()));
    EXPECT_EQ(text.find("secrettoken1"), std::string::npos);
    // An empty token reads as none rather than masked.
    EXPECT_EQ(Sdk::AttributionConfig{}.ToString().rfind("AppToken: (none), ", 0), 0u);
}

}  // namespace
}  // namespace AttributionPlatformTests

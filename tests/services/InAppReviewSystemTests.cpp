/*
 * Drives the review system against a store platform whose delays and errors a test can set, then
 * judges it by the calls the platform recorded, the logged messages and the system's own counters.
 * Answers arrive after a configured number of frames, so a test configures first, triggers, and
 * then steps far enough for the request and the launch to finish. The tests cover the whole flow,
 * a failure at either stage, a launch with nothing prepared and a system released while it waits.
 */
#include "platform/kit/core/MemoryLogger.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "services/InAppReviewSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace InAppReviewSystemTests {
namespace {

using MetaKit::InAppReviewSystem;
using MetaKit::LogSeverity;
using Sdk::ReviewErrorCode;
using Sdk::StoreReviewCall;
using Sdk::StoreReviewPlatform;

class InAppReviewSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        TestSupport::Await(_system->InitializeAsync());
    }

    // Keeps the logging order, so comparing with an expected vector checks sequence and count as
    // well as text.
    std::vector<std::string> Messages(LogSeverity severity) const {
        std::vector<std::string> messages;
        for (const auto& entry : _logger->Entries()) {
            if (entry.severity == severity) {
                messages.push_back(entry.message);
            }
        }
        return messages;
    }

    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<InAppReviewSystem>     _system = std::make_shared<InAppReviewSystem>(_logger);
};

TEST_F(InAppReviewSystemTest, ATriggerPreloadsThenLaunchesAndLeavesNoPreparedFlow) {
    StoreReviewPlatform::Configure({.RequestFrames = 2, .LaunchFrames = 3});
    _system->TriggerNativeInAppReview();
    EXPECT_EQ(StoreReviewPlatform::Calls().size(), 1u) << "the request goes out at once";
    // Three frames cover the two-frame request but end inside the three-frame launch; the four
    // after that let the launch finish. Changing a configured delay means revisiting both step
    // counts.
    StepFrames(3);
    EXPECT_TRUE(_system->HasReviewInfo()) << "prepared and launching";
    StepFrames(4);

    EXPECT_FALSE(_system->HasReviewInfo());
    EXPECT_EQ(_system->LaunchesDone(), 1);
    EXPECT_EQ(StoreReviewPlatform::Calls(),
              (std::vector<StoreReviewCall>{{"RequestReviewFlow", 1, "NoError", 2},
                                            {"LaunchReviewFlow", 1, "NoError", 3}}));
    EXPECT_EQ(Messages(LogSeverity::Debug),
              (std::vector<std::string>{"Started preloading native popup", "ShowInAppReview Done"}));
    EXPECT_TRUE(Messages(LogSeverity::Error).empty());
}

TEST_F(InAppReviewSystemTest, AFailedPreloadLogsItsCodeAndLaunchesNothing) {
    StoreReviewPlatform::Configure(
        {.RequestFrames = 1, .RequestError = ReviewErrorCode::ErrorRequestingFlow});
    _system->TriggerNativeInAppReview();
    StepFrames(5);
    // The platform's code is logged first and the general failure second. The single recorded call
    // is the request itself, so no launch followed it.
    EXPECT_EQ(Messages(LogSeverity::Error),
              (std::vector<std::string>{"ShowInAppReview Error: ErrorRequestingFlow",
                                        "Failed to pre load native in app popup"}));
    EXPECT_EQ(StoreReviewPlatform::Calls().size(), 1u);
    EXPECT_EQ(_system->LaunchesDone(), 0);
}

TEST_F(InAppReviewSystemTest, AFailedLaunchLogsItsCodeAndStillSpendsTheFlow) {
    StoreReviewPlatform::Configure(
        {.RequestFrames = 0, .LaunchFrames = 1, .LaunchError = ReviewErrorCode::ErrorLaunchingFlow});
    _system->TriggerNativeInAppReview();
    StepFrames(4);
    EXPECT_EQ(Messages(LogSeverity::Error),
              (std::vector<std::string>{"ShowInAppReview Error2: ErrorLaunchingFlow"}));
    // The prepared flow is gone although the launch failed, so another attempt needs a new
    // preload. The counter below leaves failed launches out.
    EXPECT_FALSE(_system->HasReviewInfo());
    EXPECT_EQ(_system->LaunchesDone(), 0);
}

TEST_F(InAppReviewSystemTest, ALaunchWithoutAPreloadLogsThatTheInfoIsNull) {
    _system->ShowInAppReviewAndroid();
    StepFrames(1);
    EXPECT_EQ(Messages(LogSeverity::Error),
              (std::vector<std::string>{"Failed to load native popup..\nInfo is null"}));
    EXPECT_TRUE(StoreReviewPlatform::Calls().empty());
}

TEST_F(InAppReviewSystemTest, ASecondInitialiseKeepsTheManagerAndItsPreparedFlow) {
    StoreReviewPlatform::Configure({.RequestFrames = 0});
    // Preloading on its own prepares a flow without launching it, which gives the second
    // initialise something it could lose.
    ASSERT_TRUE(TestSupport::Await(_system->PreLoadAndroidNativePopupAsync()));
    TestSupport::Await(_system->InitializeAsync());
    EXPECT_TRUE(_system->IsInitialized());
    EXPECT_TRUE(_system->HasReviewInfo());
    _system->ShowInAppReviewAndroid();
    StepFrames(3);
    EXPECT_EQ(_system->LaunchesDone(), 1);
}

TEST_F(InAppReviewSystemTest, ASystemGoneMidFlowEndsTheFlowQuietly) {
    StoreReviewPlatform::Configure({.RequestFrames = 5});
    _system->TriggerNativeInAppReview();
    StepFrames(1);
    // Drops the fixture's reference while the five-frame request is still pending. Ten more frames
    // pass the moment the answer is due, and the call count staying at one shows that no launch
    // was attempted.
    _system.reset();
    StepFrames(10);
    EXPECT_EQ(StoreReviewPlatform::Calls().size(), 1u);
}

}  // namespace
}  // namespace InAppReviewSystemTests

/*
 * Runs the in-app review system and the scene system on the engine fixture, advancing time by hand
 * with StepFrames so that asynchronous steps can be checked at a chosen frame. The review tests
 * read two records: the store platform's list of calls, which Operations() turns into text, and
 * the messages in the memory logger. The scene tests pass callbacks that append to one list of
 * events, so a single comparison covers both which callbacks ran and their order. Two tests drop
 * the fixture's pointer to the system halfway to see what becomes of work under way.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/review/InAppReviewSystem.h"
#include "ui_template/scenes/SceneSystem.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ReviewAndSceneSystemsTests {
namespace {

using Lirra::IAR::InAppReviewSystem;
using MetaKit::LogSeverity;
using Sdk::ReviewErrorCode;
using Sdk::StoreReviewPlatform;
using ::testing::ElementsAre;

// The tests start from a system that has finished initialising. One that needs the state before
// that makes its own instance, as ATriggerBeforeInitialisationFails does.
class InAppReviewSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        logger = std::make_shared<MetaKit::MemoryLogger>();
        system = std::make_shared<InAppReviewSystem>(logger);
        // Initialising has to finish within the call: no frame is stepped before the check. If it
        // does not, the ASSERT ends the setup and gtest skips the test body.
        Engine::Task<void> initialized = system->InitializeAsync();
        ASSERT_TRUE(initialized.IsCompletedSuccessfully());
        ASSERT_TRUE(system->IsInitialized());
    }

    // Flattens the recorded store calls to "operation outcome" strings in call order, so that
    // ElementsAre also fails on an extra or a missing call.
    std::vector<std::string> Operations() const {
        std::vector<std::string> operations;
        for (const Sdk::StoreReviewCall& call : StoreReviewPlatform::Calls()) {
            operations.push_back(call.Operation + " " + call.Outcome);
        }
        return operations;
    }

    std::shared_ptr<MetaKit::MemoryLogger> logger;
    std::shared_ptr<InAppReviewSystem>     system;
};

TEST_F(InAppReviewSystemTest, TheTriggerCompletesWhileTheLaunchStillRuns) {
    // The request takes 1 frame and the launch 3, so the whole sequence needs 4: the trigger is
    // done after the first, the launch after the other three.
    StoreReviewPlatform::Configure({.RequestFrames = 1, .LaunchFrames = 3});
    Engine::Task<void> trigger = system->TriggerNativeInAppReview();
    EXPECT_FALSE(trigger.IsCompleted());  // the preload takes a frame
    EXPECT_TRUE(logger->Contains(LogSeverity::Debug, "Started preloading native popup"));
    StepFrames(1);
    EXPECT_TRUE(trigger.IsCompletedSuccessfully());
    // The launch is on record with NoError as soon as it starts, but it counts as successful once
    // its three frames have passed.
    EXPECT_THAT(Operations(), ElementsAre("RequestReviewFlow NoError", "LaunchReviewFlow NoError"));
    EXPECT_TRUE(system->HasReviewInfo());  // spent when the launch is done
    EXPECT_EQ(StoreReviewPlatform::SuccessfulLaunches(), 0);

    StepFrames(3);
    EXPECT_TRUE(logger->Contains(LogSeverity::Debug, "ShowInAppReview Done"));
    EXPECT_FALSE(system->HasReviewInfo());
    EXPECT_EQ(StoreReviewPlatform::SuccessfulLaunches(), 1);
    EXPECT_EQ(logger->Count(LogSeverity::Error), 0u);

    // A second initialisation keeps the manager; a new trigger prepares a new flow.
    Engine::Task<void> again = system->InitializeAsync();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    Engine::Task<void> second = system->TriggerNativeInAppReview();
    // Five frames cover the 1 of the request and the 3 of the launch, with one to spare.
    StepFrames(5);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // Two requests and two launches make 4 calls, so index 3 is the second launch. Its InfoId of 2
    // shows that it used the flow of the second request, not the spent first one.
    ASSERT_EQ(StoreReviewPlatform::Calls().size(), 4u);
    EXPECT_EQ(StoreReviewPlatform::Calls()[3].InfoId, 2);
    EXPECT_EQ(StoreReviewPlatform::SuccessfulLaunches(), 2);
}

TEST_F(InAppReviewSystemTest, AFailedPreloadLogsBothErrorsAndLaunchesNothing) {
    StoreReviewPlatform::Configure({.RequestError = ReviewErrorCode::ErrorRequestingFlow});
    Engine::Task<bool> preload = system->PreLoadAndroidNativePopupAsync();
    StepFrames(2);
    // A refused request is an ordinary result: the task completes and carries false instead of
    // faulting.
    ASSERT_TRUE(preload.IsCompletedSuccessfully());
    EXPECT_FALSE(preload.Result());

    Engine::Task<void> trigger = system->TriggerNativeInAppReview();
    StepFrames(2);
    EXPECT_TRUE(trigger.IsCompletedSuccessfully());
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "ShowInAppReview Error: ErrorRequestingFlow"));
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "Failed to pre load native in app popup"));
    // One request comes from the direct preload and one from the trigger: a failed preload leaves
    // no review info behind, so the trigger has to ask again.
    EXPECT_THAT(Operations(), ElementsAre("RequestReviewFlow ErrorRequestingFlow",
                                          "RequestReviewFlow ErrorRequestingFlow"));
    EXPECT_FALSE(system->HasReviewInfo());
}

TEST_F(InAppReviewSystemTest, ALaunchNeedsAPreparedFlowAndSpendsItWhateverTheOutcome) {
    // With nothing preloaded the launch logs an error and returns a completed task, so a caller
    // that skips the preload gets no exception.
    Engine::Task<void> alone = system->ShowInAppReviewAndroid();
    EXPECT_TRUE(alone.IsCompletedSuccessfully());
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "Failed to load native popup..\nInfo is null"));
    EXPECT_TRUE(StoreReviewPlatform::Calls().empty());

    StoreReviewPlatform::Configure({.LaunchError = ReviewErrorCode::ErrorLaunchingFlow});
    Engine::Task<void> trigger = system->TriggerNativeInAppReview();
    StepFrames(3);
    EXPECT_TRUE(trigger.IsCompletedSuccessfully());
    // The messages tell the two failures apart: "Error:" belongs to the request, "Error2:" to the
    // launch.
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "ShowInAppReview Error2: ErrorLaunchingFlow"));
    EXPECT_FALSE(logger->Contains(LogSeverity::Debug, "ShowInAppReview Done"));
    EXPECT_FALSE(system->HasReviewInfo());
    EXPECT_EQ(StoreReviewPlatform::SuccessfulLaunches(), 0);

    // The iOS path finishes at once, even though the prepared flow is already spent.
    Engine::Task<void> ios = system->ShowInAppReviewIOS();
    EXPECT_TRUE(ios.IsCompletedSuccessfully());
}

TEST_F(InAppReviewSystemTest, ATriggerBeforeInitialisationFails) {
    const auto         fresh = std::make_shared<InAppReviewSystem>(logger);
    Engine::Task<void> trigger = fresh->TriggerNativeInAppReview();
    // The trigger does not throw where it is called; the failure is kept in the task and comes out
    // of Result().
    EXPECT_THROW(trigger.Result(), Engine::InvalidOperationException);
    EXPECT_TRUE(StoreReviewPlatform::Calls().empty());
}

class SceneSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The scene holds a single root object, so looking for ExtraRoot tells whether the scene's
        // content is present.
        WriteContent("scenes/extra.json", R"({"objects": [{"name": "ExtraRoot"}]})");
        system = std::make_shared<Lirra::Core::SceneSystem>(std::make_shared<MetaKit::MemoryLogger>());
        Engine::Task<void> initialized = system->InitializeAsync();
        EXPECT_TRUE(initialized.IsCompletedSuccessfully());
    }

    // The callback holds a bare pointer to the fixture, so it must not run after the test. fmt
    // writes the shortest form of the float: 0.0f gives "progress 0" and 0.9f gives "progress
    // 0.9".
    std::function<void(float)> Progress() {
        return [this](float value) { events.push_back(fmt::format("progress {}", value)); };
    }

    std::shared_ptr<Lirra::Core::SceneSystem> system;
    std::vector<std::string>                  events;
};

TEST_F(SceneSystemTest, ALoadReportsStartEachFramesProgressThenOneThenCompletion) {
    system->LoadScene(
        "extra", Engine::LoadSceneMode::Additive, [this] { events.emplace_back("started"); }, Progress(),
        [this] { events.emplace_back("completed"); });
    // The first look is in the frame of the call.
    EXPECT_THAT(events, ElementsAre("started", "progress 0"));
    // Completion comes after the 1, so a handler may take 1 as the last progress value of a load
    // that succeeds.
    StepFrames(4);
    EXPECT_THAT(events, ElementsAre("started", "progress 0", "progress 0.9", "progress 1", "completed"));
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("extra").isLoaded());
    EXPECT_NE(Engine::GameObject::Find("ExtraRoot"), nullptr);

    // An unload is done in the first frame: no progress between the first look and 1.
    events.clear();
    system->UnloadScene("extra", Progress(), [this] { events.emplace_back("unloaded"); });
    StepFrames(3);
    EXPECT_THAT(events, ElementsAre("progress 0", "progress 1", "unloaded"));
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("extra").isLoaded());
}

TEST_F(SceneSystemTest, ALoadWithoutCallbacksStillHappens) {
    // Both calls leave out the callbacks, so the test fails if the system invokes one it was not
    // given.
    system->LoadScene("extra", Engine::LoadSceneMode::Additive);
    StepFrames(3);
    EXPECT_NE(Engine::GameObject::Find("ExtraRoot"), nullptr);
    system->UnloadScene("extra");
    StepFrames(2);
    EXPECT_EQ(Engine::GameObject::Find("ExtraRoot"), nullptr);
}

TEST_F(SceneSystemTest, LoadsStillRunningWhenTheSystemGoesEndWithoutTheirCallbacks) {
    system->LoadScene(
        "extra", Engine::LoadSceneMode::Additive, [this] { events.emplace_back("started"); }, Progress(),
        [this] { events.emplace_back("completed"); });
    // The start and the first 0 were reported during the call. The system goes with the load under
    // way, and the four frames that follow add no event.
    system.reset();
    StepFrames(4);
    EXPECT_THAT(events, ElementsAre("started", "progress 0"));
}

TEST_F(InAppReviewSystemTest, AReviewStillWaitingWhenTheSystemGoesEndsWithIt) {
    Engine::Task<void> trigger = system->TriggerNativeInAppReview();
    // No frame has passed, so the trigger still waits for its request. The reset itself cancels
    // it, which requires that the running task does not keep the system alive through a pointer of
    // its own.
    system.reset();
    EXPECT_TRUE(trigger.IsCanceled());
    StepFrames(3);
    EXPECT_EQ(StoreReviewPlatform::Calls().size(), 1u);  // the request only
}

TEST_F(SceneSystemTest, ASceneThatCannotLoadEndsWithAnErrorAndNoCompletion) {
    // The capture has to exist before the calls, because the errors are read from the engine's
    // log.
    const Engine::LogCapture log;
    // The start is reported even for a load that then fails, so a caller cannot count on a
    // completion to match it. An empty {} is accepted in place of the progress callback.
    system->LoadScene(
        "missing", Engine::LoadSceneMode::Additive, [this] { events.emplace_back("started"); }, {},
        [this] { events.emplace_back("completed"); });
    system->UnloadScene("missing", {}, [this] { events.emplace_back("unloaded"); });
    StepFrames(4);
    EXPECT_THAT(events, ElementsAre("started"));
    EXPECT_TRUE(log.Contains("the scene 'missing' could not be loaded"));
    EXPECT_TRUE(log.Contains("the scene 'missing' could not be unloaded"));
}

}  // namespace
}  // namespace ReviewAndSceneSystemsTests

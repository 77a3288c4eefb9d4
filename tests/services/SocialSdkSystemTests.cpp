/*
 * Checks how the social SDK's system starts: it waits for the SDK's answer, reports an activation
 * on success, and fails with its own message when the SDK refuses or stays silent. A container
 * walk then shows that such a failure does not stop the system after it. The platform keeps its
 * started state and its counts across system instances, and time advances only as frames are
 * stepped, so waiting for an answer means stepping.
 */
#include "platform/engine/Errors.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/sdk/social/SocialPlatform.h"
#include "services/SocialSdkSystem.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace SocialSdkSystemTests {
namespace {

using QuorVella::SocialSdkSystem;
using Sdk::SocialPlatform;

// A system the container starts after the social SDK's, to see the walk go on.
class NextSystem final : public MetaKit::IGlobalSystem {
public:
    std::string        Name() const override { return "NextSystem"; }
    bool               IsInitialized() const override { return _initialized; }
    // Finishes within the call, so the flag shows only whether the container got this far.
    Engine::Task<void> InitializeAsync() override {
        _initialized = true;
        return Engine::Task<void>::CompletedTask();
    }
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger&, std::exception_ptr) override {
        return Engine::Task<void>::CompletedTask();
    }
    Engine::Task<void> ShutdownAsync() override { return Engine::Task<void>::CompletedTask(); }

private:
    bool _initialized = false;
};

class SocialSdkSystemTest : public TestSupport::EngineFixture {
protected:
    // The delay is in milliseconds; an empty one means that the SDK never answers, and the success
    // flag then has no effect.
    static void Answer(std::optional<int64_t> answerMs, bool succeeds = true) {
        SocialPlatform::Configure({answerMs, succeeds});
    }

    // Each frame lasts 0.1 seconds, so the default limit of 100 frames allows about ten seconds.
    // The system's own wait for a silent SDK has to end within that, or the assertion fails before
    // the timeout is seen.
    static void StepUntil(const Engine::Task<void>& task, int maxFrames = 100) {
        for (int frame = 0; frame < maxFrames && !task.IsCompleted(); ++frame) {
            StepFrames(1, 0.1f);
        }
        ASSERT_TRUE(task.IsCompleted());
    }

    // The container walks the social SDK's system and then the next one.
    void Walk() {
        auto container = std::make_shared<MetaKit::SystemsContainer>("social-tests", nullptr, _logger);
        container->Add(_system);
        container->Add(_next);
        StepUntil(container->InitializeAsync());
    }

    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<SocialSdkSystem>       _system = std::make_shared<SocialSdkSystem>();
    std::shared_ptr<NextSystem>            _next = std::make_shared<NextSystem>();
};

TEST_F(SocialSdkSystemTest, ItStartsWhenTheSdkAnswersAndReportsTheActivation) {
    Answer(0);
    Engine::Task<void> start = _system->InitializeAsync();
    // Even an answer with no delay is not delivered inside the call; it needs frames to be
    // stepped.
    EXPECT_FALSE(_system->IsInitialized()) << "only the SDK's answer starts it";

    StepUntil(start);
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(_system->IsInitialized());
    EXPECT_EQ(SocialPlatform::Activations(), 1);
}

TEST_F(SocialSdkSystemTest, AnSdkAlreadyStartedAnswersAtOnceAndEveryInitialiseReportsTheActivation) {
    Answer(0);
    StepUntil(_system->InitializeAsync());

    // A second instance over the SDK that the first one started. It completes with no frame
    // stepped because the platform has already answered.
    SocialSdkSystem    fresh;
    Engine::Task<void> atOnce = fresh.InitializeAsync();
    EXPECT_TRUE(atOnce.IsCompletedSuccessfully());
    EXPECT_TRUE(fresh.IsInitialized());
    Engine::Task<void> again = _system->InitializeAsync();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    // One activation from the first start, one from the new instance and one from the repeated
    // initialise, while the SDK itself was initialised once.
    EXPECT_EQ(SocialPlatform::Activations(), 3);
    EXPECT_EQ(SocialPlatform::Count("Init"), 1);
}

TEST_F(SocialSdkSystemTest, AFailedOrSilentSdkFailsTheStartAndTheNextSystemStillStarts) {
    struct Case {
        std::optional<int64_t> answerMs;
        const char*            message;
    };
    // The first case answers with a failure after 200 ms, about two frames. The second never
    // answers, so only the system's own time limit can end the wait.
    for (const Case c :
         {Case{200, SocialSdkSystem::FailedMessage}, Case{std::nullopt, SocialSdkSystem::SilentMessage}}) {
        // Clears what the previous case left on the platform. The logger is emptied as well,
        // because both cases look for the same failure prefix and an old entry would satisfy the
        // second.
        SocialPlatform::Reset();
        Answer(c.answerMs, false);
        _logger->Clear();
        _system = std::make_shared<SocialSdkSystem>();
        _next = std::make_shared<NextSystem>();
        // Read before the walk so that the silent case can show the failure came after the full
        // wait and not early. It uses the scheduler's clock, which the stepped frames move.
        const int64_t start = Engine::Scheduler::Main().NowMs();

        Walk();
        EXPECT_FALSE(_system->IsInitialized()) << c.message;
        EXPECT_TRUE(_next->IsInitialized()) << c.message;
        EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error,
                                      std::string("SocialSdkSystem, initialize failed: ")))
            << c.message;
        EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, c.message)) << c.message;
        EXPECT_EQ(SocialPlatform::Activations(), 0);
        if (!c.answerMs) {
            EXPECT_GE(Engine::Scheduler::Main().NowMs() - start, SocialSdkSystem::AnswerWaitMs);
        }
    }
}

TEST_F(SocialSdkSystemTest, ItsTextNamesTheFlagAndTheName) {
    EXPECT_EQ(_system->ToString(), "IsInitialized: False, Name: SocialSdkSystem");
}

}  // namespace
}  // namespace SocialSdkSystemTests

/*
 * Starts the ad mediation against a simulated AdsPlatform and checks the wait for its answer, the
 * consent handling, the repeated start and the text form. The start-up tests set the simulated
 * service with Mediation, step frames until InitializeAsync is done and then read back what
 * AdsPlatform recorded. That record is static, so a test that starts more than once resets or
 * clears it in between.
 */
#include "platform/engine/Log.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "services/AdMediationSystem.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace AdMediationSystemTests {
namespace {

using QuorVella::AdMediationSystem;
using Sdk::AdsPlatform;

class FixedUser final : public MetaKit::IUserSystem {
public:
    std::string UserId() const override { return "user-7"; }
};

class AdMediationSystemTest : public TestSupport::EngineFixture {
protected:
    // The mediation answers after `answerMs` (none: never), with these consent answers.
    static void Mediation(std::optional<int64_t> answerMs,
                          Sdk::ConsentStatus     partner = Sdk::ConsentStatus::Unknown) {
        Sdk::AdsSdkSettings settings;
        settings.InitializedAfterMs = answerMs;
        settings.AdditionalConsent[AdMediationSystem::PartnerConsentProviderId] = partner;
        AdsPlatform::ConfigureSdk(settings);
    }

    // Steps 100 ms frames until the task is done; the simulated ms it took.
    static int64_t MsUntilDone(const Engine::Task<void>& task, int maxFrames = 200) {
        // Time comes from the scheduler, so the result is simulated and not wall time. The cap of
        // 200 frames at 100 ms allows 20 s; a task still open then fails the check below instead
        // of hanging the run.
        const int64_t start = Engine::Scheduler::Main().NowMs();
        for (int frame = 0; frame < maxFrames && !task.IsCompleted(); ++frame) {
            StepFrames(1, 0.1f);
        }
        EXPECT_TRUE(task.IsCompleted());
        return Engine::Scheduler::Main().NowMs() - start;
    }

    std::shared_ptr<AdMediationSystem> _system =
        std::make_shared<AdMediationSystem>("sdk-key-123", std::make_shared<FixedUser>());
    Engine::LogCapture _log;
};

TEST_F(AdMediationSystemTest, ASilentMediationCostsTheWholeWaitAndTheStartCountsAsRequested) {
    Mediation(std::nullopt);
    Engine::Task<void> start = _system->InitializeAsync();
    // The flag is already up while the start is still waiting, so it does not tell whether the
    // mediation has answered.
    EXPECT_TRUE(_system->IsInitialized());

    const int64_t ms = MsUntilDone(start);
    // The task is looked at between frames only, so its end can show up to one 100 ms step late:
    // 5000 ms of waiting gives 5000 to 5100.
    EXPECT_GE(ms, 5000);
    EXPECT_LE(ms, 5100);
    EXPECT_FALSE(AdsPlatform::IsInitialized());
    EXPECT_EQ(AdsPlatform::SdkKey(), "sdk-key-123");
    EXPECT_EQ(AdsPlatform::UserId(), "user-7");
    EXPECT_TRUE(AdsPlatform::VerboseLogging());
    EXPECT_TRUE(AdsPlatform::IsPartnerNetworkInitialized());
}

TEST_F(AdMediationSystemTest, AnAnswerEndsTheWaitWhenItComes) {
    Mediation(1000);
    Engine::Task<void> start = _system->InitializeAsync();

    const int64_t ms = MsUntilDone(start);
    EXPECT_GE(ms, 1000);
    EXPECT_LE(ms, 1100);
    EXPECT_TRUE(AdsPlatform::IsInitialized());
}

TEST_F(AdMediationSystemTest, AKnownConsentClearsThePartnersDataProcessingOptionsAndNoAnswerLeavesThem) {
    struct Case {
        Sdk::ConsentStatus status;
        bool               set;
    };
    for (const Case c : {Case{Sdk::ConsentStatus::Granted, true}, Case{Sdk::ConsentStatus::Refused, true},
                         Case{Sdk::ConsentStatus::Unknown, false}}) {
        // The reset drops the calls of the previous case, as the count below is per case, and
        // comes before Mediation so that the new settings stay.
        AdsPlatform::Reset();
        Mediation(0, c.status);
        AdMediationSystem system("key", std::make_shared<FixedUser>());
        MsUntilDone(system.InitializeAsync());
        EXPECT_EQ(AdsPlatform::Count("SetPartnerDataProcessingOptions"), c.set ? 1 : 0) << ToString(c.status);
        // An untouched list is empty too, so it is the count above that tells cleared from never
        // set.
        EXPECT_TRUE(AdsPlatform::PartnerDataProcessingOptions().empty());
    }
}

TEST_F(AdMediationSystemTest, ASecondInitialiseDoesNothing) {
    Mediation(0);
    MsUntilDone(_system->InitializeAsync());
    // Forgets the first start's calls, so the empty list below speaks for the second start alone.
    AdsPlatform::ClearCalls();

    Engine::Task<void> again = _system->InitializeAsync();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(AdsPlatform::Calls().empty());
}

TEST_F(AdMediationSystemTest, NoKeyStartsWithTheEmptyKeyAfterAWarning) {
    Mediation(0);
    AdMediationSystem system("", std::make_shared<FixedUser>());
    MsUntilDone(system.InitializeAsync());

    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "sets no AdMediationSdkKey"));
    EXPECT_EQ(AdsPlatform::Count("InitializeSdk"), 1);
    EXPECT_EQ(AdsPlatform::SdkKey(), "");
}

TEST_F(AdMediationSystemTest, ItsTextLeavesTheKeyOut) {
    // The text needs no user and the system is not started, so null will do; the explicit 2 s
    // replaces the default and must show as 00:00:02.
    const AdMediationSystem system("sdk-key-123", nullptr, Engine::TimeSpan::FromSeconds(2));
    EXPECT_EQ(system.ToString(), "IsInitialized: False, Name: AdMediationSystem, InitializeTime: 00:00:02");
    EXPECT_EQ(_system->InitializeTime(), AdMediationSystem::DefaultInitializeTime);
    EXPECT_EQ(AdMediationSystem::DefaultInitializeTime, Engine::TimeSpan::FromSeconds(5));
}

}  // namespace
}  // namespace AdMediationSystemTests

/*
 * Drives the simulated ads platform through its static interface and checks the callbacks, state
 * and records it produces. A test configures the platform, subscribes a CallbackLog, loads and
 * shows a unit, and steps frames, since answers arrive on the main loop. Waits are counted in
 * frames of a sixtieth of a second and chosen to fall clearly before or after a configured delay.
 * Further tests cover the SDK's start, consent answers and the record file.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace AdsPlatformTests {
namespace {

using Sdk::AdsPlatform;
using Strings = std::vector<std::string>;

constexpr const char* Unit = "00aa11bb22cc33dd";

// Every callback of both formats, as "<format>.<callback>[ <detail>]" in the order delivered.
class CallbackLog {
public:
    // Subscribes on construction, so create the log before the load whose callbacks a test wants
    // to see.
    CallbackLog() {
        Listen("Interstitial", AdsPlatform::Interstitial());
        Listen("Rewarded", AdsPlatform::Rewarded());
    }
    // Declared before the connections, so it is destroyed after them and a handler cannot write to
    // a dead list.
    Strings entries;

private:
    void Listen(const std::string& format, Sdk::AdUnitCallbacks& unit) {
        // Builds the handler for callbacks that need no detail. The format is captured by value
        // because the handlers outlive this call; the name may stay a pointer because literals are
        // passed.
        auto info = [this, format](const char* name) {
            return [this, format, name](const std::string&, const Sdk::AdInfo&) {
                entries.push_back(format + "." + name);
            };
        };
        _connections.push_back(unit.OnAdLoadedEvent.SubscribeScoped(info("Loaded")));
        _connections.push_back(unit.OnAdDisplayedEvent.SubscribeScoped(info("Displayed")));
        _connections.push_back(unit.OnAdHiddenEvent.SubscribeScoped(info("Hidden")));
        _connections.push_back(unit.OnAdClickedEvent.SubscribeScoped(info("Clicked")));
        _connections.push_back(unit.OnAdRevenuePaidEvent.SubscribeScoped(
            [this, format](const std::string&, const Sdk::AdInfo& ad) {
                // Six decimals from to_string are cut to five characters: 0.015 gives "0.015000"
                // and then "0.015", 0.25 gives "0.250". This holds for revenues below 10.
                entries.push_back(format + ".Revenue " + std::to_string(ad.Revenue).substr(0, 5) + " " +
                                  ad.NetworkName + " " + ad.AdFormat);
            }));
        _connections.push_back(unit.OnAdLoadFailedEvent.SubscribeScoped(
            [this, format](const std::string&, const Sdk::AdError& error) {
                entries.push_back(format + ".LoadFailed " + error.Message);
            }));
        _connections.push_back(unit.OnAdDisplayFailedEvent.SubscribeScoped(
            [this, format](const std::string&, const Sdk::AdError& error, const Sdk::AdInfo&) {
                entries.push_back(format + ".DisplayFailed " + error.Message);
            }));
        _connections.push_back(unit.OnAdReceivedRewardEvent.SubscribeScoped(
            [this, format](const std::string&, const Sdk::AdReward& reward, const Sdk::AdInfo&) {
                entries.push_back(format + ".Reward " + reward.Label);
            }));
    }
    // Scoped connections unsubscribe when the log goes away. The handlers hold a pointer to the
    // log, so it must stay where it was created.
    std::vector<Engine::ScopedSignalConnection> _connections;
};

using AdsPlatformTest = TestSupport::EngineFixture;

// Answers come on the main loop in a later frame, never inside the call; the watch time runs on
// the unscaled clock, also while the game's time stands still.
TEST_F(AdsPlatformTest, AUnitLoadsShowsPaysAndHidesOnTheMainLoopInLaterFrames) {
    CallbackLog log;
    AdsPlatform::LoadRewardedAd(Unit);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(AdsPlatform::IsRewardedAdReady(Unit));
    StepFrames(1);
    EXPECT_EQ(log.entries, Strings{"Rewarded.Loaded"});
    EXPECT_TRUE(AdsPlatform::IsRewardedAdReady(Unit));
    EXPECT_FALSE(AdsPlatform::IsInterstitialReady(Unit)) << "a unit has one format";

    Engine::Time::set_timeScale(0);
    AdsPlatform::ShowRewardedAd(Unit);
    EXPECT_FALSE(AdsPlatform::IsRewardedAdReady(Unit));
    StepFrames(1);
    // Displayed and revenue arrive together in the first frame after the show, on top of the
    // earlier load.
    EXPECT_EQ(log.entries.size(), 3u);
    StepFrames(110);  // 1.83 s
    EXPECT_EQ(log.entries.size(), 3u);
    // Brings the total since the show to 123 frames, or 2.05 s, so the default watch time has to
    // end between the previous check and this one.
    StepFrames(12);
    EXPECT_EQ(log.entries, (Strings{"Rewarded.Loaded", "Rewarded.Displayed",
                                    "Rewarded.Revenue 0.015 SimulatedNetwork REWARDED",
                                    "Rewarded.Reward Reward", "Rewarded.Hidden"}));
    EXPECT_FALSE(AdsPlatform::IsRewardedAdReady(Unit)) << "the shown ad is spent";
    // Calls and callbacks are counted under one scheme: a call by its bare name, a callback by its
    // format and event name.
    EXPECT_EQ(AdsPlatform::Count("ShowRewardedAd"), 1);
    EXPECT_EQ(AdsPlatform::Count("Rewarded.OnAdHiddenEvent"), 1);
}

struct OutcomeCase {
    // Becomes part of the generated test name, for which gtest wants unique names without spaces
    // or punctuation.
    const char*            name;
    Sdk::AdNetworkSettings network;
    bool                   rewarded;  // else an interstitial
    Strings                expected;  // after the load
};

class OutcomeTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<OutcomeCase> {};

// Runs one load and one show per row. The show is made even when the load failed, which is how the
// row without fill gets its second entry.
TEST_P(OutcomeTest, TheNetworkSettingsDecideWhatAShowDelivers) {
    const OutcomeCase& row = GetParam();
    // Comes before the load, so that both the load and the show run under the row's settings.
    AdsPlatform::Configure(row.network);
    CallbackLog log;
    if (row.rewarded) {
        AdsPlatform::LoadRewardedAd(Unit);
    } else {
        AdsPlatform::LoadInterstitial(Unit);
    }
    // Dividing by 16 instead of a frame's 16.67 ms errs on the long side: 300 ms gives 18 + 2 = 20
    // frames, about 333 ms.
    StepFrames(row.network.LoadMs / 16 + 2);
    if (row.rewarded) {
        AdsPlatform::ShowRewardedAd(Unit);
    } else {
        AdsPlatform::ShowInterstitial(Unit);
    }
    // The same rounding with more slack: 500 ms gives 31 + 4 = 35 frames, about 583 ms, enough for
    // the hide and for a reward that follows it.
    StepFrames(static_cast<int>(row.network.WatchMs / 16) + 4);
    EXPECT_EQ(log.entries, row.expected);
}

// Each row sets only what it is about and leaves the other settings at their defaults. Rates of 0
// and 1 make the outcome certain, so these rows do not depend on the random draws. The position of
// the reward relative to the hide is part of the expectation.
INSTANTIATE_TEST_SUITE_P(
    Ads, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"RewardAfterTheHide",
                    {.Reward = Sdk::RewardMoment::AfterHide},
                    true,
                    {"Rewarded.Loaded", "Rewarded.Displayed",
                     "Rewarded.Revenue 0.015 SimulatedNetwork REWARDED", "Rewarded.Hidden",
                     "Rewarded.Reward Reward"}},
        OutcomeCase{"NoReward",
                    {.LoadMs = 300, .WatchMs = 500, .Reward = Sdk::RewardMoment::None, .RevenueUsd = 0.25},
                    true,
                    {"Rewarded.Loaded", "Rewarded.Displayed",
                     "Rewarded.Revenue 0.250 SimulatedNetwork REWARDED", "Rewarded.Hidden"}},
        OutcomeCase{"DisplayFails",
                    {.DisplayFailRate = 1},
                    true,
                    {"Rewarded.Loaded", "Rewarded.DisplayFailed The ad failed to display"}},
        OutcomeCase{"NoFillThenAShowOfNothing",
                    {.FillRate = 0},
                    true,
                    {"Rewarded.LoadFailed No fill", "Rewarded.DisplayFailed The ad is not ready"}},
        OutcomeCase{"AnInterstitialClickedPaysNoReward",
                    {.Click = true, .NetworkName = "Other"},
                    false,
                    {"Interstitial.Loaded", "Interstitial.Displayed",
                     "Interstitial.Revenue 0.015 Other INTER", "Interstitial.Clicked",
                     "Interstitial.Hidden"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A load of a unit that is loading, ready or showing changes nothing; the fill draws follow the
// seed, so the same settings fill the same loads again.
TEST_F(AdsPlatformTest, RepeatedLoadsAreIgnoredAndFillDrawsRepeatUnderTheSeed) {
    CallbackLog log;
    AdsPlatform::LoadInterstitial(Unit);
    AdsPlatform::LoadInterstitial(Unit);
    StepFrames(1);
    AdsPlatform::LoadInterstitial(Unit);
    StepFrames(1);
    EXPECT_EQ(log.entries, Strings{"Interstitial.Loaded"});
    // Ignored loads are counted too, because the counter follows calls and not their effect.
    EXPECT_EQ(AdsPlatform::Count("LoadInterstitial"), 3);

    // Writes one character per load, '1' for filled and '0' for not, so that two runs can be
    // compared as strings.
    auto draws = []() {
        AdsPlatform::Configure({.FillRate = 0.5, .Seed = 42});
        std::string fills;
        for (int load = 0; load < 24; ++load) {
            AdsPlatform::LoadRewardedAd("ffffffffffffffff");
            StepFrames(1);
            fills += AdsPlatform::IsRewardedAdReady("ffffffffffffffff") ? '1' : '0';
            // A filled ad has to be shown and watched to its end, or the next load of the unit
            // would be ignored. The 130 frames are about 2.17 s, past the default watch time.
            if (AdsPlatform::IsRewardedAdReady("ffffffffffffffff")) {
                AdsPlatform::ShowRewardedAd("ffffffffffffffff");
                StepFrames(130);
            }
        }
        return fills;
    };
    const std::string first = draws();
    // A sequence of one outcome only would repeat trivially, so both have to occur before the
    // comparison means anything.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    // Clears the way for a second run, which configures the same rate and seed again.
    AdsPlatform::Restart();
    EXPECT_EQ(draws(), first);
}

// The SDK's start, consent and privacy answers that the game's start-up will use.
TEST_F(AdsPlatformTest, TheStartConsentAndPrivacyAnswersFollowTheSettings) {
    AdsPlatform::ConfigureSdk(
        {.InitializedAfterMs = 500,
         .ConsentFlowRegion = true,
         .ConsentDialogFrames = 3,
         .AdditionalConsent = {{89, Sdk::ConsentStatus::Granted}, {1301, Sdk::ConsentStatus::Refused}}});
    int                                  initialized = 0;
    const Engine::ScopedSignalConnection connection =
        AdsPlatform::OnSdkInitializedEvent().SubscribeScoped([&initialized]() { ++initialized; });
    AdsPlatform::SetSdkKey("secret-sdk-key");
    AdsPlatform::SetUserId("user-7");
    AdsPlatform::SetVerboseLogging(true);
    AdsPlatform::InitializeSdk();
    StepFrames(25);  // 0.42 s
    EXPECT_FALSE(AdsPlatform::IsInitialized());
    // Makes 35 frames in all, about 0.58 s, which is past the configured 500 ms.
    StepFrames(10);
    EXPECT_TRUE(AdsPlatform::IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(AdsPlatform::UserId(), "user-7");
    EXPECT_TRUE(AdsPlatform::VerboseLogging());

    EXPECT_EQ(AdsPlatform::GetAdditionalConsentStatus(89), Sdk::ConsentStatus::Granted);
    EXPECT_EQ(AdsPlatform::GetAdditionalConsentStatus(1301), Sdk::ConsentStatus::Refused);
    // An id that the settings do not list reads as Unknown, which is distinct from Refused.
    EXPECT_EQ(AdsPlatform::GetAdditionalConsentStatus(7), Sdk::ConsentStatus::Unknown);
    EXPECT_TRUE(AdsPlatform::IsInConsentFlowRegion());

    bool answered = false;
    AdsPlatform::ShowExistingUserConsentDialog([&answered]() { answered = true; });
    EXPECT_TRUE(AdsPlatform::IsConsentDialogShowing());
    // The dialog is set to 3 frames: after two it is still open, and the third both closes it and
    // calls back.
    StepFrames(2);
    EXPECT_FALSE(answered);
    StepFrames(1);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(AdsPlatform::IsConsentDialogShowing());

    AdsPlatform::SetPartnerDataProcessingOptions({"LDU"}, 1, 1000);
    AdsPlatform::InitializePartnerNetwork();
    EXPECT_EQ(AdsPlatform::PartnerDataProcessingOptions(), Strings{"LDU"});
    EXPECT_TRUE(AdsPlatform::IsPartnerNetworkInitialized());
    // The key is a credential: the record gives its length only.
    for (const Sdk::AdsCall& call : AdsPlatform::Calls()) {
        EXPECT_EQ(call.Detail.find("secret-sdk-key"), std::string::npos) << call.Operation;
    }
    // Only the record hides the key; the getter still returns it whole.
    EXPECT_EQ(AdsPlatform::SdkKey(), "secret-sdk-key");
}

TEST_F(AdsPlatformTest, AnSdkThatNeverStartsNeverSaysSoAndStillServesLoads) {
    AdsPlatform::ConfigureSdk({.InitializedAfterMs = std::nullopt});
    AdsPlatform::InitializeSdk();
    AdsPlatform::LoadInterstitial(Unit);
    // Ten seconds of frames, far more than the default load needs, so a late start would show.
    StepFrames(600);
    EXPECT_FALSE(AdsPlatform::IsInitialized());
    EXPECT_TRUE(AdsPlatform::IsInterstitialReady(Unit));
}

TEST_F(AdsPlatformTest, EveryCallAndCallbackIsAppendedToTheRecordFileOfTheDataDirectory) {
    // Set before the first call, so the file and the in-memory calls cover the same entries and
    // can be compared in number at the end.
    Engine::Application::SetPersistentDataPath(_content.string());
    AdsPlatform::LoadInterstitial(Unit);
    StepFrames(1);
    AdsPlatform::ShowInterstitial(Unit);
    StepFrames(130);
    std::ifstream file(_content / AdsPlatform::RecordFileName);
    Strings       operations;
    // The file holds one JSON object per line, so each line is parsed by itself.
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        EXPECT_EQ(entry["unit"], Unit);
        operations.push_back(entry["operation"].get<std::string>());
    }
    EXPECT_EQ(operations, (Strings{"LoadInterstitial", "Interstitial.OnAdLoadedEvent", "ShowInterstitial",
                                   "Interstitial.OnAdDisplayedEvent", "Interstitial.OnAdRevenuePaidEvent",
                                   "Interstitial.OnAdHiddenEvent"}));
    EXPECT_EQ(AdsPlatform::Calls().size(), operations.size());
}

}  // namespace
}  // namespace AdsPlatformTests

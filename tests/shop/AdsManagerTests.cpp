#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "shop/AdsManager.h"
#include "tests/shop/AdsFixture.h"
#include "tests/support/TaskSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::AdsManager;
using Strings = std::vector<std::string>;

constexpr const char* Shows = "ShowInterstitial";

// The countdown checks once a second: a due interstitial shows within a second and a frame.
constexpr float CountdownSlack = 1.5f;
// The scene's start runs a few short frames after the manager's initialisation.
constexpr float FrameSlack = 0.05f;

// ---- The interval countdown ----

struct IntervalCase {
    const char* name;
    bool        shownBefore;  // the device displayed an interstitial in an earlier run
    float       expectedWait;
};

class IntervalTest : public AdsFixture, public ::testing::WithParamInterface<IntervalCase> {};

// firstInterval until the device has displayed one, then interval, also in a later run; the first
// display opens the shop button once and is remembered on the device.
TEST_P(IntervalTest, TheCountdownWaitsTheFirstIntervalUntilOneWasEverDisplayedThenTheInterval) {
    const IntervalCase& row = GetParam();
    if (row.shownBefore) {
        Engine::PlayerPrefs::SetInt(AdsManager::IsFirstInterstitialKey, 1);
    }
    Start(Rules{.interval = 180, .firstInterval = 300});
    EXPECT_EQ(Ads()->IsFirstInterstitial(), !row.shownBefore);
    EXPECT_FLOAT_EQ(Ads()->InterstitialInterval(), row.expectedWait);

    Seconds(row.expectedWait - 1);
    EXPECT_EQ(Calls(Shows), 0);
    EXPECT_TRUE(Ads()->IsInCountdown());
    Seconds(CountdownSlack + 0.5f);
    ASSERT_EQ(Calls(Shows), 1);
    EXPECT_EQ(Ads()->InterstitialsDisplayed(), 1);
    EXPECT_EQ(_bus->Count(AdsManager::OpenShopButtonEvent), row.shownBefore ? 0 : 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(AdsManager::IsFirstInterstitialKey, 0), 1);
    EXPECT_FALSE(Ads()->IsFirstInterstitial());

    // From the show on, the interval.
    Seconds(180 - CountdownSlack - 1);
    EXPECT_EQ(Calls(Shows), 1);
    Seconds(5);
    EXPECT_EQ(Calls(Shows), 2);
    EXPECT_EQ(_bus->Count(AdsManager::OpenShopButtonEvent), row.shownBefore ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, IntervalTest,
                         ::testing::Values(IntervalCase{"NewDevice", false, 300},
                                           IntervalCase{"AfterARestart", true, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What a rewarded video and a spend do to the next interstitial ----

struct PostponeCase {
    const char* name;
    float       interval;
    float       rewardAt;            // seconds after the last interstitial
    float       elapsedAfterReward;  // the time since the last one, as Reward leaves it
    float       nextShowAfter;       // seconds from the Reward to the next automatic one
};

class PostponeTest : public AdsFixture, public ::testing::WithParamInterface<PostponeCase> {};

TEST_P(PostponeTest, ARewardedVideoKeepsTheNextInterstitialAtLeastAMinuteAway) {
    const PostponeCase& row = GetParam();
    // Without the spend rule, so only Reward's own postponement counts.
    Start(Rules{.checkAfterRW = false, .interval = row.interval, .firstInterval = row.interval});
    Seconds(row.rewardAt);
    ASSERT_EQ(Calls(Shows), 0);
    Ads()->Reward("DailyReward");
    EXPECT_NEAR(Elapsed(), row.elapsedAfterReward, FrameSlack);

    Seconds(row.nextShowAfter - 1);
    EXPECT_EQ(Calls(Shows), 0);
    Seconds(3);
    EXPECT_EQ(Calls(Shows), 1);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":DailyReward"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, PostponeTest,
                         ::testing::Values(PostponeCase{"NearTheInterval", 300, 290, 240, 60},
                                           PostponeCase{"FarFromTheInterval", 300, 100, 100, 200},
                                           PostponeCase{"AnIntervalUnderAMinute", 30, 10, -30, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpendCase {
    const char* name;
    bool        checkAfterRW;
    float       spendAt;
    float       elapsedAfter;
};

class SpendTest : public AdsFixture, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendTest, ASpendCapsTheTimeSinceTheLastAdvertisementWhenTheRuleIsOn) {
    const SpendCase& row = GetParam();
    Start(Rules{
        .checkAfterRW = row.checkAfterRW, .minIntervalAfterRW = 30, .interval = 300, .firstInterval = 300});
    Seconds(row.spendAt);
    Ads()->CheckIntervalAfterRW();
    EXPECT_NEAR(Elapsed(), row.elapsedAfter, FrameSlack);
}

INSTANTIATE_TEST_SUITE_P(Ads, SpendTest,
                         ::testing::Values(SpendCase{"OnLongAfter", true, 200, 30},
                                           SpendCase{"OnSoonAfter", true, 20, 20},
                                           SpendCase{"Off", false, 200, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the countdown off, interstitials come only from the day and night shows that are on.
// The units load once the ad mediation has started, not before, however early the scene asks.
TEST_F(AdsFixture, TheUnitsLoadOnlyOnceTheMediationHasStarted) {
    Sdk::AdsPlatform::ConfigureSdk({.InitializedAfterMs = 60000});
    Start();
    ASSERT_FALSE(Sdk::AdsPlatform::IsInitialized());
    EXPECT_EQ(Calls("LoadRewardedAd"), 0);
    EXPECT_EQ(Calls("LoadInterstitial"), 0);
    EXPECT_FALSE(Ads()->IsInCountdown());

    Seconds(60);
    ASSERT_TRUE(Sdk::AdsPlatform::IsInitialized());
    EXPECT_EQ(Calls("LoadRewardedAd"), 1);
    EXPECT_EQ(Calls("LoadInterstitial"), 1);
    EXPECT_TRUE(Ads()->IsRewardedVideoAvailable());
    EXPECT_TRUE(Ads()->IsInCountdown());
}

TEST_F(AdsFixture, WithoutTheCountdownOnlyTheDayAndNightShowsThatAreOnShowInterstitials) {
    Start(Rules{.onDay = true, .onNight = false, .autoByInterval = false});
    Seconds(400);
    EXPECT_FALSE(Ads()->IsInCountdown());
    EXPECT_EQ(Calls(Shows), 0);
    Ads()->ShowInterstitialOnNight();
    EXPECT_EQ(Calls(Shows), 0);
    Ads()->ShowInterstitialOnDay();
    EXPECT_EQ(Calls(Shows), 1);
    // The show ignores every interval: the next one right after the first has been hidden.
    Seconds(3);
    Ads()->ShowInterstitial();
    EXPECT_EQ(Calls(Shows), 2);
    Seconds(3);
    EXPECT_FALSE(Ads()->IsInCountdown());
    EXPECT_EQ(Ads()->InterstitialsDisplayed(), 2);
}

// ---- Load failures ----

// The failure times of one format, in seconds of the unscaled clock.
class FailureClock {
public:
    explicit FailureClock(Sdk::AdUnitCallbacks& unit)
        : _connection(
              unit.OnAdLoadFailedEvent.SubscribeScoped([this](const std::string&, const Sdk::AdError&) {
                  times.push_back(static_cast<float>(Engine::Scheduler::Main().NowMs()) / 1000.0f);
              })) {}
    std::vector<float> Gaps() const {
        std::vector<float> gaps;
        for (size_t i = 1; i < times.size(); ++i) {
            gaps.push_back(times[i] - times[i - 1]);
        }
        return gaps;
    }
    std::vector<float> times;

private:
    Engine::ScopedSignalConnection _connection;
};

// A load answers a frame after it is asked: a retry's failure follows its wait by a frame or two.
constexpr float RetrySlack = 0.6f;

TEST_F(AdsFixture, LoadFailuresAreRetriedAfterTwoFourEightSixteenThirtyTwoThenSixtyFourSeconds) {
    Sdk::AdsPlatform::Configure({.FillRate = 0});
    StartSystems();
    // An owner of no-ads loads no interstitial: the rewarded unit fails alone.
    GrantItem(AdsManager::NoAdsItemId);
    const FailureClock failures(Sdk::AdsPlatform::Rewarded());
    LoadScene();
    Seconds(200);
    const std::vector<float> expected = {2, 4, 8, 16, 32, 64, 64};
    const std::vector<float> gaps = failures.Gaps();
    ASSERT_GE(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(gaps[i], expected[i]) << "wait " << i;
        EXPECT_LE(gaps[i], expected[i] + RetrySlack) << "wait " << i;
    }
    EXPECT_EQ(Ads()->RetryCount(), static_cast<int>(failures.times.size()));
    EXPECT_EQ(Calls("LoadInterstitial"), 0);
    EXPECT_FLOAT_EQ(AdsManager::RetryDelaySeconds(1), 2);
    EXPECT_FLOAT_EQ(AdsManager::RetryDelaySeconds(6), 64);
    EXPECT_FLOAT_EQ(AdsManager::RetryDelaySeconds(40), 64);
}

struct ResetCase {
    const char* name;
    const char* succeeding;  // the unit that loads at last
    const char* failing;     // the one that keeps failing
    bool        interstitialFails;
};

class RetryResetTest : public AdsFixture, public ::testing::WithParamInterface<ResetCase> {};

// One counter for both units: a load of either resets the other's wait to 2 s.
TEST_P(RetryResetTest, EitherUnitsSuccessfulLoadResetsTheSharedCounter) {
    const ResetCase& row = GetParam();
    Sdk::AdsPlatform::Configure({.FillRate = 0});
    Sdk::AdUnitCallbacks& failing =
        row.interstitialFails ? Sdk::AdsPlatform::Interstitial() : Sdk::AdsPlatform::Rewarded();
    Sdk::AdUnitCallbacks& succeeding =
        row.interstitialFails ? Sdk::AdsPlatform::Rewarded() : Sdk::AdsPlatform::Interstitial();
    const FailureClock                   failures(failing);
    float                                loadedAt = -1;
    const Engine::ScopedSignalConnection loaded =
        succeeding.OnAdLoadedEvent.SubscribeScoped([&loadedAt](const std::string&, const Sdk::AdInfo&) {
            loadedAt = static_cast<float>(Engine::Scheduler::Main().NowMs()) / 1000.0f;
        });
    Start(Rules{.autoByInterval = false});
    Seconds(20);
    ASSERT_GE(Ads()->RetryCount(), 4);

    Sdk::AdsPlatform::Configure({.FillRate = 0, .UnitFillRate = {{row.succeeding, 1.0}}});
    Seconds(140);
    ASSERT_GE(loadedAt, 0) << "the unit never loaded";
    std::vector<float> after;
    for (const float at : failures.times) {
        if (at > loadedAt) {
            after.push_back(at);
        }
    }
    ASSERT_GE(after.size(), 2u);
    // The first failure after the load counts 1 again, so the next one follows 2 s later.
    EXPECT_GE(after[1] - after[0], 2.0f);
    EXPECT_LE(after[1] - after[0], 2.0f + RetrySlack);
}

INSTANTIATE_TEST_SUITE_P(Ads, RetryResetTest,
                         ::testing::Values(ResetCase{"ByTheRewardedUnit", AdsManager::RewardedAdUnitId,
                                                     AdsManager::InterstitialAdUnitId, true},
                                           ResetCase{"ByTheInterstitialUnit",
                                                     AdsManager::InterstitialAdUnitId,
                                                     AdsManager::RewardedAdUnitId, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No-ads ----

enum class NoAds { ItemAtStart, ItemBought, InfiniteActive, InfiniteExpired, OtherOperator };

struct NoAdsCase {
    const char* name;
    NoAds       source;
    bool        suppressed;  // after the set-up, nothing shows
};

class NoAdsTest : public AdsFixture, public ::testing::WithParamInterface<NoAdsCase> {};

TEST_P(NoAdsTest, NoAdsSuppressesInterstitialsButNotRewardedVideos) {
    const NoAdsCase& row = GetParam();
    StartSystems(Rules{.interval = 100, .firstInterval = 100});
    if (row.source == NoAds::ItemAtStart) {
        GrantItem(AdsManager::NoAdsItemId);
    }
    LoadScene();
    switch (row.source) {
    case NoAds::ItemAtStart:
        // Nothing of the interstitial unit is ever loaded or heard.
        EXPECT_EQ(Calls("LoadInterstitial"), 0);
        EXPECT_EQ(Sdk::AdsPlatform::Interstitial().OnAdLoadedEvent.Count(), 0);
        break;
    case NoAds::ItemBought:
        GrantItem(AdsManager::NoAdsItemId);
        break;
    case NoAds::InfiniteActive:
        GrantModifiers({{AdsManager::NoAdsEnergyId, "infinite", 0, 3600}});
        break;
    case NoAds::InfiniteExpired:
        GrantModifiers({{AdsManager::NoAdsEnergyId, "infinite", 0, 20}});
        Seconds(30);
        // Ended, but the flag follows the energies' refreshes only.
        EXPECT_TRUE(Ads()->HasNoAdsEnergy());
        break;
    case NoAds::OtherOperator:
        GrantModifiers({{AdsManager::NoAdsEnergyId, "add_max_count", 10, 3600}});
        break;
    }
    const int loadsBefore = Calls("LoadInterstitial");
    Ads()->ShowInterstitialOnDay();
    Ads()->ShowInterstitialOnNight();
    Ads()->ShowInterstitial();
    Seconds(3);
    EXPECT_EQ(Calls(Shows), row.suppressed ? 0 : 1);
    Seconds(130);
    // The countdown shows nothing either (a no-ads energy keeps it cycling).
    EXPECT_EQ(Calls(Shows), row.suppressed ? 0 : 2);
    if (row.source == NoAds::ItemAtStart || row.source == NoAds::ItemBought) {
        EXPECT_EQ(Calls("LoadInterstitial"), loadsBefore) << "an owner of no-ads loads no interstitial";
        EXPECT_FALSE(Ads()->IsInCountdown());
        EXPECT_TRUE(Ads()->HasNoAdsItem());
    }
    if (row.source == NoAds::InfiniteActive) {
        EXPECT_TRUE(Ads()->IsInCountdown());
    }

    // Rewarded videos are still shown and paid.
    Ads()->Reward("EnergyRecover");
    Seconds(3);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":EnergyRecover"), 1);
    EXPECT_TRUE(_unpaid.empty());

    if (row.source == NoAds::InfiniteExpired) {
        // The next refresh of the energies finds the pass ended.
        TestSupport::Await(_energies->RefreshAsync());
        EXPECT_FALSE(Ads()->HasNoAdsEnergy());
        Ads()->ShowInterstitialOnDay();
        EXPECT_EQ(Calls(Shows), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, NoAdsTest,
                         ::testing::Values(NoAdsCase{"ItemHeldAtStart", NoAds::ItemAtStart, true},
                                           NoAdsCase{"ItemBoughtDuringTheRun", NoAds::ItemBought, true},
                                           NoAdsCase{"InfiniteEnergyActive", NoAds::InfiniteActive, true},
                                           NoAdsCase{"InfiniteEnergyExpired", NoAds::InfiniteExpired, true},
                                           NoAdsCase{"AnotherOperator", NoAds::OtherOperator, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Rewarded videos ----

// Each paid video announces exactly its placement, and the counts since start follow it.
TEST_F(AdsFixture, EachPaidVideoAnnouncesItsPlacementAndCountsItSinceStart) {
    Start();
    struct Step {
        const char* placement;
        int         total;
        int         placementCount;
    };
    const Step steps[] = {
        {"DailyReward", 1, 1}, {"DailyReward", 2, 2}, {"DailyReward", 3, 3}, {"CashMultiplier", 4, 1}};
    Strings expectedEvents;
    for (const Step& step : steps) {
        Ads()->Reward(step.placement);
        EXPECT_EQ(Ads()->RewardedArea(), step.placement);
        expectedEvents.push_back(AdsManager::OpenShopButtonEvent);
        Seconds(3);
        expectedEvents.push_back(std::string(AdsManager::RewardAdsEvent) + ":" + step.placement);
        EXPECT_EQ(Ads()->TotalRewardedCount(), step.total);
        const int32_t* const count = Ads()->RewardedPlacementCounts().Find(step.placement);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(*count, step.placementCount) << step.placement;
        EXPECT_TRUE(Ads()->RewardedArea().empty());
    }
    EXPECT_EQ(_bus->events, expectedEvents);
    EXPECT_EQ(Ads()->RewardedPlacementCounts().Keys(), (Strings{"DailyReward", "CashMultiplier"}));
    EXPECT_TRUE(_unpaid.empty());
}

struct RewardCase {
    const char*            name;
    Sdk::AdNetworkSettings network;
    bool                   overPopup;  // a popup holds the pause and the joystick when the video starts
    bool                   displayed;
    bool                   paid;
};

class RewardOutcomeTest : public AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

// Whatever becomes of the video, the pause and the joystick come back as they were, and the
// placement hears of it once: paid ("RewardAdsEvent") or unpaid (OnRewardedUnpaid).
TEST_P(RewardOutcomeTest, EveryOutcomeGivesBackThePauseAndTheJoystickAndTellsThePlacementOnce) {
    const RewardCase& row = GetParam();
    Sdk::AdsPlatform::Configure(row.network);
    Start(Rules{.autoByInterval = false});
    if (row.overPopup) {
        Host()->SetPauseCount(true);
        Host()->SetJoystick(false);
    }
    const int pauseBefore = Host()->PauseCount();
    const int joystickBefore = Host()->JoystickRequestCount();

    Ads()->Reward("RichCustomer");
    Seconds(0.5f);
    EXPECT_EQ(Ads()->PauseCount(), row.displayed ? 1 : 0);
    EXPECT_EQ(Host()->IsGamePaused(), row.displayed || row.overPopup);
    // Over a popup the joystick is the popup's: the video takes no lock of its own.
    EXPECT_EQ(Ads()->JoystickRequestCount(), row.displayed && !row.overPopup ? 1 : 0);
    EXPECT_EQ(JoystickShown(), !row.displayed && !row.overPopup);

    Seconds(4);  // the video, a late reward and its grace
    EXPECT_EQ(Ads()->PauseCount(), 0);
    EXPECT_EQ(Ads()->JoystickRequestCount(), 0);
    EXPECT_EQ(Host()->PauseCount(), pauseBefore);
    EXPECT_EQ(Host()->JoystickRequestCount(), joystickBefore);
    EXPECT_EQ(JoystickShown(), !row.overPopup);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":RichCustomer"), row.paid ? 1 : 0);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":"), 0) << "an empty placement was paid";
    EXPECT_EQ(_unpaid, row.paid ? Strings{} : Strings{"RichCustomer"});
    EXPECT_EQ(Ads()->RewardedUnpaidCount(), row.paid ? 0 : 1);
    EXPECT_EQ(Ads()->TotalRewardedCount(), row.paid ? 1 : 0);
    EXPECT_TRUE(Ads()->RewardedArea().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ads, RewardOutcomeTest,
    ::testing::Values(RewardCase{"PaidBeforeTheHide", {}, false, true, true},
                      RewardCase{"NotReady", {.FillRate = 0}, false, false, false},
                      RewardCase{"DisplayFailed", {.DisplayFailRate = 1}, false, false, false},
                      RewardCase{"ClosedUnpaid", {.Reward = Sdk::RewardMoment::None}, false, true, false},
                      RewardCase{
                          "PaidAfterTheHide", {.Reward = Sdk::RewardMoment::AfterHide}, false, true, true},
                      RewardCase{"ShownOverAPopup", {}, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A video asked for while none is ready only starts a load: nothing is shown or announced on the
// bus, and the asking feature hears at once that it pays nothing.
TEST_F(AdsFixture, AVideoAskedForWhileNoneIsReadyOnlyStartsALoad) {
    Sdk::AdsPlatform::Configure({.LoadMs = 5000});
    Start();
    ASSERT_FALSE(Ads()->IsRewardedVideoAvailable());
    const int loads = Calls("LoadRewardedAd");
    Ads()->Reward("speedUpTheCell");
    EXPECT_EQ(_unpaid, Strings{"speedUpTheCell"});
    EXPECT_TRUE(_bus->events.empty());
    EXPECT_EQ(Calls("ShowRewardedAd"), 0);
    EXPECT_EQ(Calls("LoadRewardedAd"), loads + 1);  // asked again; the unit is still loading
    Seconds(6);
    EXPECT_TRUE(Ads()->IsRewardedVideoAvailable());
    EXPECT_EQ(Calls("ShowRewardedAd"), 0) << "the show is not retried by itself";
}

// One video at a time: a second ask while one is on show is told at once that it pays nothing,
// and the video on show still pays its own placement.
TEST_F(AdsFixture, ASecondAskWhileAVideoIsOnShowIsRefusedAndTheFirstStillPays) {
    Start();
    Ads()->Reward("CashMultiplier");
    Seconds(0.5f);
    Ads()->Reward("EnergyRecover");
    EXPECT_EQ(_unpaid, Strings{"EnergyRecover"});
    Seconds(3);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":CashMultiplier"), 1);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":EnergyRecover"), 0);
    EXPECT_EQ(Calls("ShowRewardedAd"), 1);
    EXPECT_EQ(Host()->PauseCount(), 0);
}

// ---- Lifecycle ----

// Disabled, the manager hears no callback; enabled again, it hears them all again.
TEST_F(AdsFixture, TheCallbacksAreSubscribedAgainWhenTheManagerIsEnabledAgain) {
    Start();
    EXPECT_EQ(Sdk::AdsPlatform::Rewarded().OnAdReceivedRewardEvent.Count(), 1);
    EXPECT_EQ(Sdk::AdsPlatform::Interstitial().OnAdHiddenEvent.Count(), 1);
    Ads()->set_enabled(false);
    EXPECT_EQ(Sdk::AdsPlatform::Rewarded().OnAdReceivedRewardEvent.Count(), 0);
    EXPECT_EQ(Sdk::AdsPlatform::Interstitial().OnAdHiddenEvent.Count(), 0);
    Ads()->set_enabled(true);
    EXPECT_EQ(Sdk::AdsPlatform::Rewarded().OnAdReceivedRewardEvent.Count(), 1);
    EXPECT_EQ(Sdk::AdsPlatform::Interstitial().OnAdHiddenEvent.Count(), 1);
    Ads()->Reward("NotEnoughEnergy");
    Seconds(3);
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":NotEnoughEnergy"), 1);
    EXPECT_EQ(Host()->PauseCount(), 0);
}

// The manager of the first map scene stays for the run: the next scene's removes itself, and the
// pause and joystick requests go to the host of the scene loaded now.
TEST_F(AdsFixture, OneManagerLastsAcrossSceneLoadsAndAsksTheLiveHost) {
    Start();
    AdsManager* const           first = Ads();
    General::GameManager* const firstHost = Host();
    LoadScene();
    ASSERT_NE(Host(), firstHost);
    EXPECT_EQ(Ads(), first);
    EXPECT_EQ(Engine::FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_TRUE(first->IsInitialized());

    Ads()->Reward("TokenCollectPopup");
    Seconds(0.5f);
    EXPECT_EQ(Host()->PauseCount(), 1);
    EXPECT_FALSE(JoystickShown());
    Seconds(3);
    EXPECT_EQ(Host()->PauseCount(), 0);
    EXPECT_TRUE(JoystickShown());
    EXPECT_EQ(_bus->Count(std::string(AdsManager::RewardAdsEvent) + ":TokenCollectPopup"), 1);
}

}  // namespace
}  // namespace ShopTests

namespace ShopTests {
namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;

// The analytics reports of the manager's callbacks, as the live-ops service took them.
class AdsAnalyticsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        _withAnalytics = true;
    }

    std::vector<TestSupport::SentAnalytics> Reports(const char* name) const {
        _analytics->StepUntilArrived();
        return _analytics->LiveOps(name);
    }
};

struct CallbackCase {
    const char* name;
    bool        interstitial;
    const char* state;
    const char* errorInfo;
};

class AdsLifecycleTest : public AdsAnalyticsTest, public ::testing::WithParamInterface<CallbackCase> {};

// Each callback of a unit is reported with that unit's id, its state, and the mediation's message
// for the two failures ("no error" otherwise).
TEST_P(AdsLifecycleTest, EveryCallbackOfAUnitIsReportedWithItsState) {
    const CallbackCase& row = GetParam();
    Start();
    const char* const unit =
        row.interstitial ? AdsManager::InterstitialAdUnitId : AdsManager::RewardedAdUnitId;
    const char* const     report = row.interstitial ? "interstitialLifecycle" : "rvLifecycle";
    Sdk::AdUnitCallbacks& callbacks =
        row.interstitial ? Sdk::AdsPlatform::Interstitial() : Sdk::AdsPlatform::Rewarded();
    const Sdk::AdInfo      info{unit, row.interstitial ? "INTER" : "REWARDED", "SimulatedNetwork", "", 0.02};
    const Sdk::AdError     error{-1, "Something went wrong"};
    const std::string_view state = row.state;
    const size_t           before = Reports(report).size();
    if (state == "AdLoaded") {
        callbacks.OnAdLoadedEvent.Invoke(unit, info);
    } else if (state == "AdLoadFailed") {
        callbacks.OnAdLoadFailedEvent.Invoke(unit, error);
    } else if (state == "AdDisplayed") {
        callbacks.OnAdDisplayedEvent.Invoke(unit, info);
    } else if (state == "AdDisplayFailed") {
        callbacks.OnAdDisplayFailedEvent.Invoke(unit, error, info);
    } else if (state == "AdHidden") {
        callbacks.OnAdHiddenEvent.Invoke(unit, info);
    } else if (state == "AdRevenuePaid") {
        callbacks.OnAdRevenuePaidEvent.Invoke(unit, info);
    } else if (state == "AdClicked") {
        callbacks.OnAdClickedEvent.Invoke(unit, info);
    } else {
        callbacks.OnAdReceivedRewardEvent.Invoke(unit, Sdk::AdReward{"Reward", 1}, info);
    }
    const std::vector<TestSupport::SentAnalytics> reports = Reports(report);
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().properties,
              (Properties{{"id", unit}, {"state", row.state}, {"errorInfo", row.errorInfo}}));

    if (state == "AdDisplayed") {
        const std::vector<TestSupport::SentAnalytics> starts = Reports("adsStart");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].properties[0], (std::pair<std::string, std::string>{
                                               "adType", row.interstitial ? "Interstitial" : "Rewarded"}));
        EXPECT_EQ(starts[0].properties[1].second, "map01");
    }
    if (state == "AdHidden") {
        EXPECT_EQ(Reports("adsReturned").size(), 1u);
    }
    if (state == "AdRevenuePaid") {
        const std::vector<TestSupport::SentAnalytics> impressions = Reports("adImpression");
        ASSERT_EQ(impressions.size(), 1u);
        EXPECT_EQ(impressions[0].properties, (Properties{{"adFormat", info.AdFormat},
                                                         {"adSource", "SimulatedNetwork"},
                                                         {"adPlatform", AdsManager::AdPlatformName},
                                                         {"adUnitName", unit},
                                                         {"currency", "USD"},
                                                         {"amount", "0.02"},
                                                         {"placement", ""}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdsLifecycleTest,
    ::testing::Values(CallbackCase{"InterstitialLoaded", true, "AdLoaded", "no error"},
                      CallbackCase{"InterstitialLoadFailed", true, "AdLoadFailed", "Something went wrong"},
                      CallbackCase{"InterstitialDisplayed", true, "AdDisplayed", "no error"},
                      CallbackCase{"InterstitialDisplayFailed", true, "AdDisplayFailed",
                                   "Something went wrong"},
                      CallbackCase{"InterstitialHidden", true, "AdHidden", "no error"},
                      CallbackCase{"InterstitialRevenuePaid", true, "AdRevenuePaid", "no error"},
                      CallbackCase{"InterstitialClicked", true, "AdClicked", "no error"},
                      CallbackCase{"RewardedLoaded", false, "AdLoaded", "no error"},
                      CallbackCase{"RewardedLoadFailed", false, "AdLoadFailed", "Something went wrong"},
                      CallbackCase{"RewardedDisplayed", false, "AdDisplayed", "no error"},
                      CallbackCase{"RewardedDisplayFailed", false, "AdDisplayFailed", "Something went wrong"},
                      CallbackCase{"RewardedHidden", false, "AdHidden", "no error"},
                      CallbackCase{"RewardedRevenuePaid", false, "AdRevenuePaid", "no error"},
                      CallbackCase{"RewardedClicked", false, "AdClicked", "no error"},
                      CallbackCase{"RewardedReceivedReward", false, "AdReceivedReward", "no error"}),
    [](const ::testing::TestParamInfo<CallbackCase>& info) { return std::string(info.param.name); });

// The claim report counts the videos paid in this run and those of the placement, each after this
// one: a second video of one placement carries 2.
TEST_F(AdsAnalyticsTest, EachPaidVideoReportsItsClaimWithTheRunsCountsAfterIt) {
    Start();
    for (const char* placement : {"DailyReward", "DailyReward", "CashMultiplier"}) {
        Ads()->Reward(placement);
        Seconds(3);
    }
    const std::vector<TestSupport::SentAnalytics> claims = Reports("rvRewardClaim");
    ASSERT_EQ(claims.size(), 3u);
    const std::pair<const char*, std::pair<const char*, const char*>> expected[] = {
        {"DailyReward", {"1", "1"}}, {"DailyReward", {"2", "2"}}, {"CashMultiplier", {"3", "1"}}};
    for (size_t i = 0; i < claims.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(claims[i].properties.size(), 5u);
        EXPECT_EQ(claims[i].properties[0],
                  (std::pair<std::string, std::string>{"adPlacement", expected[i].first}));
        EXPECT_EQ(claims[i].properties[1], (std::pair<std::string, std::string>{"mapId", "map01"}));
        EXPECT_EQ(claims[i].properties[2].second, expected[i].second.first);
        EXPECT_EQ(claims[i].properties[3].second, expected[i].second.second);
        EXPECT_EQ(claims[i].properties[4].first, "timestamp");
    }
    // Each show went through the whole lifecycle: displayed, reward, hidden.
    EXPECT_EQ(Reports("adsStart").size(), 3u);
    EXPECT_EQ(Reports("adsReturned").size(), 3u);
}

}  // namespace
}  // namespace ShopTests

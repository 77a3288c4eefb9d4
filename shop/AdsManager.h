#pragma once

#include "foundation/save_and_scenes/AdsConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/Subscription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace General {
class GameManager;
}  // namespace General

namespace MetaKit {
class EnergiesSystem;
}  // namespace MetaKit

namespace Sdk {
struct AdError;
struct AdInfo;
struct AdReward;
}  // namespace Sdk

namespace QuorVella {

class ISceneSystem;

// The game's one way to advertisements: one interstitial unit and one rewarded unit of the ad
// mediation. It shows interstitials by a countdown between them (a longer first wait on a new
// device), at the end of a day and at night, keeps them away from rewarded videos and spends, and
// shows none to players who own "no_ads" or hold an active "no_ads_energy". A rewarded video is
// asked for with a placement; its reward is announced as "RewardAdsEvent" with that placement,
// and a video that cannot pay (none ready, display failed, closed unpaid) raises OnRewardedUnpaid
// with it, so no feature waits for ever. While an ad is on screen the game is paused and the
// joystick locked.
//
// Its units load only once the ad mediation has started (the start-up list starts it before any
// map scene loads); a load asked for before waits for the start.
//
// One instance lives from the first map scene to the end of the run (a second one removes its
// object). It is created after the scene's host (General::GameManager) and initialises once the
// scene's inventory manager is ready. Pause and joystick requests go to the host that is live
// when they are made, and every one made is released once, on every path; a video shown over a
// popup that already holds the joystick leaves the joystick to the popup.
class AdsManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("AdsManager")

public:
    // The build's two ad units.
    static constexpr const char* InterstitialAdUnitId = "5c2e91a7d04b3f68";
    static constexpr const char* RewardedAdUnitId = "b83f0d6e2a9c5174";
    static constexpr const char* AdsConfigKey = "AdsConfig";
    static constexpr const char* RewardAdsEvent = "RewardAdsEvent";
    static constexpr const char* OpenShopButtonEvent = "OpenShopButton";
    static constexpr const char* IsFirstInterstitialKey = "isFirstInterstitial";  // device preference
    static constexpr const char* NoAdsItemId = "no_ads";
    static constexpr const char* NoAdsEnergyId = "no_ads_energy";
    static constexpr const char* InfiniteOperator = "infinite";
    static constexpr const char* AdPlatformName = "AdMediation";  // the impression report's platform
    static constexpr const char* NoErrorInfo = "no error";        // a lifecycle report without a failure
    // The least time a rewarded video keeps between itself and the next automatic interstitial.
    static constexpr float RewardedGapSeconds = 60.0f;
    static constexpr int   CountdownStepMs = 1000;
    static constexpr int   MaxRetryExponent = 6;  // load retries wait 2, 4, ... 64 s

    // The live manager, or nullptr when there is none.
    static AdsManager* Instance();

    // Raised with the placement of a rewarded video that pays nothing: Reward found none ready
    // (raised inside Reward), the video failed to display, or it was hidden and no reward came
    // within LateRewardGraceMs. Listeners subscribe with their LifetimeToken().
    static inline Engine::Signal<const std::string&> OnRewardedUnpaid;
    // How long a hidden video may still report its reward before it counts as unpaid.
    static constexpr int LateRewardGraceMs = 1000;

    // The wait before the load retry that follows `retryCount` consecutive failures (1 -> 2 s, ...,
    // 6 and more -> 64 s).
    static float RetryDelaySeconds(int retryCount);

    void Reflect(Engine::Fields& fields) override;
    // Registers the instance (or removes a second one), reads "AdsConfig", checks the no-ads
    // energy and follows its refreshes, and initialises once the scene's inventory manager is.
    void Awake() override;
    // Subscribes again the callbacks of the units initialised, after a disable.
    void OnEnable() override;
    // Unsubscribes every callback.
    void OnDisable() override;
    // Releases what the manager still holds of the pause and the joystick.
    void OnDestroy() override;

    // Shows the rewarded video for the placement, or only starts a load (and raises
    // OnRewardedUnpaid) when none is ready. The caller learns of the reward through
    // "RewardAdsEvent" with the placement.
    void Reward(std::string rewardArea);
    // ShowInterstitial when the config's onDay / onNight is set.
    void ShowInterstitialOnDay();
    void ShowInterstitialOnNight();
    // Shows an interstitial now when one is ready and the player has no no-ads (a load when none
    // is ready); no interval is consulted.
    void ShowInterstitial();
    // Caps the time since the last advertisement at minIntervalAfterRW, when checkAfterRW is set:
    // after every paid rewarded video, gem spend and energy-cell spend.
    void CheckIntervalAfterRW();
    void LoadInterstitial();
    void LoadRewardedAd();
    bool IsRewardedVideoAvailable() const;

    // The set-up run once the inventory manager is ready.
    void Initialize(ISceneSystem* inventoryManager);
    void InitializeAdTypes(bool hasNoAds);
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    // Reads whether an "infinite" modifier of "no_ads_energy" is active now.
    void CheckNoAdsEnergy();
    // The interstitial countdown; at most one runs.
    Engine::Task<void> CountDownInterstitial();
    void               FirstIntersitialShowed();

    // The mediation's callbacks.
    void OnInterstitialAdLoadedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnInterstitialAdLoadFailedEvent(const std::string& adUnitId, const Sdk::AdError& error);
    void OnInterstitialAdDisplayedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnInterstitialAdDisplayFailedEvent(const std::string& adUnitId, const Sdk::AdError& error,
                                            const Sdk::AdInfo& adInfo);
    void OnInterstitialAdHiddenEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnInterstitialAdClickedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Sdk::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const Sdk::AdError& error,
                                        const Sdk::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Sdk::AdReward& reward,
                                         const Sdk::AdInfo& adInfo);

    // State, for the HUD, the report and tests.
    const RCData<AdsConfig>& Config() const { return adsConfig; }
    float                    LastAdsTime() const { return _lastAdsTime; }
    // firstInterval until the first interstitial is displayed on the device, then interval.
    float              InterstitialInterval() const;
    int                RetryCount() const { return _retryCount; }
    bool               IsFirstInterstitial() const { return _isFirstInterstitial; }
    bool               IsInCountdown() const { return _isInCountdown; }
    bool               IsInitialized() const { return _isInitialized; }
    const std::string& RewardedArea() const { return _rewardedArea; }
    bool               HasNoAdsEnergy() const { return hasNoAdsEnergy; }
    // The "no_ads" item is held (asked of the live host's inventory manager now).
    bool HasNoAdsItem() const;
    // Rewarded videos paid per placement since start, in the order first paid.
    const Engine::Dictionary<std::string, int32_t>& RewardedPlacementCounts() const {
        return rvPlacementWatchCountInSession;
    }
    int32_t TotalRewardedCount() const { return _totalRVWatchCountInSession; }
    int32_t RewardedUnpaidCount() const { return _rewardedUnpaidCount; }
    int32_t InterstitialsDisplayed() const { return _interstitialsDisplayed; }
    // The pause and joystick-lock requests this manager holds on the host now (0 or 1 each).
    int32_t PauseCount() const;
    int32_t JoystickRequestCount() const;

private:
    // What one unit's display asked of a host, to give back exactly that once.
    struct HeldRequests {
        Engine::Ref<General::GameManager> host;
        bool                              pause = false;
        bool                              joystick = false;
    };

    // Whether the ad mediation has started; when not, the load asked for (of the interstitial or
    // the rewarded unit) waits for its start.
    bool               MediationStarted(bool interstitial);
    void               SubscribeInterstitialCallbacks();
    void               SubscribeRewardedCallbacks();
    void               UnsubscribeCallbacks();
    float              Now() const;
    void               Hold(HeldRequests& held);
    static void        ReleasePause(HeldRequests& held);
    static void        ReleaseJoystick(HeldRequests& held);
    void               RaiseEvent(const char* eventType, const std::string* payload);
    void               RaiseUnpaid(const std::string& placement);
    void               PayReward(const std::string& placement);
    Engine::Task<void> RetryLoadAfter(float seconds, bool interstitial);
    // A load of either unit failed: the next try waits longer, up to the longest wait.
    void RetryAfterFailedLoad(bool interstitial);
    // The interstitial left the screen (hidden, or it never displayed): its requests go and the
    // next one loads.
    void                         EndInterstitialShow();
    Engine::Task<void>           AwaitLateReward(uint64_t showId);
    static General::GameManager* Host();

    static Engine::Ref<AdsManager> s_instance;

    RCData<AdsConfig>                        adsConfig;
    std::shared_ptr<MetaKit::EnergiesSystem> _energiesSystem;
    bool                                     hasNoAdsEnergy = false;
    Engine::Dictionary<std::string, int32_t> rvPlacementWatchCountInSession;
    int32_t                                  _totalRVWatchCountInSession = 0;
    float                                    _lastAdsTime = 0;
    int                                      _retryCount = 0;
    bool                                     _isFirstInterstitial = true;
    bool                                     _isInCountdown = false;
    std::string                              _rewardedArea;
    // The placement of the rewarded video on show or last hidden, kept until the next Reward so a
    // reward that comes after the hide pays it.
    std::string _shownRewardedArea;
    uint64_t    _rewardedShowId = 0;  // counts Reward's shows
    bool        _rewardedShowing = false;
    // How the rewarded video shown last ended: each show ends paid or unpaid, once.
    enum class ShowOutcome { None, Pending, Paid, Unpaid };
    ShowOutcome                                 _showOutcome = ShowOutcome::None;
    HeldRequests                                _interstitialHeld;
    HeldRequests                                _rewardedHeld;
    bool                                        _interstitialTypeInitialized = false;
    bool                                        _rewardedTypeInitialized = false;
    std::vector<Engine::ScopedSignalConnection> _interstitialConnections;
    std::vector<Engine::ScopedSignalConnection> _rewardedConnections;
    MetaKit::Subscription                       _energiesSubscription;
    int32_t                                     _rewardedUnpaidCount = 0;
    int32_t                                     _interstitialsDisplayed = 0;
    Engine::ScopedSignalConnection              _mediationStarted;
    bool                                        _interstitialLoadWaits = false;
    bool                                        _rewardedLoadWaits = false;
    bool                                        _isRegistered = false;  // false for a second instance
    bool                                        _isInitialized = false;
};

}  // namespace QuorVella
